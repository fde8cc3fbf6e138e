/*
 * Rebuilds a character's hat on each Refresh: the old one is taken off first, then the chosen
 * entry of the hat list is hung on the hat point as a new sprite object. Because removal comes
 * first, every early return after it leaves the head bare.
 */
#include "match/hud/HatMount.h"

#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/HatDatabase.h"

namespace bb {

void HatMount::Refresh(const Cosmetics& cosmetics) {
  chosenHat = cosmetics.hat;
  Refresh();
}

void HatMount::Refresh() {
  for (const engine::Ref<engine::GameObject>& item : spawnedItems) {
    if (engine::GameObject* object = item.get()) {
      // Hidden before it is destroyed, so the old hat cannot be drawn beside the new one.
      object->SetActive(false);
      engine::GameObject::Destroy(*object);
    }
  }
  spawnedItems.clear();
  engine::GameObject* point = hatPoint.get();
  if (chosenHat < 0 || !point) return;
  // The shared list is fetched on first need and kept; if that throws, hats stays null and the
  // next Refresh tries again.
  if (!hats) {
    try {
      hats = &shooter::HatDatabase::Instance();
    } catch (const std::exception& e) {
      engine::Log::Error("Cosmetics", "no hat list: {}", e.what());
      return;
    }
  }
  const shooter::CosmeticItem* hat = hats->HatAt(chosenHat);
  if (!hat) {
    engine::Log::Warning("Cosmetics", "hat {} is not in the hat list of {}", chosenHat, hats->count());
    return;
  }
  engine::GameObject& visual = engine::GameObject::Create(hat->name.empty() ? "Hat" : hat->name);
  visual.transform().SetParent(&point->transform(), false);
  visual.transform().localPosition = {0, 0, 0};
  visual.transform().localRotation = 0;
  visual.transform().localScale = {1, 1, 1};
  auto& sprite = visual.AddComponent<engine::SpriteRenderer>();
  sprite.SetSprite(hat->visualSheet, hat->visualFrame);
  sprite.sortingOrder = sortingOrder;
  spawnedItems.push_back(visual);
}

engine::GameObject* HatMount::wornHat() const {
  for (const engine::Ref<engine::GameObject>& item : spawnedItems) {
    if (engine::GameObject* object = item.get(); object && !object->destroyed()) return object;
  }
  return nullptr;
}

}  // namespace bb
