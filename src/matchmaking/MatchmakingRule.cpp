/*
 * Supplies the trophy threshold used by the matchmaking decision, taking DefaultThreshold when
 * there is no game data to ask.
 */
#include "matchmaking/MatchmakingRule.h"

#include "data/ProtoData.h"

namespace bb {

std::int32_t MatchmakingRule::TrophyThreshold() {
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  return data ? TrophyThreshold(*data) : DefaultThreshold;
}

std::int32_t MatchmakingRule::TrophyThreshold(const ProtoData& data) {
  return data.GetConfig<std::int32_t>(ThresholdKey, DefaultThreshold);
}

}  // namespace bb
