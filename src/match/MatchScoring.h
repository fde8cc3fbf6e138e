#pragma once
// Scores of a death. Only the master client changes the records and uploads them; the other clients learn
// human scores through the player properties and bot scores through "botScores".
#include "match/PlayerInstance.h"

namespace bb {

// A character died, killed by `killer` (nullptr when its record is not known; a record of the same
// playerID for a suicide). On the master: a killer other than the dying one gets a kill; the dying one gets a death and,
// for a suicide, -1 other score; each uploaded. Nothing on other clients.
void ScoreDeath(PlayerInstance& dying, PlayerInstance* killer, StatsSink& sink);

}  // namespace bb
