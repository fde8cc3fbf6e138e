#pragma once
// Battle royale: no respawn; the poison zone closes in once the match time has run out; the last survivors
// win. The match ends, once every human has a character, when no human lives, fewer than two characters
// live, or every character is dead or gone. Ranked by fewest deaths, then score.
#include "match/MatchRules.h"

namespace bb {

class BattleRoyaleRules : public MatchRules {
 public:
  GameMapType MapType() const override { return GameMapType::BattleRoyale; }
  bool MatchOver(const MatchSnapshot& snapshot) const override;
  MatchRanking Rank(std::span<const PlayerInstance> players) const override { return RankForBattleRoyale(players); }
  bool Respawns() const override { return false; }
  bool DeathEndsMatch() const override { return true; }
  bool HasDeadZone() const override { return true; }
};

}  // namespace bb
