// A weapon pickup of the sandbox: the weapon's pickup picture, and the hero who takes it holds its gun.
#include <cassert>

#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/WeaponData.h"
#include "shooter/ItemPickups.h"
#include "sandbox/SandboxHero.h"
#include "sandbox/SandboxPickupLook.h"
#include "sandbox/SandboxPrefabs.h"

namespace shooter {

void RegisterSandboxWeaponPickupPrefab() {
  engine::Prefabs::Register(SandboxPrefabNames::WeaponPickup, [](engine::GameObject& object) {
    BuildPickupBody(object);
    object.AddComponent<WeaponPickup>();
    FlashWhenCollected(object);
  });
}

engine::GameObject& PlaceSandboxWeaponPickup(engine::Vec2 at, const std::string& weapon) {
  engine::GameObject* object = engine::Prefabs::Instantiate(SandboxPrefabNames::WeaponPickup, PickupPosition(at));
  assert(object && "call RegisterSandboxPrefabs() before placing sandbox pickups");
  object->name = "Weapon";
  std::vector<WeaponData> weapons = LoadWeaponDatas();
  const WeaponData* data = FindWeaponData(weapons, weapon);
  if (!data) {
    engine::Log::Warning("Sandbox", "no weapon named '{}' for the pickup at ({:.1f}, {:.1f})", weapon, at.x, at.y);
    return *object;
  }
  SetPickupLook(*object, data->pickupSprite);
  const std::string gunSheet = data->sprite;
  object->GetComponent<WeaponPickup>()->onCollected.AddListener([gunSheet](engine::GameObject& who) {
    if (auto* hero = who.GetComponent<SandboxHero>(); hero && hero->gun)
      if (auto* sprite = hero->gun->GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(gunSheet);
  });
  return *object;
}

}  // namespace shooter
