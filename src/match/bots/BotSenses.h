#pragma once
// What a bot's brain can know of the match: its own body, the other characters, the items, the grenades in
// flight, the poison zone, and whether terrain stands between two points. The brain asks these once or a few
// times per decision; lists are small (eight characters, a handful of items), so they are plain vectors in
// a fixed order (the scene's creation order), and "nearest" searches keep the first of equally near entries.
// World units are metres, y up.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace bb {

// The bot's own character, as the character reports it.
struct BotSelf {
  engine::Vec2 position;
  engine::Vec2 velocity;
  bool alive = true;
  // The player name: its first character decides which way the bot turns when it is stuck.
  std::string name;
  // The grenade is loaded (its timer exceeds the load time): a throw asked for now happens.
  bool grenadeLoaded = false;
  // Jump-pack fuel over capacity, 0..1.
  float jetpackFuelFraction = 0;
  // Range of the weapon held; 0 means unlimited.
  float weaponMaxDistance = 0;
};

// Another character of the match (humans and other bots alike).
struct BotCharacter {
  int id = -1;  // the player id of its record, -1 when unknown
  engine::Vec2 position;
  bool alive = true;
  int hp = -1;  // -1 when unknown
};

struct BotGrenade {
  engine::Vec2 position;
  float radius = 0;  // blast radius
};

// The poison zone: a safe circle of diameter `side` around `centre`.
struct BotZone {
  engine::Vec2 centre;
  float side = 0;
};

class BotSenses {
 public:
  virtual ~BotSenses() = default;

  virtual BotSelf Self() const = 0;
  // The match runs: started and not over. Outside it the brain waits.
  virtual bool MatchRunning() const = 0;
  // Every character of the match except the bot's own, dead ones included (marked so).
  virtual std::vector<BotCharacter> Characters() const = 0;
  // Power-up pickups lying on the map.
  virtual std::vector<engine::Vec2> Pickups() const = 0;
  // Power-up crates still standing (broken ones are left out).
  virtual std::vector<engine::Vec2> Crates() const = 0;
  // Grenades in flight, the bot's own included.
  virtual std::vector<BotGrenade> Grenades() const = 0;
  // The poison zone of a map that has one, while it exists; nothing otherwise.
  virtual std::optional<BotZone> Zone() const = 0;
  // No destructible terrain on the straight segment between the two points.
  virtual bool LineOfSight(engine::Vec2 from, engine::Vec2 to) const = 0;
};

}  // namespace bb
