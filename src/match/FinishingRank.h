#pragma once
// The local player's finishing rank: decided once per match, from the final rankings when they have
// arrived, else at the local human's death (on every map type; on a timed map the first death fixes it
// although the match goes on with respawns).
#include <optional>
#include <span>

namespace bb {

// The rank the match outcome gives now, or none when it gives none yet:
// - rankings not empty: the local player's position in them + 1 (none when the local id is not in them);
// - else, when the local human is dead: the number of characters still alive + 1;
// - else none.
std::optional<int> RankFromOutcome(std::span<const int> playerRankings, int localPlayerId, bool dead,
                                   int livingCharacters);

class FinishingRank {
 public:
  // The rank, 1 for the winner; -1 while not decided.
  int Position() const { return position; }
  bool Decided() const { return position > 0; }

  // Decides the rank when it is not decided yet and the outcome gives one. Returns the rank only on the
  // call that decides it, so the caller grants trophies exactly once.
  std::optional<int> Decide(std::span<const int> playerRankings, int localPlayerId, bool dead,
                            int livingCharacters);

 private:
  int position = -1;
};

}  // namespace bb
