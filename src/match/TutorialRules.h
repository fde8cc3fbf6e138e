#pragma once
// The scripted first match: no countdown, no grenade button, the player at spawn point 0 and the bot at 1,
// and no end by the end test (the tutorial script ends it). A death there respawns as on a timed map.
#include "match/MatchRules.h"

namespace bb {

class TutorialRules : public MatchRules {
 public:
  static constexpr int PlayerSpawnPoint = 0;
  static constexpr int BotSpawnPointIndex = 1;

  GameMapType MapType() const override { return GameMapType::Tutorial; }
  bool MatchOver(const MatchSnapshot&) const override { return false; }
  MatchRanking Rank(std::span<const PlayerInstance> players) const override { return RankByScore(players); }
  bool Respawns() const override { return true; }
  bool DeathEndsMatch() const override { return false; }
  int PreparationTime(int) const override { return 0; }
  bool ShowsGrenadeButton() const override { return false; }
  int HumanSpawnPoint(const HumanSpawn&, const IntRange&) const override { return PlayerSpawnPoint; }
  int BotSpawnPoint(const BotSpawn&, const IntRange&) const override { return BotSpawnPointIndex; }
};

}  // namespace bb
