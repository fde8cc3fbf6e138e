/*
 * Ranks players by sorting pointers to their records, so the caller's list stays in place, and
 * tests separately for a draw. Each map kind supplies a comparer and a draw key.
 */
#include "match/MatchRanking.h"

#include <algorithm>

namespace bb {

namespace {

template <typename Compare, typename DrawKey>
MatchRanking Rank(std::span<const PlayerInstance> players, Compare compare, DrawKey drawKey) {
  std::vector<const PlayerInstance*> order;
  order.reserve(players.size());
  for (const PlayerInstance& player : players) order.push_back(&player);
  std::stable_sort(order.begin(), order.end(),
                   [&](const PlayerInstance* a, const PlayerInstance* b) { return compare(*a, *b) < 0; });

  MatchRanking ranking;
  for (const PlayerInstance* player : order) ranking.rankings.push_back(player->playerID);
  // The size test comes first because all_of holds for an empty or single-entry list, which would
  // then count as a draw.
  ranking.isDraw = players.size() > 1 && std::all_of(players.begin(), players.end(), [&](const PlayerInstance& p) {
                     return drawKey(p) == drawKey(players.front());
                   });
  return ranking;
}

}  // namespace

std::weak_ordering CompareByScore(const PlayerInstance& a, const PlayerInstance& b) {
  // The operands are swapped to put high scores first: for a = 5 and b = 3, 3 <=> 5 is less, so a
  // leads.
  return b.Score() <=> a.Score();
}

std::weak_ordering CompareForBattleRoyale(const PlayerInstance& a, const PlayerInstance& b) {
  if (a.deaths != b.deaths) return a.deaths <=> b.deaths;
  return b.Score() <=> a.Score();
}

MatchRanking RankByScore(std::span<const PlayerInstance> players) {
  return Rank(players, CompareByScore, [](const PlayerInstance& p) { return p.Score(); });
}

MatchRanking RankForBattleRoyale(std::span<const PlayerInstance> players) {
  // Two players with 1 death each and scores 4 and 2 are ordered by score, yet isDraw is true.
  return Rank(players, CompareForBattleRoyale, [](const PlayerInstance& p) { return p.deaths; });
}

}  // namespace bb
