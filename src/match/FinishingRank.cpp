#include "match/FinishingRank.h"

#include <algorithm>

namespace bb {

std::optional<int> RankFromOutcome(std::span<const int> playerRankings, int localPlayerId, bool dead,
                                   int livingCharacters) {
  if (!playerRankings.empty()) {
    // Rankings that leave the local player out give no rank (rank 0 would read the reward table before
    // its first place); the player then gets no trophies rather than someone else's.
    auto found = std::find(playerRankings.begin(), playerRankings.end(), localPlayerId);
    if (found == playerRankings.end()) return std::nullopt;
    return static_cast<int>(found - playerRankings.begin()) + 1;
  }
  if (dead) return livingCharacters + 1;
  return std::nullopt;
}

std::optional<int> FinishingRank::Decide(std::span<const int> playerRankings, int localPlayerId, bool dead,
                                         int livingCharacters) {
  if (Decided()) return std::nullopt;
  std::optional<int> rank = RankFromOutcome(playerRankings, localPlayerId, dead, livingCharacters);
  if (rank) position = *rank;
  return rank;
}

}  // namespace bb
