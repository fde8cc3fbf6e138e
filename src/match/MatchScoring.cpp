/*
 * Turns one death into score changes on the master: the killer's record first, then the dying
 * one's.
 */
#include "match/MatchScoring.h"

namespace bb {

void ScoreDeath(PlayerInstance& dying, PlayerInstance* killer, StatsSink& sink) {
  if (!sink.IsMasterClient()) return;
  bool suicide = killer && killer->playerID == dying.playerID;
  if (killer && !suicide) killer->AddStats(1, 0, 0, &sink);
  dying.AddStats(0, 1, suicide ? -1 : 0, &sink);
}

}  // namespace bb
