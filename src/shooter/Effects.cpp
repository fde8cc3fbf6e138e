/*
 * Builds the short-lived visual effects and serves them from object pools. RegisterEffectPrefabs
 * has to run before the template's effects are spawned, because EffectsManager::Spawn instantiates
 * a registered prefab when a name has no pool yet. That first instance becomes the pool's
 * switched-off template, and later spawns of the name go straight to the pool. An effect ends by
 * switching its own object off, through a timer, its age or the particles' stop action, so callers
 * need not return it themselves.
 */
#include "shooter/Effects.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "services/pools/PoolManager.h"

namespace shooter {
namespace {

constexpr int EffectSortingLayer = 5;

// A sheet played once and then handed back; a burst of particles stands in for a sheet the art does not have.
void BuildAnimatedEffect(engine::GameObject& object, const std::string& sheetName, engine::ParticleEffect::Preset preset,
                         engine::Color tint) {
  engine::AnimationClip clip = engine::SpriteSheets::NamedClip(sheetName, "Play");
  // A clip without frames means the art has no such sheet, and the particle branch below takes
  // over.
  if (clip.FrameCount() > 0) {
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.sortingLayer = EffectSortingLayer;
    sprite.SetSprite(clip.sheet);
    sprite.color = tint;
    auto& animator = object.AddComponent<engine::Animator>();
    clip.loop = false;
    // Read the length before the clip is moved into the animator; afterwards the local clip can no
    // longer be relied on.
    float length = clip.Length();
    animator.AddState(std::move(clip));
    // The object lives as long as its clip: 0.4 seconds of frames gives a 0.4 second lifetime. The
    // floor of 0.05 covers clips whose length is zero or tiny.
    object.AddComponent<PooledLifetime>().seconds = std::max(0.05f, length);
    return;
  }
  auto& particles = object.AddComponent<engine::ParticleEffect>();
  particles.sortingLayer = EffectSortingLayer;
  particles.settings = engine::ParticleEffect::PresetSettings(preset);
  particles.settings.colorStart = tint;
  particles.stopAction = engine::ParticleEffect::StopAction::Disable;
}

}  // namespace

// Counts down from the value OnEnable put in left_, so a pooled copy gets its full time again at
// each use.
void PooledLifetime::Update() {
  left_ -= engine::Time::deltaTime();
  if (left_ <= 0) gameObject().SetActive(false);
}

// A popup comes back from the pool with the age it ended on. Without the reset it would switch
// itself off again in its first Update.
void DamagePopup::OnEnable() {
  engine::Renderer::OnEnable();
  age_ = 0;
}

void DamagePopup::Update() {
  float dt = engine::Time::deltaTime();
  age_ += dt;
  transform().localPosition.y += riseSpeed * dt;
  if (age_ >= seconds) gameObject().SetActive(false);
}

void DamagePopup::Render(SDL_Renderer* renderer, const engine::Camera& camera) {
  engine::Vec2 screen = camera.WorldToScreen(transform().position().xy());
  engine::TextStyle style;
  style.size = pixelSize;
  style.bold = true;
  style.align = engine::TextAlign::Center;
  style.verticalAlign = engine::TextVerticalAlign::Middle;
  style.outline = 2;
  style.color = color;
  // Opaque for the first half of its life, then fading linearly to nothing. With seconds at 0.8,
  // age 0.4 gives 1, age 0.6 gives 1 - 0.2 / 0.4 = 0.5, and age 0.8 gives 0. The check on seconds
  // avoids a division by zero.
  float fade = seconds > 0 ? std::clamp(1.0f - (age_ - seconds * 0.5f) / (seconds * 0.5f), 0.0f, 1.0f) : 1.0f;
  // A 200 by 60 box centred on the projected point; the centred text style then puts the number
  // right on it.
  SDL_FRect box{screen.x - 100, screen.y - 30, 200, 60};
  engine::TextRenderer::Draw(renderer, std::to_string(value), box, style, fade);
}

EffectsManager& EffectsManager::Instance() {
  if (auto* found = engine::GameObject::FindObjectOfType<EffectsManager>()) return *found;
  return engine::GameObject::Create("EffectPool").AddComponent<EffectsManager>();
}

// Shares the pool manager that already exists, and adds one to this object only when there is
// none.
bb::PoolManager& EffectsManager::Pools() {
  if (bb::PoolManager* pools = bb::PoolManager::Instance()) return *pools;
  return gameObject().AddComponent<bb::PoolManager>();
}

// Returns null, after logging, when the name has neither a pool nor a prefab. The position and
// rotation are captured by value in the callback that places the copy.
engine::GameObject* EffectsManager::Spawn(const std::string& name, engine::Vec3 position, float rotation) {
  bb::PoolManager& pools = Pools();
  if (!pools.PoolExists(name)) {
    // The prefab built once, switched off, is the template the pool copies.
    engine::GameObject* source = engine::Prefabs::Instantiate(name);
    if (!source) {
      engine::Log::Error("Effects", "no effect named '{}'", name);
      return nullptr;
    }
    source->SetActive(false);
    pools.CreatePoolFromObjectIfNotExists(source, name, preAllocate, true);
  }
  return pools.Spawn(name, [position, rotation](engine::GameObject& object) {
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
  });
}

engine::GameObject* EffectsManager::SpawnDamagePopup(engine::Vec3 position, int value) {
  engine::GameObject* object = Spawn("DamagePopup", position);
  if (!object) return nullptr;
  // Render builds its text from the value on each draw, so setting it after the spawn is enough to
  // replace the number left from an earlier use.
  if (auto* popup = object->GetComponent<DamagePopup>()) popup->SetValue(value);
  return object;
}

void EffectsManager::Return(engine::GameObject& object) { Pools().Despawn(object); }

// A name that was never spawned has no pool and counts as 0.
std::size_t EffectsManager::CreatedCount(const std::string& name) {
  bb::Pool* pool = Pools().GetPool(name);
  return pool ? static_cast<std::size_t>(pool->allocatedCount()) : 0;
}

void RegisterEffectPrefabs() {
  using Preset = engine::ParticleEffect::Preset;
  engine::Prefabs::Register("DamagePopup", [](engine::GameObject& object) {
    object.AddComponent<DamagePopup>().sortingLayer = EffectSortingLayer + 1;
  });
  // The inner lambda keeps the bare sheet pointer, not a copy of the text, so the names passed
  // here must outlive the registration; string literals do.
  auto animated = [](const char* name, const char* sheet, Preset preset, engine::Color tint) {
    engine::Prefabs::Register(name, [sheet, preset, tint](engine::GameObject& object) {
      BuildAnimatedEffect(object, sheet, preset, tint);
    });
  };
  animated("LandDust", "LandDust", Preset::Dust, engine::Color::White());
  animated("DigDust", "DustPuff", Preset::Dust, engine::Color::White());
  animated("BodyHit", "BodyHit", Preset::Hit, engine::Color::White());
  animated("HitSpark", "HitSpark", Preset::Hit, engine::Color::White());
  animated("Explosion", "Explosion", Preset::Explosion, engine::Color::White());
  animated("PortalEnter", "PortalBurst", Preset::Portal, engine::Color::White());
  animated("PortalExit", "PortalBurst", Preset::Portal, engine::Color::FromBytes(200, 255, 230));
  animated("MuzzleFlash", "MuzzleFlash", Preset::Hit, engine::Color::White());
  animated("ObstacleHit", "HitSpark", Preset::Hit, engine::Color::FromBytes(230, 200, 160));
  animated("ShieldHit", "HitSpark", Preset::Hit, engine::Color::FromBytes(120, 190, 255));
  animated("AcidBurn", "DustPuff", Preset::Dust, engine::Color::FromBytes(150, 255, 90));
}

}  // namespace shooter
