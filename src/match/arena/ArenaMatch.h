#pragma once
// What the match's arena objects (grenades, crates, portals, tutorial dummies) need from the match they are
// in: whether it is over, whether hits show damage numbers, the power-up drop of a broken crate, the combat
// hooks a grenade's blast goes out through, the effect pool, the characters by player id, and the lists of
// live arena objects (the bot AI and the tutorial read them). The match controller implements it; an arena
// object finds the one of its room with For.
//
// What the match scene does with the arena objects: RegisterArenaPrefabs once; Portal::AttachAll right
// after the map is built; on a tutorial map TutorialDummyEnemy::PlaceAll at the map's dummy points; on the
// master, SpawnCrates with the map's crate points. Its combat hooks hand crate and dummy damage to the
// target's ApplyDamage and send each cut, with its shape, to every client as the buffered terrain cut.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"

namespace net {
struct CallInfo;
}

namespace shooter {
class EffectPool;
}

namespace bb {

class CombatHooks;
class Grenade;
class MatchContext;
class PowerUpCrate;
class Teleportable;
class TutorialDummyEnemy;

// Live arena objects of a match, each list kept by its own kind: an object joins when it is enabled and
// the list drops the dead and destroyed ones when one of its kind goes.
struct ArenaObjects {
  std::vector<engine::Ref<Grenade>> grenades;
  std::vector<engine::Ref<PowerUpCrate>> crates;
  std::vector<engine::Ref<TutorialDummyEnemy>> dummies;
};

class ArenaMatch {
 public:
  virtual ~ArenaMatch() = default;

  // The context of the room this match plays in (arena objects of that room use this match).
  virtual MatchContext* Context() const = 0;
  // Hits on crates and dummies after the match is over are ignored.
  virtual bool IsGameOver() const = 0;
  // A damage number shows over a crate or dummy on every hit.
  virtual bool DamagePopups() const { return true; }
  // Master client only: a power-up pickup room object at `position` (a broken crate's drop); nullptr when
  // refused.
  virtual engine::GameObject* SpawnPowerUp(engine::Vec3 position) = 0;
  // Where the driver's grenade blasts send their cuts and damage; nullptr: blasts hurt and cut nothing.
  virtual CombatHooks* Combat() = 0;
  // The scene's effect pool; nullptr: no effects shown.
  virtual shooter::EffectPool* Effects() = 0;
  // The character of that player id in this match, or nullptr (none, or already destroyed). The default
  // looks through the scene for a Teleportable of that id in this match's room.
  virtual Teleportable* FindCharacter(int playerId) const;
  virtual ArenaObjects& Arena() = 0;

  // The match serving `object`: the one whose context serves the object's room, else the scene's first;
  // nullptr in a scene without a match.
  static ArenaMatch* For(const engine::GameObject& object);
};

// Whether a call on `object` comes from the room's master client, which alone drives the room's objects
// and the scene's views (always true outside a room). Calls that only the driver may make are dropped,
// with a log line, when another client sends them.
bool SentByMaster(const engine::GameObject& object, const net::CallInfo& info);

// The match an arena object found when it started, held so that it still reaches that match when its
// room no longer knows it (as it is destroyed). Reads as empty once a match that is a component is gone.
class ArenaMatchLink {
 public:
  void Reset(ArenaMatch* match);
  ArenaMatch* Get() const;

 private:
  ArenaMatch* match_ = nullptr;
  bool component_ = false;
  std::weak_ptr<const bool> life_;
};

}  // namespace bb
