#include "sandbox/WeaponsRangeMatch.h"

#include <algorithm>

#include "data/ProtoData.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "match/arena/ArenaPrefabs.h"
#include "match/arena/HitPointTarget.h"
#include "match/arena/PowerUpCrate.h"
#include "match/arena/TutorialDummyEnemy.h"
#include "match/character/PlayerController.h"
#include "platform/PowerUpData.h"
#include "shooter/PickupLook.h"
#include "sandbox/SandboxPrefabs.h"
#include "shooter/ItemPickups.h"

namespace shooter {
namespace {

constexpr const char* kLog = "WeaponsRange";
constexpr int HeroCount = 3;
// A broken crate leaves this kind of pickup (one that does not change the damage the range measures).
constexpr const char* CrateDrop = "Health";
// Where auto-aim points at a dummy: its chest, this far over its feet.
constexpr const char* DummyAimPoint = "AimPoint";
constexpr float DummyAimHeight = 1.0f;
// A crate's position is its centre; its pickup lies on the ground under it.
constexpr float CrateHalfHeight = 0.65f;

bb::HitPointTarget* HitPointsOf(const engine::GameObject* object) {
  return object && !object->destroyed() ? object->GetComponent<bb::HitPointTarget>() : nullptr;
}

// A target on its point that has not broken (it may not have started yet).
bool Standing(const engine::GameObject* object) {
  const bb::HitPointTarget* target = HitPointsOf(object);
  return target && !target->IsDead();
}

// A standing target that has its hit points (from its first frame on): hits count from then.
bool Ready(const engine::GameObject* object) {
  const bb::HitPointTarget* target = HitPointsOf(object);
  return target && !target->IsDead() && target->Hp() > 0;
}

template <typename T>
std::vector<engine::GameObject*> StandingObjects(const std::vector<engine::Ref<T>>& list) {
  std::vector<engine::GameObject*> objects;
  for (const auto& item : list)
    if (item && !item->IsDead() && !item->gameObject().destroyed()) objects.push_back(&item->gameObject());
  return objects;
}

}  // namespace

void WeaponsRangeMatch::AddTarget(RangeTargetKind kind, engine::Vec3 position) {
  RangeTarget target;
  target.kind = kind;
  target.position = position;
  target.respawnIn = 0;
  targets.push_back(target);
}

int WeaponsRangeMatch::MaxLevel() {
  int highest = 0;
  if (auto data = bb::ProtoData::Instance(); data && data->HeroUpgradeCostDatas)
    for (const auto& row : *data->HeroUpgradeCostDatas) highest = std::max(highest, row.Level + 1);
  return highest > 0 ? highest : 10;
}

bb::PlayerController* WeaponsRangeMatch::Hero() const {
  engine::GameObject* object = character();
  return object && !object->destroyed() ? object->GetComponent<bb::PlayerController>() : nullptr;
}

engine::GameObject* WeaponsRangeMatch::TargetAt(std::size_t index) const {
  if (index >= targets.size()) return nullptr;
  engine::GameObject* object = targets[index].object.get();
  return Ready(object) ? object : nullptr;
}

void WeaponsRangeMatch::SwitchHero(int newHeroType, int newLevel) {
  newHeroType = std::clamp(newHeroType, 0, HeroCount - 1);
  newLevel = std::clamp(newLevel, 1, MaxLevel());
  engine::GameObject* old = character();
  if (newHeroType == heroType && newLevel == level && old != nullptr) return;
  heroType = newHeroType;
  level = newLevel;
  // The character reads hero and level from its record when it starts: the new one must find the new ones.
  bb::MatchContext* ctx = context();
  const bool inRoom = ctx != nullptr && ctx->InRoom();
  if (bb::PlayerInstance* record = GetPlayerInstance(inRoom ? ctx->LocalActor() : 0)) {
    record->heroType = static_cast<bb::HeroType>(heroType);
    record->level = level;
  }
  if (old != nullptr && !old->destroyed()) {
    if (!(inRoom && ctx->Destroy(*old))) engine::GameObject::Destroy(*old);
  }
  // The practice match brings the new character in once the old one is gone.
  spawnOnJoin = true;
  stats_ = {};
  countedCharacter_.Reset();
  countedShots_ = 0;
  engine::Log::Info(kLog, "hero {} at level {}", heroType, level);
}

void WeaponsRangeMatch::Update() {
  PracticeMatch::Update();
  CountShots();
  const float dt = engine::Time::deltaTime();
  for (RangeTarget& target : targets) {
    if (Standing(target.object.get())) continue;
    if (target.respawnIn < 0) {
      target.respawnIn = targetRespawnSeconds;
      continue;
    }
    target.respawnIn -= dt;
    if (target.respawnIn <= 0) PlaceTarget(target);
  }
}

void WeaponsRangeMatch::CountShots() {
  bb::PlayerController* hero = Hero();
  if (hero == nullptr) return;
  if (countedCharacter_.get() != &hero->gameObject()) {
    countedCharacter_ = &hero->gameObject();
    countedShots_ = 0;
  }
  stats_.shots += std::max(0, hero->shots - countedShots_);
  countedShots_ = hero->shots;
}

void WeaponsRangeMatch::PlaceTarget(RangeTarget& target) {
  const char* prefab =
      target.kind == RangeTargetKind::Dummy ? bb::arena_prefabs::TutorialDummyEnemy : bb::arena_prefabs::PowerUpCrate;
  bb::MatchContext* ctx = context();
  engine::GameObject* object = nullptr;
  if (ctx != nullptr && ctx->InRoom()) {
    object = ctx->InstantiateRoomObject(prefab, target.position);
  } else if (ctx == nullptr || ctx->room() == nullptr || (offline && offline())) {
    object = engine::Prefabs::Instantiate(prefab, target.position);
  } else {
    target.respawnIn = 0;  // the room is not joined yet: the target goes up as soon as it is
    return;
  }
  if (object == nullptr) {
    engine::Log::Warning(kLog, "cannot place a {} at ({:.1f}, {:.1f})",
                         target.kind == RangeTargetKind::Dummy ? "dummy" : "crate", target.position.x,
                         target.position.y);
    target.respawnIn = targetRespawnSeconds;
    return;
  }
  if (auto* hp = object->GetComponent<bb::HitPointTarget>())
    hp->maxHp = target.kind == RangeTargetKind::Dummy ? dummyHp : crateHp;
  if (target.kind == RangeTargetKind::Dummy) {
    // A dummy's position is its feet: auto-aim at it from higher ground would put the shot into the soil
    // in front of it.
    engine::GameObject& chest = engine::GameObject::Create(DummyAimPoint);
    chest.transform().SetParent(&object->transform(), false);
    chest.transform().localPosition = {0, DummyAimHeight, 0};
  }
  target.object = object;
  target.respawnIn = -1;
}

std::vector<engine::GameObject*> WeaponsRangeMatch::Crates() const { return StandingObjects(arena_.crates); }

std::vector<engine::GameObject*> WeaponsRangeMatch::TutorialDummies() const {
  std::vector<engine::GameObject*> points;
  for (engine::GameObject* dummy : StandingObjects(arena_.dummies)) {
    engine::Transform* chest = dummy->transform().Find(DummyAimPoint);
    points.push_back(chest ? &chest->gameObject() : dummy);
  }
  return points;
}

void WeaponsRangeMatch::DamageCrate(engine::GameObject& crate, int damage, int powerUps) {
  HitTarget(crate, damage, powerUps);
}

void WeaponsRangeMatch::DamageDummy(engine::GameObject& dummy, int damage, int powerUps) {
  HitTarget(dummy, damage, powerUps);
}

void WeaponsRangeMatch::HitTarget(engine::GameObject& object, int damage, int powerUps) {
  bb::HitPointTarget* target = HitPointsOf(&object);
  if (target == nullptr || target->IsDead() || target->Hp() <= 0) return;
  ++stats_.hits;
  stats_.damage += std::max(0, bb::PowerUpDamage(damage, powerUps));
  bb::MatchContext* ctx = context();
  if (ctx != nullptr && ctx->InRoom() && ctx->ViewIdOf(object) != 0) {
    target->ApplyDamage(damage, powerUps);
    return;
  }
  // A target without a room has no call to go through: the hit lands here at once.
  if (auto* dummy = dynamic_cast<bb::TutorialDummyEnemy*>(target)) dummy->HurtTutorialDummy(damage, powerUps);
  else if (auto* crate = dynamic_cast<bb::PowerUpCrate*>(target)) crate->HurtCrate(damage, powerUps);
}

engine::GameObject* WeaponsRangeMatch::SpawnPowerUp(engine::Vec3 position) {
  // The crate's point keeps the pickup it left until somebody takes it, however often the crate breaks.
  for (RangeTarget& target : targets)
    if ((target.position.xy() - position.xy()).SqrLength() < 0.01f && target.drop) return target.drop.get();
  const bb::GameMapLayout* layout = Map();
  if (layout == nullptr) return nullptr;
  const auto& kinds = layout->spawnablePowerUps;
  const auto kind = std::find(kinds.begin(), kinds.end(), CrateDrop);
  if (kind == kinds.end()) return nullptr;
  std::vector<PowerUpData> powerUps = LoadPowerUpDatas();
  const PowerUpData* data = FindPowerUpData(powerUps, CrateDrop);
  engine::GameObject* object = engine::Prefabs::Instantiate(SandboxPrefabNames::PowerUp, PickupPosition(position.xy() - engine::Vec2{0, CrateHalfHeight}));
  if (object == nullptr) return nullptr;
  object->name = "CrateDrop";
  if (data != nullptr && !data->sprite.empty()) SetPickupLook(*object, data->sprite);
  if (auto* pickup = object->GetComponent<PowerUpPickup>()) {
    pickup->itemId = static_cast<int>(kind - kinds.begin());
    pickup->spawnPoint = -1;
  }
  for (RangeTarget& target : targets)
    if ((target.position.xy() - position.xy()).SqrLength() < 0.01f) target.drop = object;
  return object;
}

void WeaponsRangeMatch::CutTerrain(engine::Vec2 center, engine::Vec2 size, bb::CutShape shape) {
  OwnerDestructibleHit({center.x, center.y, 0}, size, shape);
}

void WeaponsRangeMatch::DamageCharacter(engine::GameObject& character, int attackerId, int powerUps, int damage,
                                        bb::DamageSource) {
  if (auto* victim = character.GetComponent<bb::PlayerController>()) victim->ApplyDamage(attackerId, powerUps, damage);
}

bool WeaponsRangeMatch::IsProtected(const engine::GameObject& character) const {
  auto* victim = character.GetComponent<bb::PlayerController>();
  return victim && victim->invulnerable();
}

bool WeaponsRangeMatch::IsDead(const engine::GameObject& character) const {
  auto* victim = character.GetComponent<bb::PlayerController>();
  return victim && victim->isDead;
}

}  // namespace shooter
