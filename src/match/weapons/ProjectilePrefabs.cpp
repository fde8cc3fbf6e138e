#include "match/weapons/ProjectilePrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/SpriteRenderer.h"
#include "match/weapons/Projectile.h"

namespace bb {
namespace {

void RegisterOne(const std::string& name, float hitRadius, bool keepVelocityAboveZero) {
  engine::Prefabs::Register(name, [name, hitRadius, keepVelocityAboveZero](engine::GameObject& object) {
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.sortingLayer = 4;
    sprite.SetSprite(name);
    auto& projectile = object.AddComponent<Projectile>();
    projectile.hitRadius = hitRadius;
    projectile.keepVelocityAboveZero = keepVelocityAboveZero;
  });
}

}  // namespace

void RegisterProjectilePrefabs() {
  // Pellets slow down as they fly (the shotgun's negative acceleration) and stop rather than turn back.
  RegisterOne("Pellet", 0.08f, true);
  RegisterOne("Bullet", 0.1f, false);
  RegisterOne("SniperRound", 0.12f, false);
}

}  // namespace bb
