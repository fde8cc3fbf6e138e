/*
 * Turns the room's players into the match's records, later copies their scores over again, and
 * finds records by id or name. Records and room players are paired by position alone, so the
 * refresh relies on both lists keeping the order they had at the build.
 */
#include "match/HumanRecords.h"

#include <algorithm>

namespace bb {

std::vector<PlayerInstance> MakeHumanRecords(std::span<const RoomPlayerView> roomPlayers) {
  std::vector<PlayerInstance> records;
  records.reserve(roomPlayers.size());
  for (const RoomPlayerView& player : roomPlayers) {
    PlayerInstance record;
    record.playerID = player.actorNumber;
    record.playerName = player.nickname;
    record.roomActorNumber = player.actorNumber;
    record.cosmeticItems = {player.hat, -1};
    record.isBot = false;
    record.isMine = player.isLocal;
    record.heroType = player.heroType;
    record.level = player.level;
    record.aiProfileId = -1;
    record.SetStats(player.kills, player.deaths, player.otherScore);
    records.push_back(std::move(record));
  }
  return records;
}

void RefreshHumanRecords(std::span<PlayerInstance> records, std::span<const RoomPlayerView> roomPlayers,
                         StatsSink& sink) {
  // The size is unsigned: for an empty room, size - 1 would wrap to a huge number and the loop
  // would read past the list.
  if (roomPlayers.empty()) return;
  // With 3 records and 4 room players this gives 3; with 2 of each it gives 1, so the last record
  // keeps its scores.
  std::size_t count = std::min(records.size(), roomPlayers.size() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    records[i].SetStats(roomPlayers[i].kills, roomPlayers[i].deaths, roomPlayers[i].otherScore, &sink);
  }
}

namespace {

// The result points into the caller's storage, so it dangles once the vector behind the span
// reallocates. Null means no match.
template <typename Match>
PlayerInstance* Find(std::span<PlayerInstance> players, std::span<PlayerInstance> bots, bool hasBots, Match match) {
  auto found = std::find_if(players.begin(), players.end(), match);
  if (found != players.end()) return &*found;
  if (!hasBots) return nullptr;
  found = std::find_if(bots.begin(), bots.end(), match);
  return found != bots.end() ? &*found : nullptr;
}

}  // namespace

PlayerInstance* FindPlayer(std::span<PlayerInstance> players, std::span<PlayerInstance> bots, bool hasBots,
                           int playerID) {
  return Find(players, bots, hasBots, [&](const PlayerInstance& p) { return p.playerID == playerID; });
}

PlayerInstance* FindPlayer(std::span<PlayerInstance> players, std::span<PlayerInstance> bots, bool hasBots,
                           const std::string& playerName) {
  return Find(players, bots, hasBots, [&](const PlayerInstance& p) { return p.playerName == playerName; });
}

}  // namespace bb
