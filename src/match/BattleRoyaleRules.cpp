/*
 * Tests a snapshot for the end of the match; the spawn flag guards the counts, because the first
 * frames, with no living human yet, would otherwise end it at once.
 */
#include "match/BattleRoyaleRules.h"

namespace bb {

bool BattleRoyaleRules::MatchOver(const MatchSnapshot& snapshot) const {
  const CharacterCounts& counts = snapshot.counts;
  return snapshot.allPlayersSpawned &&
         (counts.livingHumans < 1 || counts.living < 2 || counts.deadOrGone == counts.characters);
}

}  // namespace bb
