#pragma once
// The bot records of a match, built from the room's bot arrays ("botNames", "botScores", "botHeroTypes",
// "botLevels", "botAiProfiles", "botHats"), and the scores the master publishes back as "botScores".
#include <span>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "match/PlayerInstance.h"

namespace bb {

// A published score (a float in "botScores") as an int: the nearest integer, halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4). The value comes from the room, so NaN reads as 0 and a value beyond the int
// range as the nearest bound.
int RoundHalfToEven(float value);

// The room's bot arrays as the match copied them; a key the room lacks is an empty array.
struct BotArrays {
  std::vector<std::string> names;
  std::vector<engine::Vec3> scores;  // kills, deaths, otherScore as x, y, z
  std::vector<int> heroTypes;
  std::vector<int> levels;
  std::vector<int> aiProfiles;
  std::vector<int> hats;
};

// One record per name: id = seatCount + i, not local, a bot, with its hero, level, AI profile, hat and
// rounded scores. An array shorter than the names (an update not yet complete) leaves the record's defaults
// for the missing entries: ShotGunner, level 1, profile -1, no hat, zero scores.
std::vector<PlayerInstance> MakeBotRecords(const BotArrays& arrays, int seatCount);

// Overwrites each record's scores from the published ones, without upload; records beyond the published
// scores keep theirs.
void RefreshBotStats(std::span<PlayerInstance> bots, std::span<const engine::Vec3> scores);

// The value of "botScores" for these records: (kills, deaths, otherScore) of each as floats.
std::vector<engine::Vec3> BotScores(std::span<const PlayerInstance> bots);

}  // namespace bb
