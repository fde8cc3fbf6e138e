// A weapon pickup of the sandbox: the weapon's pickup picture; the character who takes it is sent
// GrabWeapon and holds that gun.
#include <cassert>

#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "shooter/ItemPickups.h"
#include "shooter/PickupLook.h"
#include "sandbox/SandboxPrefabs.h"

namespace shooter {

void RegisterSandboxWeaponPickupPrefab() {
  engine::Prefabs::Register(SandboxPrefabNames::WeaponPickup, BuildWeaponPickup);
}

engine::GameObject& PlaceSandboxWeaponPickup(engine::Vec2 at, const std::string& weapon, int itemId, int spawnPoint) {
  engine::GameObject* object = engine::Prefabs::Instantiate(SandboxPrefabNames::WeaponPickup, PickupPosition(at));
  assert(object && "call RegisterSandboxPrefabs() before placing sandbox pickups");
  object->name = "Weapon";
  auto* pickup = object->GetComponent<WeaponPickup>();
  pickup->itemId = itemId;
  pickup->spawnPoint = spawnPoint;
  const std::string sheet = WeaponPickupSheet(weapon);
  if (sheet.empty()) {
    engine::Log::Warning("Sandbox", "no weapon named '{}' for the pickup at ({:.1f}, {:.1f})", weapon, at.x, at.y);
    return *object;
  }
  SetPickupLook(*object, sheet);
  return *object;
}

}  // namespace shooter
