#pragma once
// The melee blow: a box in front of the character (attackRange wide and high, its near edge at the weapon,
// raised by attackRangeYOffset) hurts every other character inside it, once each. Readiness refills at
// attackSpeed per second on the owner's client and a blow needs it full; every client plays the swing
// (animator trigger, sound, the melee visual for a moment), only the attacker's own client deals damage.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "match/weapons/CombatHooks.h"
#include "platform/EffectPool.h"

namespace engine {
class Animator;
}

namespace bb {

class MeleeWeapon : public engine::Cloneable<MeleeWeapon> {
 public:
  int damage = 25;
  float attackSpeed = 1.5f;  // readiness per second: blows per second at most
  engine::Vec2 attackRange{1.4f, 1.2f};
  float attackRangeYOffset = 0;
  float visualSeconds = 0.25f;  // how long the melee visual shows after a blow
  std::vector<std::string> attackSounds{"MeleeSwing"};
  std::string hitEffect = "BodyHit";
  engine::Ref<engine::Animator> animator;

  shooter::EffectPool* pool = nullptr;
  CombatHooks* hooks = nullptr;

  // Owner's client, every step: readiness grows while below 1.
  void Tick(float seconds);
  bool Ready() const { return readiness_ >= 1; }
  float Readiness() const { return readiness_; }
  // Owner's client: when ready, spends the readiness and returns true (then send the blow to everyone).
  bool TryStartAttack();

  // Every client: the blow of `attacker` facing +1 (right) or -1 (left). With `mine` this client hurts
  // the characters in the box, and returns them (for tests and the HUD).
  std::vector<engine::GameObject*> Attack(bool mine, const ShotOwner& attacker, int powerUps, int facing);
  // The box of a blow: its centre and size, in world space.
  engine::Vec2 BoxCenter(int facing) const;

  bool IsAttacking() const { return visualLeft_ > 0; }
  void Update() override;

 private:
  float readiness_ = 1;
  float visualLeft_ = 0;
};

}  // namespace bb
