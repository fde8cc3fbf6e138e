// The sandbox gun's bullet: its picture and the flight that cuts the terrain.
#include "engine/core/Prefabs.h"
#include "engine/render/SpriteRenderer.h"
#include "sandbox/SandboxPrefabs.h"
#include "sandbox/SandboxProjectile.h"

namespace shooter {

void RegisterSandboxBulletPrefab() {
  engine::Prefabs::Register(SandboxPrefabNames::Bullet, [](engine::GameObject& object) {
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.sortingLayer = 4;
    sprite.SetSprite("Bullet");
    object.AddComponent<SandboxProjectile>();
  });
}

}  // namespace shooter
