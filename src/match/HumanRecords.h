#pragma once
// The human records of a match, built from the room's players and their player properties ("cosmetics",
// "heroType", "level", "kills", "deaths", "otherScore").
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "match/PlayerInstance.h"

namespace bb {

// One room player as the match reads it; a property the player lacks reads as its default here.
struct RoomPlayerView {
  int actorNumber = 0;
  std::string nickname;
  bool isLocal = false;
  int hat = -1;  // element 0 of "cosmetics"
  HeroType heroType = HeroType::ShotGunner;
  int level = 1;
  int kills = 0;
  int deaths = 0;
  int otherScore = 0;
};

// One record per room player, in the room's order: id = actor number, name = nickname, local flag, hat,
// hero, level, scores, no AI profile.
std::vector<PlayerInstance> MakeHumanRecords(std::span<const RoomPlayerView> roomPlayers);

// After a player entered: each existing record i below the number of room players - 1 takes room player i's
// scores, uploaded through `sink`. The newcomer at the end of the list gets no record until the next fresh
// build.
void RefreshHumanRecords(std::span<PlayerInstance> records, std::span<const RoomPlayerView> roomPlayers,
                         StatsSink& sink);

// The record of that id / name (exact comparison): the humans first, then the bots when the room has bots.
PlayerInstance* FindPlayer(std::span<PlayerInstance> players, std::span<PlayerInstance> bots, bool hasBots,
                           int playerID);
PlayerInstance* FindPlayer(std::span<PlayerInstance> players, std::span<PlayerInstance> bots, bool hasBots,
                           const std::string& playerName);

}  // namespace bb
