/*
 * Runs a melee blow in two halves. The owner's client fills readiness in Tick and spends it in
 * TryStartAttack; Attack then looks for victims, on the attacker's client alone, and plays the
 * swing wherever it is called. The visual's countdown in Update is separate from readiness, so
 * neither holds up the other.
 */
#include "match/weapons/MeleeWeapon.h"

#include <algorithm>

#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"

namespace bb {

void MeleeWeapon::Tick(float seconds) {
  if (readiness_ < 1) readiness_ = std::min(1.0f, readiness_ + seconds * attackSpeed);
}

bool MeleeWeapon::TryStartAttack() {
  if (readiness_ < 1) return false;
  readiness_ = 0;
  return true;
}

engine::Vec2 MeleeWeapon::BoxCenter(int facing) const {
  engine::Vec2 at = transform().position().xy();
  float side = facing < 0 ? -1.0f : 1.0f;
  // Half the range toward the facing side puts the near edge on the weapon: at x = 3, facing right
  // with a range of 1.4, the centre is 3.7 and the box spans 3 to 4.4.
  return {at.x + attackRange.x / 2 * side, at.y + attackRangeYOffset};
}

std::vector<engine::GameObject*> MeleeWeapon::Attack(bool mine, const ShotOwner& attacker, int powerUps, int facing) {
  std::vector<engine::GameObject*> struck;
  if (mine) {
    for (engine::Collider2D* collider : engine::Physics2D::OverlapBoxAll(BoxCenter(facing), attackRange, 0)) {
      engine::GameObject& target = TargetOf(*collider);
      if (!target.CompareTag(combat_tags::Player) || IsPartOf(target, attacker.character.get())) continue;
      // A character with several colliders can turn up more than once but must be hurt only once.
      if (std::find(struck.begin(), struck.end(), &target) != struck.end()) continue;
      struck.push_back(&target);
    }
    for (engine::GameObject* target : struck) {
      if (hooks) hooks->DamageCharacter(*target, attacker.playerId, powerUps, damage, DamageSource::Melee);
      engine::Vec3 at = target->transform().position();
      if (pool && !hitEffect.empty()) pool->Spawn(hitEffect, at);
    }
  }
  if (animator) animator->SetTrigger("MeleeAttack");
  if (!attackSounds.empty()) {
    auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(attackSounds.size())));
    engine::Sounds::PlayAt(attackSounds[pick], transform().position().xy());
  }
  visualLeft_ = visualSeconds;
  return struck;
}

void MeleeWeapon::Update() {
  if (visualLeft_ > 0) visualLeft_ -= engine::Time::deltaTime();
}

}  // namespace bb
