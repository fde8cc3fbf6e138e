/*
 * Holds what the map types share: counting characters, choosing spawn points and creating the
 * rules object for a type. First spawns read the room's shared list, humans from its front and
 * bots after them, while respawns draw at random.
 */
#include "match/MatchRules.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "match/BattleRoyaleRules.h"
#include "match/TimedMatchRules.h"
#include "match/TutorialRules.h"

namespace bb {

namespace {

// The upper bound is exclusive, so the draw gives 0 to spawnPointCount - 1 and needs at least one
// point.
int RandomPoint(int spawnPointCount, const IntRange& range) {
  assert(spawnPointCount > 0 && "a map needs player spawn points: author them in the map's spawn layer");
  return range(0, spawnPointCount);
}

// Checks both the position in the list and the point stored there; an entry of -1 stands for an
// actor that was not found.
int RoomPointOrRandom(std::span<const int> randomSpawnPoints, int entry, int spawnPointCount, const IntRange& range) {
  if (entry >= 0 && entry < static_cast<int>(randomSpawnPoints.size())) {
    int point = randomSpawnPoints[static_cast<std::size_t>(entry)];
    if (point >= 0 && point < spawnPointCount) return point;
  }
  return RandomPoint(spawnPointCount, range);
}

}  // namespace

CharacterCounts CountCharacters(std::span<const CharacterStatus> characters) {
  CharacterCounts counts;
  counts.characters = static_cast<int>(characters.size());
  for (const CharacterStatus& character : characters) {
    // An absent character is not alive whatever its dead flag says, so living and deadOrGone
    // always add up to characters.
    bool alive = character.present && !character.dead;
    if (character.present && !character.isBot) ++counts.humans;
    if (alive && !character.isBot) ++counts.livingHumans;
    if (alive) ++counts.living;
    if (!alive) ++counts.deadOrGone;
  }
  return counts;
}

int MatchRules::HumanSpawnPoint(const HumanSpawn& spawn, const IntRange& range) const {
  if (!spawn.isInitial) return RandomPoint(spawn.spawnPointCount, range);
  std::vector<int> actors(spawn.roomActorNumbers.begin(), spawn.roomActorNumbers.end());
  // Sorting gives each client the same order from the same actors, so their entries differ: among
  // 7, 2 and 5, actor 5 gets entry 1.
  std::sort(actors.begin(), actors.end());
  auto found = std::find(actors.begin(), actors.end(), spawn.localActorNumber);
  int entry = found == actors.end() ? -1 : static_cast<int>(found - actors.begin());
  return RoomPointOrRandom(spawn.randomSpawnPoints, entry, spawn.spawnPointCount, range);
}

int MatchRules::BotSpawnPoint(const BotSpawn& spawn, const IntRange& range) const {
  if (!spawn.isInitial) return RandomPoint(spawn.spawnPointCount, range);
  // The bot's id minus the seat count is its index: with 3 humans and 8 seats, bot 9 gets 3 + 9 -
  // 8 = 4.
  int entry = spawn.humansInRoom + spawn.bot - spawn.seatCount;
  return RoomPointOrRandom(spawn.randomSpawnPoints, entry, spawn.spawnPointCount, range);
}

std::unique_ptr<MatchRules> MakeMatchRules(GameMapType type) {
  switch (type) {
    case GameMapType::BattleRoyale: return std::make_unique<BattleRoyaleRules>();
    case GameMapType::Tutorial: return std::make_unique<TutorialRules>();
    case GameMapType::Default: break;
  }
  // Reached for Default and for any value without a case above, so a new map type plays as a timed
  // match until it gets its own.
  return std::make_unique<TimedMatchRules>();
}

}  // namespace bb
