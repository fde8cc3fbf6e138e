// A power-up pickup of the sandbox; its kind (and so its picture) comes from the template's power-up data.
#include <cassert>

#include "engine/core/Prefabs.h"
#include "shooter/PickupLook.h"
#include "shooter/ItemPickups.h"
#include "sandbox/SandboxPrefabs.h"

namespace shooter {
namespace {

// Seconds between a pickup being taken and the next one lying there.
constexpr float RespawnSeconds = 8;

engine::GameObject& MakePowerUp(engine::Vec2 at, const std::string& sheet, int itemId, int spawnPoint) {
  engine::GameObject* object = engine::Prefabs::Instantiate(SandboxPrefabNames::PowerUp, PickupPosition(at));
  assert(object && "call RegisterSandboxPrefabs() before placing sandbox pickups");
  object->name = "PowerUp";
  SetPickupLook(*object, sheet);
  auto* pickup = object->GetComponent<PowerUpPickup>();
  pickup->itemId = itemId;
  pickup->spawnPoint = spawnPoint;
  return *object;
}

}  // namespace

void RegisterSandboxPowerUpPrefab() {
  engine::Prefabs::Register(SandboxPrefabNames::PowerUp, BuildPowerUpPickup);
}

void PlaceSandboxPowerUp(engine::Vec2 at, const std::string& powerUp, int itemId, int spawnPoint) {
  const std::string sheet = PowerUpPickupSheet(powerUp);
  engine::GameObject& first = MakePowerUp(at, sheet, itemId, spawnPoint);
  engine::GameObject& point = engine::GameObject::Create("PowerUpSpawner");
  point.transform().SetPosition(at);
  auto& spawner = point.AddComponent<ItemSpawnerComponent>();
  spawner.AdoptPickup(first);
  spawner.interval = RespawnSeconds;
  spawner.spawnPowerUp = [sheet, itemId, spawnPoint](engine::Vec3 position) {
    return &MakePowerUp(position.xy(), sheet, itemId, spawnPoint);
  };
}

}  // namespace shooter
