#include "match/PlayerInstance.h"

namespace bb {

namespace {

std::optional<int> Changed(int now, int before) {
  if (now != 0 || before != 0) return now;
  return std::nullopt;
}

}  // namespace

void PlayerInstance::SetStats(int newKills, int newDeaths, int newOtherScore, StatsSink* upload) {
  PlayerInstance before = *this;
  kills = newKills;
  deaths = newDeaths;
  otherScore = newOtherScore;
  if (upload) UploadStats(*upload, before);
}

void PlayerInstance::AddStats(int addKills, int addDeaths, int addOtherScore, StatsSink* upload) {
  SetStats(kills + addKills, deaths + addDeaths, otherScore + addOtherScore, upload);
}

void PlayerInstance::UploadStats(StatsSink& sink, const PlayerInstance& before) const {
  if (!sink.IsMasterClient()) return;
  if (isBot) {
    sink.UpdateBotStats();
    return;
  }
  if (!roomActorNumber) return;
  StatsUpload stats = HumanStatsUpload(*this, before);
  if (!stats.Empty()) sink.WritePlayerStats(*roomActorNumber, stats);
}

StatsUpload HumanStatsUpload(const PlayerInstance& now, const PlayerInstance& before) {
  // Zeros are left out so a fresh record sends only what it has; a number that returns to 0 must still be
  // sent, or every other client would keep showing (and a new master would rank by) the old value.
  return {Changed(now.kills, before.kills), Changed(now.deaths, before.deaths),
          Changed(now.otherScore, before.otherScore)};
}

}  // namespace bb
