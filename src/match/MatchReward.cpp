/*
 * Updates the profile at the start and end of a match and builds the payloads to send. The caller
 * keeps the hero text from the start and hands it back with the result.
 */
#include "match/MatchReward.h"

#include "data/DataErrors.h"

namespace bb {

std::string HeroAndLevel(HeroType hero, int level) {
  std::optional<std::string_view> name = EnumTraits<HeroType>::Describe().NameOf(static_cast<std::int32_t>(hero));
  // A hero value without a name is written as its number, so the text keeps its two parts.
  std::string text = name ? std::string(*name) : std::to_string(static_cast<std::int32_t>(hero));
  return text + ":" + std::to_string(level);
}

std::optional<std::string> SelectedHeroAndLevel(const PlayerModel& profile) {
  for (const PlayerModel::HeroModel& hero : profile.HeroModels) {
    if (hero.Selected) return HeroAndLevel(hero.HeroType, hero.Level);
  }
  return std::nullopt;
}

MatchStartPayload CountMatchStart(PlayerModel& profile) {
  profile.MatchesPlayed += 1;
  return {profile.MatchesPlayed, profile.Trophies, SelectedHeroAndLevel(profile)};
}

int TrophyGainFor(const ProtoData& data, int trophiesBefore, int rank) {
  const BattleRoyaleMatchRewardData& bracket = data.GetCurrentRewardData(trophiesBefore);
  std::size_t places = bracket.TrophyGainByPosition ? bracket.TrophyGainByPosition->size() : 0;
  // A missing gain table counts as zero places, so any rank throws here and the dereference below
  // is never reached with it. With 3 places, ranks 1 to 3 read entries 0 to 2.
  if (rank < 1 || static_cast<std::size_t>(rank) > places) {
    throw DataIndexOutOfRangeError("BattleRoyaleMatchRewardDatas bracket " + std::to_string(bracket.MaxTrophyCount) +
                                   " has no trophy gain for rank " + std::to_string(rank));
  }
  return (*bracket.TrophyGainByPosition)[static_cast<std::size_t>(rank - 1)];
}

MatchRewardResult ApplyMatchResult(PlayerModel& profile, const ProtoData& data, int rank,
                                   std::optional<std::string> heroAndLevel) {
  // Must precede the change to Trophies: the bracket belongs to the old count, and a bad rank
  // throws before the profile is touched.
  int gain = TrophyGainFor(data, profile.Trophies, rank);
  profile.Trophies += gain;
  profile.SetCollectableMileStones(data);
  return {gain, {profile.MatchesPlayed, profile.Trophies, std::move(heroAndLevel), rank}};
}

}  // namespace bb
