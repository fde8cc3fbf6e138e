#pragma once
// Final rankings of a match: the players' ids in finishing order and whether the order is a draw.
#include <compare>
#include <span>
#include <vector>

#include "match/PlayerInstance.h"

namespace bb {

struct MatchRanking {
  std::vector<int> rankings;  // playerIDs, winner first
  bool isDraw = false;        // no record differed from the others in what decides the order
  bool operator==(const MatchRanking&) const = default;
};

// Timed maps: the higher score (kills + otherScore) first; equal scores compare equal.
std::weak_ordering CompareByScore(const PlayerInstance& a, const PlayerInstance& b);
// Battle royale: fewer deaths first, then the higher score; equal deaths and scores compare equal.
std::weak_ordering CompareForBattleRoyale(const PlayerInstance& a, const PlayerInstance& b);

// Sorts the list (humans then bots, as the match keeps it) by the comparer. Records that compare equal keep
// their list order, so every machine that ranks the same list gets the same rankings.
// A timed match is a draw when every score is equal; a battle-royale match when every death count is equal,
// whatever the scores. One record or none is never a draw.
MatchRanking RankByScore(std::span<const PlayerInstance> players);
MatchRanking RankForBattleRoyale(std::span<const PlayerInstance> players);

}  // namespace bb
