#pragma once
// The template's effect pool and the small components its effects are made of. Effects are prefabs
// (engine::Prefabs) registered by name; RegisterEffectPrefabs adds the template's own: "DamagePopup",
// "LandDust", "BodyHit", "HitSpark", "ObstacleHit", "ShieldHit", "Explosion", "PortalEnter", "PortalExit",
// "DigDust", "MuzzleFlash" and "AcidBurn" (the poison zone's bite).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "platform/EffectPool.h"

namespace bb {
class PoolManager;
}

namespace shooter {

// Switches its object off (back to the pool) `seconds` after each time it is switched on.
class PooledLifetime : public engine::Cloneable<PooledLifetime> {
 public:
  float seconds = 0.5f;
  void OnEnable() override { left_ = seconds; }
  void Update() override;

 private:
  float left_ = 0;
};

// A number rising from where damage landed and fading out.
class DamagePopup : public engine::Cloneable<DamagePopup, engine::Renderer> {
 public:
  int value = 0;
  float riseSpeed = 1.6f;  // metres per second
  float seconds = 0.8f;
  int pixelSize = 30;
  engine::Color color = engine::Color::FromBytes(255, 236, 120);

  void SetValue(int newValue) { value = newValue; }
  float age() const { return age_; }
  void OnEnable() override;
  void Update() override;
  void Render(SDL_Renderer* renderer, const engine::Camera& camera) override;

 private:
  float age_ = 0;
};

// The effect pool on the scene's object pools (one pool per effect name, filled from the effect's prefab
// on first use and grown as needed). An effect that switches itself off goes back to its pool.
class EffectsManager : public engine::Component, public EffectPool {
 public:
  int preAllocate = 2;  // copies made when an effect is first asked for

  // The scene's effect pool: the first one alive, or a new one on an object of its own.
  static EffectsManager& Instance();

  engine::GameObject* Spawn(const std::string& name, engine::Vec3 position, float rotation = 0) override;
  engine::GameObject* SpawnDamagePopup(engine::Vec3 position, int value) override;
  void Return(engine::GameObject& object) override;

  // Copies made for a name so far, in use, free or on their way back (for tests and the profiler).
  std::size_t CreatedCount(const std::string& name);

 private:
  bb::PoolManager& Pools();
};

// Registers the template's effect prefabs (safe to call more than once).
void RegisterEffectPrefabs();

}  // namespace shooter
