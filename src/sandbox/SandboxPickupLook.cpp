/*
 * Assembles the shared parts of a pickup, gives it its picture and hooks up the flash on
 * collection. BuildPickupBody comes first, since SetPickupLook and FlashWhenCollected look up
 * components and do nothing when theirs is absent.
 */
#include "sandbox/SandboxPickupLook.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "platform/Pickups.h"
#include "shooter/Effects.h"

namespace shooter {
namespace {

// Added by PickupPosition and taken off again by FlashWhenCollected, so both must use this one
// value: a point at y 2 floats at 2.6 and flashes at 2.
constexpr float FloatHeight = 0.6f;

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

void SetPickupLook(engine::GameObject& object, const std::string& sheet) {
  engine::AnimationClip clip = engine::SpriteSheets::NamedClip(sheet, "Idle");
  if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(clip.sheet);
  if (auto* animator = object.GetComponent<engine::Animator>(); animator && clip.FrameCount() > 0)
    animator->AddState(std::move(clip));
}

void FlashWhenCollected(engine::GameObject& object) {
  auto* pickup = object.GetComponent<Pickup>();
  if (!pickup) return;
  // The listener holds a Ref rather than the reference, so it can test whether the object still
  // exists when it runs.
  engine::Ref<engine::GameObject> self(&object);
  pickup->onCollected.AddListener([self](engine::GameObject&) {
    if (self) EffectsManager::Instance().Spawn("PortalExit", self->transform().position().xy() - engine::Vec2{0, FloatHeight});
  });
}

}  // namespace shooter
