/*
 * Flies a bullet in a straight line by sweeping a circle along each frame's path, so thin
 * obstacles are not skipped at speed. Launch resets the flight, which lets a deactivated bullet be
 * used again; Step ends it by deactivating the object on a hit or at maxDistance.
 */
#include "sandbox/SandboxProjectile.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "shooter/Effects.h"

namespace shooter {

void SandboxProjectile::Launch(engine::Vec2 direction, float speed, engine::GameObject* shooter) {
  direction_ = direction.Normalized();
  // A zero direction would leave the bullet standing still, so it flies right instead.
  if (direction_.SqrLength() == 0) direction_ = {1, 0};
  speed_ = speed;
  travelled_ = 0;
  shooter_ = shooter;
  transform().SetRotation(std::atan2(direction_.y, direction_.x) * 180.0f / std::numbers::pi_v<float>);
}

bool SandboxProjectile::Step(float deltaTime) {
  float length = speed_ * deltaTime;
  // The last step is shortened to end at maxDistance: with 29.7 of 30 travelled, a 0.6 step
  // becomes 0.3.
  if (travelled_ + length > maxDistance) length = maxDistance - travelled_;
  engine::Vec2 from = transform().position().xy();
  engine::QueryFilter filter;
  filter.includeTriggers = false;
  for (const auto& hit : engine::Physics2D::CircleCastAll(from, radius, direction_, length, filter)) {
    // A hit counts for the body's object when there is one, so a shooter's colliders on child
    // objects are passed through too.
    engine::GameObject* owner = hit.rigidbody ? &hit.rigidbody->gameObject() : &hit.collider->gameObject();
    if (owner == shooter_.get()) continue;
    if (engine::DestructibleTerrain::FromCollider(hit.collider))
      engine::DestructibleTerrain::CutAll(hit.point, cutSize);
    EffectsManager::Instance().Spawn("HitSpark", hit.point);
    gameObject().SetActive(false);
    return false;
  }
  travelled_ += length;
  transform().SetPosition(from + direction_ * length);
  if (travelled_ >= maxDistance) {
    gameObject().SetActive(false);
    return false;
  }
  return true;
}

void SandboxProjectile::Update() { Step(engine::Time::deltaTime()); }

}  // namespace shooter
