/*
 * Assembles pickup objects from a trigger, a sprite, an animator and the pickup component, and
 * picks the sheet that shows them. The prefab builders add the body first, then the component,
 * then the flash listener. Sheet names come from data lists loaded on first use.
 */
#include "shooter/PickupLook.h"

#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "platform/Pickups.h"
#include "platform/PowerUpData.h"
#include "platform/WeaponData.h"
#include "shooter/Effects.h"
#include "shooter/ItemPickups.h"

namespace shooter {
namespace {

// PickupPosition adds this height and the flash takes it off again: a pickup for a point at y = 2
// floats at 2.6 and flashes at 2.
constexpr float FloatHeight = 0.6f;
constexpr const char* FallbackPowerUpSheet = "PickupPowerUp";

// The data files are read once: every pickup of a match asks.
template <typename Data, typename Load>
const std::vector<Data>& Cached(Load load, const char* what) {
  // One list exists per data type, filled by the first call. A failed load is kept as an empty
  // list, so the error is logged once and lookups then find nothing.
  static const std::vector<Data> datas = [&] {
    try {
      return load();
    } catch (const std::exception& e) {
      engine::Log::Error("Pickups", "no {} data for the pickups' pictures: {}", what, e.what());
      return std::vector<Data>{};
    }
  }();
  return datas;
}

}  // namespace

engine::Vec2 PickupPosition(engine::Vec2 at) { return at + engine::Vec2{0, FloatHeight}; }

void BuildPickupBody(engine::GameObject& object) {
  object.tag = "Pickup";
  auto& trigger = object.AddComponent<engine::BoxCollider2D>();
  trigger.size = {0.9f, 0.9f};
  trigger.isTrigger = true;
  object.AddComponent<engine::SpriteRenderer>().sortingLayer = 2;
  object.AddComponent<engine::Animator>();
}

void BuildPowerUpPickup(engine::GameObject& object) {
  BuildPickupBody(object);
  object.AddComponent<PowerUpPickup>();
  // Must follow AddComponent: it looks the Pickup up on the object and does nothing without one.
  FlashWhenCollected(object);
}

void BuildWeaponPickup(engine::GameObject& object) {
  BuildPickupBody(object);
  object.AddComponent<WeaponPickup>();
  FlashWhenCollected(object);
}

void SetPickupLook(engine::GameObject& object, const std::string& sheet) {
  engine::AnimationClip clip = engine::SpriteSheets::NamedClip(sheet, "Idle");
  if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(clip.sheet);
  // A clip without frames adds no state to the animator. The sprite is set before the clip is
  // moved away.
  if (auto* animator = object.GetComponent<engine::Animator>(); animator && clip.FrameCount() > 0)
    animator->AddState(std::move(clip));
}

void FlashWhenCollected(engine::GameObject& object) {
  auto* pickup = object.GetComponent<Pickup>();
  if (!pickup) return;
  engine::Ref<engine::GameObject> self(&object);
  pickup->onCollected.AddListener([self](engine::GameObject&) {
    if (self) EffectsManager::Instance().Spawn("PortalExit", self->transform().position().xy() - engine::Vec2{0, FloatHeight});
  });
}

std::string PowerUpPickupSheet(const std::string& powerUp) {
  const PowerUpData* data = FindPowerUpData(Cached<PowerUpData>(&LoadPowerUpDatas, "power-up"), powerUp);
  // The plain picture also stands in for a known power-up whose sprite name is empty.
  return data && !data->sprite.empty() ? data->sprite : FallbackPowerUpSheet;
}

std::string WeaponPickupSheet(const std::string& weapon) {
  const WeaponData* data = FindWeaponData(Cached<WeaponData>(&LoadWeaponDatas, "weapon"), weapon);
  return data ? data->pickupSprite : std::string();
}

}  // namespace shooter
