#pragma once
// Short-lived effects (hits, dust, portal flashes, damage numbers) and pooled projectiles, taken by name and
// given back when done, so a busy fight does not create and destroy objects every frame. Names are the
// effect's prefab name ("DamagePopup", "LandDust", "BodyHit", "PortalEnter", "PortalExit"...).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Vec.h"

namespace shooter {

class EffectPool {
 public:
  virtual ~EffectPool() = default;
  // An active object of that name at the position (rotation in degrees), reused when one is free; nullptr
  // (with a logged error) for a name that has no prefab.
  virtual engine::GameObject* Spawn(const std::string& name, engine::Vec3 position, float rotation = 0) = 0;
  // A "DamagePopup" showing the number.
  virtual engine::GameObject* SpawnDamagePopup(engine::Vec3 position, int value) = 0;
  // Gives the object back (deactivated) for a later Spawn of the same name. Effects that end by
  // themselves give themselves back.
  virtual void Return(engine::GameObject& object) = 0;
};

}  // namespace shooter
