#pragma once
// The timed match of "Default" maps: characters respawn, the match ends a second before its time runs out,
// and the higher score (kills + other score) wins.
#include "match/MatchRules.h"

namespace bb {

class TimedMatchRules : public MatchRules {
 public:
  GameMapType MapType() const override { return GameMapType::Default; }
  bool MatchOver(const MatchSnapshot& snapshot) const override;
  MatchRanking Rank(std::span<const PlayerInstance> players) const override { return RankByScore(players); }
  bool Respawns() const override { return true; }
  bool DeathEndsMatch() const override { return false; }
};

}  // namespace bb
