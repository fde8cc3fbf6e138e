/*
 * Registers the prefabs the sandbox needs in one call, to be made before anything is placed.
 */
#include "sandbox/SandboxPrefabs.h"

#include "characters/CharacterPrefabs.h"
#include "shooter/Effects.h"

namespace shooter {

void RegisterSandboxPrefabs() {
  RegisterEffectPrefabs();
  bb::RegisterCharacterPrefabs();
  RegisterSandboxPowerUpPrefab();
  RegisterSandboxWeaponPickupPrefab();
}

}  // namespace shooter
