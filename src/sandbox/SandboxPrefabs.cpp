#include "sandbox/SandboxPrefabs.h"

#include "shooter/Effects.h"

namespace shooter {

void RegisterSandboxPrefabs() {
  RegisterEffectPrefabs();
  RegisterSandboxBulletPrefab();
  RegisterJetpackFlamePrefab();
  RegisterSandboxHeroPrefab();
  RegisterSandboxPowerUpPrefab();
  RegisterSandboxWeaponPickupPrefab();
}

}  // namespace shooter
