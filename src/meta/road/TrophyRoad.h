#pragma once
// The trophy road's rules over the profile and the game data, apart from any view: the milestones in
// threshold order with their state and progress, the milestone the road opens on, claiming, and the claim
// hint of the main menu. Frame thread only; nothing here saves the profile (the caller does).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/ProtoData.h"
#include "meta/PlayerModel.h"

namespace bb {

enum class MilestoneState {
  Locked,     // threshold above the trophies and nothing to claim
  Reached,    // threshold reached, but not (or no longer) in the collectable list and never claimed
  Claimable,  // in the collectable list and not claimed (also after a later trophy loss)
  Claimed,
};

// One milestone as the road shows it.
struct TrophyRoadMilestone {
  std::int32_t milestone = 0;  // trophy threshold, the milestone's identity
  RewardType reward = RewardType::Coin;
  std::int32_t amount = 0;
  std::int32_t previous = 0;         // threshold of the milestone before it, 0 for the first
  std::int32_t currentProgress = 0;  // trophies - previous (may be negative or past maxProgress)
  std::int32_t maxProgress = 0;      // milestone - previous
  bool collectable = false;          // in the profile's collectable list
  bool collected = false;            // in the profile's claimed list
  bool reached = false;              // trophies >= milestone
  bool isNextGoal = false;           // the milestone being worked towards (exactly one on a road)

  bool Claimable() const { return collectable && !collected; }
  MilestoneState State() const;
  // The bar's share, 0..1: the progress from the previous milestone to this one.
  float Fill() const;
};

// What a claim granted; `claimed` false when the milestone could not be claimed (nothing changed).
struct TrophyRoadClaim {
  bool claimed = false;
  std::int32_t milestone = 0;
  RewardType reward = RewardType::Coin;
  std::int32_t amount = 0;
  std::optional<HeroType> unlockedHero;  // set for a hero-unlock reward
};

// The main menu's trophy bar: either a milestone waiting to be claimed (full bar, pulsing hint) or the
// progress towards the goal.
struct TrophyRoadHint {
  bool claimable = false;
  std::int32_t trophies = 0;
  float fill = 0;                    // 0..1
  std::int32_t goal = 0;             // the goal's threshold (0 on a road without milestones)
  bool showTutorialPointer = false;  // a new player (fewer than TutorialPointerTrophies) is shown the road
};

class TrophyRoad {
 public:
  static constexpr std::int32_t TutorialPointerTrophies = 20;

  TrophyRoad(PlayerModel& profile, const ProtoData& data) : profile_(profile), data_(data) {}

  // Every milestone of the game data in threshold order (rows with equal thresholds keep table order);
  // empty without rows.
  std::vector<TrophyRoadMilestone> Milestones() const;
  // The milestone the road is scrolled to when opened: the first reached one not yet claimed, else the next
  // goal. None on an empty road.
  static std::optional<std::size_t> ScrollTargetIndex(const std::vector<TrophyRoadMilestone>& milestones);

  // Claims the milestone of that threshold when it is collectable and not claimed: its row's reward goes
  // into the profile, it joins the claimed list and every copy leaves the collectable list. Otherwise
  // nothing changes. Does not save.
  TrophyRoadClaim Claim(std::int32_t milestone);

  TrophyRoadHint MenuHint() const;

 private:
  PlayerModel& profile_;
  const ProtoData& data_;
};

}  // namespace bb
