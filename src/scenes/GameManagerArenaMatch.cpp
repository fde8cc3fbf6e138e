/*
 * Connects arena code to a running match: terrain cuts, power-up spawns and match state go through
 * the game manager, while damage goes to the component found on the target. Queries without a
 * manager answer false or null, and its actions do nothing. Damage is first checked with Ours, so
 * objects of another match context are left alone.
 */
#include "scenes/GameManagerArenaMatch.h"

#include "match/arena/HitPointTarget.h"
#include "match/arena/PowerUpCrate.h"
#include "match/arena/TutorialDummyEnemy.h"
#include "match/character/PlayerController.h"

namespace bb {
namespace {

// Collects the targets still standing. The null check comes first because a reference may outlive
// its object, and an object already marked destroyed is left out even if its target is not dead.
template <typename T>
std::vector<engine::GameObject*> Live(const std::vector<engine::Ref<T>>& list) {
  std::vector<engine::GameObject*> live;
  for (const auto& ref : list) {
    T* target = ref.get();
    if (target && !target->IsDead() && !target->gameObject().destroyed()) live.push_back(&target->gameObject());
  }
  return live;
}

}  // namespace

MatchContext* GameManagerArenaMatch::Context() const { return manager ? manager->context.get() : nullptr; }
bool GameManagerArenaMatch::IsGameOver() const { return manager && manager->IsGameOver(); }
bool GameManagerArenaMatch::DamagePopups() const { return manager && manager->damagePopups; }

engine::GameObject* GameManagerArenaMatch::SpawnPowerUp(engine::Vec3 position) {
  return manager ? manager->SpawnPowerUp(position) : nullptr;
}

std::vector<engine::GameObject*> GameManagerArenaMatch::LiveCrates() const { return Live(arena_.crates); }
std::vector<engine::GameObject*> GameManagerArenaMatch::LiveDummies() const { return Live(arena_.dummies); }

// With no manager or no context there is nothing to compare, so every object counts as ours and
// damage still applies.
bool GameManagerArenaMatch::Ours(const engine::GameObject& object) const {
  MatchContext* context = Context();
  return context == nullptr || MatchContext::For(object) == context;
}

void GameManagerArenaMatch::CutTerrain(engine::Vec2 center, engine::Vec2 size, CutShape shape) {
  if (manager) manager->OwnerDestructibleHit({center.x, center.y, 0}, size, shape);
}

void GameManagerArenaMatch::DamageCharacter(engine::GameObject& character, int attackerId, int powerUps, int damage,
                                            DamageSource /*source*/) {
  if (!Ours(character)) return;
  // An object without a PlayerController is ignored. The damage source is not passed on.
  if (auto* victim = character.GetComponent<PlayerController>()) victim->ApplyDamage(attackerId, powerUps, damage);
}

void GameManagerArenaMatch::DamageTarget(engine::GameObject& target, int damage, int powerUps) {
  if (!Ours(target)) return;
  if (auto* hit = target.GetComponent<HitPointTarget>()) hit->ApplyDamage(damage, powerUps);
}

// Crates and dummies share one path: DamageTarget finds the HitPointTarget on the object, which
// applies the damage.
void GameManagerArenaMatch::DamageCrate(engine::GameObject& crate, int damage, int powerUps) {
  DamageTarget(crate, damage, powerUps);
}

void GameManagerArenaMatch::DamageDummy(engine::GameObject& dummy, int damage, int powerUps) {
  DamageTarget(dummy, damage, powerUps);
}

bool GameManagerArenaMatch::IsProtected(const engine::GameObject& character) const {
  auto* victim = character.GetComponent<PlayerController>();
  return victim && victim->invulnerable();
}

// An object that has no PlayerController counts as not dead, just as IsProtected reports it as
// unprotected.
bool GameManagerArenaMatch::IsDead(const engine::GameObject& character) const {
  auto* victim = character.GetComponent<PlayerController>();
  return victim && victim->isDead;
}

}  // namespace bb
