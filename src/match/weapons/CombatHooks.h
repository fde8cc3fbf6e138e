#pragma once
// What weapons need from the match and hand back to it. Weapons never talk to the room: a cut or a hit
// goes out through these hooks, and the match controller turns them into its buffered remote calls
// (terrain cuts, Hurt, crate and dummy damage). The queries tell the weapons what they cannot know about a
// character (spawn protection, death). Only shots owned by this client call the outgoing hooks.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collider2D.h"
#include "engine/terrain/TerrainStamp.h"

namespace bb {

// Tags the weapons read on what they touch. A target object carries its tag on the object that has the
// body (or, for a static collider, on the collider's own object).
namespace combat_tags {
inline constexpr const char* Player = "Player";
inline constexpr const char* Crate = "Crate";
inline constexpr const char* Pickup = "Pickup";
inline constexpr const char* Portal = "Portal";
inline constexpr const char* Destructible = "Dest";
inline constexpr const char* TutorialDummy = "TutorialDummy";
inline constexpr const char* Grenade = "Grenade";  // a live grenade (the bots run from them)
}  // namespace combat_tags

enum class DamageSource { Projectile, Explosion, Melee };

// The stamp a terrain cut clears: a disc filling the cut's box (shots, digs), or the whole box (grenades).
// The values travel in the buffered terrain-cut call.
enum class CutShape { Round = 0, Square = 1 };

// The stamp of a shape as it came over the network; nullptr (logged) for a value that is no shape.
const engine::TerrainStamp* StampOf(int shape);

// Who fired a shot or swung a blow: the shooter's player record id, its character (passed through by its
// own shots) and whether this client owns the shot (the local human's, or a bot's on the master client).
// Only a shot this client owns deals damage or cuts terrain; on the other clients it is a visual copy.
struct ShotOwner {
  int playerId = -1;
  engine::Ref<engine::GameObject> character;
  bool mine = false;
};

class CombatHooks {
 public:
  virtual ~CombatHooks() = default;

  // Cut every terrain piece at `center` (metres) with a stamp of `size` (metres) and that shape.
  virtual void CutTerrain(engine::Vec2 center, engine::Vec2 size, CutShape shape) = 0;
  // Damage a character (tag "Player"): projectiles and explosions go through its ApplyDamage, melee
  // through Hurt; `damage` is before the attacker's power-up bonus.
  virtual void DamageCharacter(engine::GameObject& character, int attackerId, int powerUps, int damage,
                               DamageSource source) = 0;
  virtual void DamageCrate(engine::GameObject& crate, int damage, int powerUps) = 0;
  virtual void DamageDummy(engine::GameObject& dummy, int damage, int powerUps) = 0;

  // A character under spawn protection takes no damage (its shield effect shows instead).
  virtual bool IsProtected(const engine::GameObject& /*character*/) const { return false; }
  virtual bool IsDead(const engine::GameObject& /*character*/) const { return false; }
  // The match's switch that lets a shooter's own explosions hurt it.
  virtual bool AllowHurtingSelf() const { return false; }
};

// The object a collider stands for: the nearest tagged object from the collider's own object up through its
// parents (a character's limb colliders stand for the tagged character), else the collider's own object.
engine::GameObject& TargetOf(const engine::Collider2D& collider);
// Whether `object` is the character `owner` or part of it.
bool IsPartOf(const engine::GameObject& object, const engine::GameObject* owner);

}  // namespace bb
