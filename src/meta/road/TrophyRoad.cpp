/*
 * Works out the state of the trophy road from the milestone table, the player's trophies and the
 * profile's collectable and collected lists. Milestones computes it afresh on each call, and
 * MenuHint walks that same result, so the menu and the road agree on state and fill. Claim is the
 * method that changes the profile. Milestones fetched earlier are copies and keep their old state
 * after a claim, so a view has to fetch them again.
 */
#include "meta/road/TrophyRoad.h"

#include <algorithm>

namespace bb {
namespace {

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<TrophyRoadData> SortedRows(const ProtoData& data) {
  if (!data.TrophyRoadDatas) return {};
  std::vector<TrophyRoadData> rows = *data.TrophyRoadDatas;
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TrophyRoadData& a, const TrophyRoadData& b) { return a.Milestone < b.Milestone; });
  return rows;
}

std::int32_t PreviousOf(const ProtoData& data, std::int32_t milestone) {
  const TrophyRoadData* previous = data.GetPreviousTrophyData(milestone - 1);
  return previous ? previous->Milestone : 0;
}

float Share(std::int32_t progress, std::int32_t span, bool reached) {
  // A first milestone at 0 (or below) has no span: it is simply reached or not.
  if (span <= 0) return reached ? 1.0f : 0.0f;
  // With milestones at 20 and 60, 30 trophies are 10 of 40, so the second bar fills to 0.25. With
  // 10 trophies its progress is -10 and clamps to 0; with 70 it clamps to 1.
  return std::clamp(static_cast<float>(progress) / static_cast<float>(span), 0.0f, 1.0f);
}

}  // namespace

MilestoneState TrophyRoadMilestone::State() const {
  // Claimed is tested first, so a threshold present in both lists counts as claimed, which is also
  // how Claim treats it.
  if (collected) return MilestoneState::Claimed;
  if (collectable) return MilestoneState::Claimable;
  return reached ? MilestoneState::Reached : MilestoneState::Locked;
}

float TrophyRoadMilestone::Fill() const { return Share(currentProgress, maxProgress, reached); }

std::vector<TrophyRoadMilestone> TrophyRoad::Milestones() const {
  std::vector<TrophyRoadData> rows = SortedRows(data_);
  std::vector<TrophyRoadMilestone> milestones;
  // An empty road leaves before the goal lookup below, which needs a row to refer to.
  if (rows.empty()) return milestones;
  const std::int32_t goal = data_.GetCurrentTrophyData(profile_.Trophies).Milestone;
  for (const TrophyRoadData& row : rows) {
    TrophyRoadMilestone m;
    m.milestone = row.Milestone;
    m.reward = row.Reward;
    m.amount = row.Amount;
    m.previous = PreviousOf(data_, row.Milestone);
    m.currentProgress = profile_.Trophies - m.previous;
    m.maxProgress = row.Milestone - m.previous;
    m.collectable = Contains(profile_.CollectableTrophyRoadMilestones, row.Milestone);
    m.collected = Contains(profile_.CollectedTrophyRoadMilestones, row.Milestone);
    m.reached = profile_.Trophies >= row.Milestone;
    m.isNextGoal = row.Milestone == goal;
    milestones.push_back(m);
  }
  return milestones;
}

std::optional<std::size_t> TrophyRoad::ScrollTargetIndex(const std::vector<TrophyRoadMilestone>& milestones) {
  for (std::size_t i = 0; i < milestones.size(); ++i) {
    const TrophyRoadMilestone& m = milestones[i];
    // With thresholds 20 and 60, 30 trophies and 60 as the goal, this gives index 0 while 20 is
    // unclaimed and index 1 afterwards.
    if ((m.reached && !m.collected) || m.isNextGoal) return i;
  }
  return std::nullopt;
}

TrophyRoadClaim TrophyRoad::Claim(std::int32_t milestone) {
  TrophyRoadClaim claim;
  claim.milestone = milestone;
  if (!data_.TrophyRoadDatas) return claim;
  const auto& rows = *data_.TrophyRoadDatas;
  auto row = std::find_if(rows.begin(), rows.end(), [&](const TrophyRoadData& r) { return r.Milestone == milestone; });
  if (row == rows.end()) return claim;
  // Testing both lists keeps a repeated claim from paying twice, even if a stale copy is still in
  // the collectable list.
  if (!Contains(profile_.CollectableTrophyRoadMilestones, milestone) ||
      Contains(profile_.CollectedTrophyRoadMilestones, milestone)) {
    return claim;
  }
  claim.claimed = true;
  claim.reward = row->Reward;
  claim.amount = row->Amount;
  HeroType hero;
  if (ProtoData::IsHeroUnlock(row->Reward, hero)) claim.unlockedHero = hero;
  profile_.GiveRewards(row->Reward, row->Amount);
  profile_.CollectedTrophyRoadMilestones.push_back(milestone);
  std::erase(profile_.CollectableTrophyRoadMilestones, milestone);
  return claim;
}

TrophyRoadHint TrophyRoad::MenuHint() const {
  TrophyRoadHint hint;
  hint.trophies = profile_.Trophies;
  for (const TrophyRoadMilestone& m : Milestones()) {
    // Tested before the goal, so a milestone that is both shows the claim hint and not its
    // progress.
    if (m.Claimable()) {
      hint.claimable = true;
      hint.fill = 1;
      hint.goal = m.milestone;
      return hint;
    }
    if (m.isNextGoal) {
      hint.fill = m.Fill();
      hint.goal = m.milestone;
      hint.showTutorialPointer = profile_.Trophies < TutorialPointerTrophies;
      return hint;
    }
  }
  return hint;
}

}  // namespace bb
