#pragma once
// The rules of one kind of map, one small object per map type: when the match ends, how it is ranked,
// whether characters respawn, how long the countdown is and where characters spawn. The match controller
// asks its map type's rules and keeps no branches of its own on the type.
#include <functional>
#include <memory>
#include <span>

#include "match/GameMapLayout.h"
#include "match/MatchRanking.h"
#include "match/PlayerInstance.h"

namespace bb {

// One character of the scene as the end test sees it; `present` is false once its object is gone.
struct CharacterStatus {
  bool present = true;
  bool dead = false;
  bool isBot = false;
};

struct CharacterCounts {
  int characters = 0;    // every entry, present or not
  int humans = 0;        // present, not a bot
  int livingHumans = 0;  // present, alive, not a bot
  int living = 0;        // present, alive
  int deadOrGone = 0;    // missing or dead
};

CharacterCounts CountCharacters(std::span<const CharacterStatus> characters);

// Every human of the room has a character: from then on the match may end by deaths (the controller keeps
// this true once it has been).
inline bool AllPlayersSpawned(const CharacterCounts& counts, int roomPlayerCount) {
  return counts.humans >= roomPlayerCount;
}

// What the end test looks at in one frame.
struct MatchSnapshot {
  CharacterCounts counts;
  bool allPlayersSpawned = false;
  bool gameStarted = false;
  bool isGameOver = false;
  double elapsedTime = 0;  // seconds since the match clock started
  int gameLength = 0;      // the map's match length in seconds
};

// Where a character is to spawn. randomSpawnPoints is the room's "randomSpawnPoints"; spawnPointCount the
// number of the map's player spawn points.
struct HumanSpawn {
  bool isInitial = true;
  int localActorNumber = 0;
  std::span<const int> roomActorNumbers;  // every human in the room, any order
  std::span<const int> randomSpawnPoints;
  int spawnPointCount = 0;
};

struct BotSpawn {
  bool isInitial = true;
  int bot = 0;  // the bot's playerID: room seat count + its index
  int humansInRoom = 0;
  int seatCount = 0;
  std::span<const int> randomSpawnPoints;
  int spawnPointCount = 0;
};

// A uniform integer draw, lower bound inclusive, upper exclusive (the engine's Random::Range).
using IntRange = std::function<int(int, int)>;

class MatchRules {
 public:
  virtual ~MatchRules() = default;

  virtual GameMapType MapType() const = 0;
  // The master publishes the rankings once this holds.
  virtual bool MatchOver(const MatchSnapshot& snapshot) const = 0;
  // The final order of the players (humans then bots) and whether it is a draw.
  virtual MatchRanking Rank(std::span<const PlayerInstance> players) const = 0;
  // A dead local human comes back after the respawn time.
  virtual bool Respawns() const = 0;
  // The local human's death ends the match for this client at once.
  virtual bool DeathEndsMatch() const = 0;
  // The match is over for this client: the rankings have arrived, or the local human died where a death
  // ends the match. From then on this client runs no more match steps, so on a battle-royale map a dead
  // master publishes no rankings and a dead human's rank stays the one its death gave.
  bool IsGameOver(bool rankingsArrived, bool localHumanDead) const {
    return rankingsArrived || (localHumanDead && DeathEndsMatch());
  }
  // The pre-match countdown in seconds, given the scene's configured preparation time.
  virtual int PreparationTime(int configured) const { return configured; }
  virtual bool ShowsGrenadeButton() const { return true; }
  // The map has a closing poison zone.
  virtual bool HasDeadZone() const { return false; }

  // The spawn point index of the local human: at the first spawn, the room's random spawn point at the
  // position of the local actor number among the room's actor numbers sorted ascending; on a respawn, a
  // random point. An entry the room does not have, or one that names no spawn point, falls back to a random
  // point, so a short or bad room array cannot index past the map's points.
  virtual int HumanSpawnPoint(const HumanSpawn& spawn, const IntRange& range) const;
  // The spawn point index of a bot: at the first spawn, the room's random spawn point after the humans' (at
  // humans in the room + the bot's index); on a respawn a random point; the same fall-back as for humans.
  virtual int BotSpawnPoint(const BotSpawn& spawn, const IntRange& range) const;
};

// The rules of that map type.
std::unique_ptr<MatchRules> MakeMatchRules(GameMapType type);

}  // namespace bb
