#pragma once
// What a match changes in the player's profile: one more match played at the start, and at the decided
// finishing rank the trophy change of the player's bracket with the trophy road's new milestones. These
// change the profile only; the caller saves it at once (PlayerModel::Save) and sends the returned payload.
#include <optional>
#include <string>

#include "data/ProtoData.h"
#include "meta/PlayerModel.h"
#include "telemetry/AnalyticsPayloads.h"

namespace bb {

// "Sniper:4": the hero type's name, ":" and the level.
std::string HeroAndLevel(HeroType hero, int level);

// The hero the player fights with (the first selected record) as HeroAndLevel; absent when none is selected.
std::optional<std::string> SelectedHeroAndLevel(const PlayerModel& profile);

// MatchesPlayed += 1; returns the start event's payload (ordinal after the increase, trophies, hero).
MatchStartPayload CountMatchStart(PlayerModel& profile);

// The trophy change for finishing at `rank` (1 for the winner): entry rank - 1 of the gains of the bracket
// that holds `trophiesBefore`. Throws DataIndexOutOfRangeError when the bracket has no gain for that rank
// (the data validator reports such a table) and the errors of ProtoData::GetCurrentRewardData.
int TrophyGainFor(const ProtoData& data, int trophiesBefore, int rank);

struct MatchRewardResult {
  int trophyAmount = 0;  // what the results view shows (DataCarrier::trophyAmount)
  MatchResultPayload payload;
};

// Trophies += the gain of the rank (bracket of the count before the gain), then the trophy road's reached
// milestones become collectable. `heroAndLevel` is the value sent at the match start. On a throw the profile
// is unchanged.
MatchRewardResult ApplyMatchResult(PlayerModel& profile, const ProtoData& data, int rank,
                                   std::optional<std::string> heroAndLevel);

}  // namespace bb
