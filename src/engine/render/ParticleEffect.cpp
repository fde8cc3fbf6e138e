/*
 * Simulates bursts in world space and draws them through the camera. Play fills the particle list,
 * Step moves and ages it each Update, and Render derives size and colour from each particle's age
 * without changing anything. An emptied list is what triggers a loop or the stop action, and that
 * decision is made in Step alone.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Draw.h"

namespace engine {

// Fields a preset does not set keep the defaults of Settings; Hit, for example, still shrinks to
// size 0 and has no gravity.
ParticleEffect::Settings ParticleEffect::PresetSettings(Preset preset) {
  Settings s;
  switch (preset) {
    case Preset::Hit:
      s.count = 12; s.speedMin = 2; s.speedMax = 5; s.lifetimeMin = 0.15f; s.lifetimeMax = 0.35f;
      s.sizeStart = 0.15f; s.colorStart = Color::FromBytes(255, 230, 120); s.colorEnd = Color::FromBytes(255, 80, 40, 0);
      break;
    case Preset::Dust:
      s.count = 10; s.speedMin = 0.5f; s.speedMax = 1.5f; s.lifetimeMin = 0.4f; s.lifetimeMax = 0.8f;
      s.sizeStart = 0.25f; s.sizeEnd = 0.4f; s.directionDegrees = 90; s.spreadDegrees = 120;
      s.colorStart = Color::FromBytes(190, 170, 140, 200); s.colorEnd = Color::FromBytes(190, 170, 140, 0);
      break;
    case Preset::Explosion:
      s.count = 40; s.speedMin = 3; s.speedMax = 8; s.lifetimeMin = 0.3f; s.lifetimeMax = 0.9f;
      s.sizeStart = 0.6f; s.sizeEnd = 0.15f; s.gravity = 4;
      s.colorStart = Color::FromBytes(255, 220, 80); s.colorEnd = Color::FromBytes(255, 70, 20, 0);
      break;
    case Preset::Portal:
      s.count = 24; s.speedMin = 0.5f; s.speedMax = 1.5f; s.lifetimeMin = 0.6f; s.lifetimeMax = 1.2f;
      s.sizeStart = 0.2f; s.sizeEnd = 0.05f; s.loop = true;
      s.colorStart = Color::FromBytes(140, 90, 255); s.colorEnd = Color::FromBytes(60, 200, 255, 0);
      break;
  }
  return s;
}

// A xorshift generator giving values from 0 up to but not including 1. Dropping the low 8 bits
// leaves 24, which a float holds exactly, so the division never rounds up to 1. The state must not
// be 0, as it would then stay 0. The starting seed is a constant, so runs are repeatable.
float ParticleEffect::Next() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

// Replaces any burst still in flight. The origin is read once here, so particles do not follow the
// object if it moves later. A count of 0 or less leaves the list empty.
void ParticleEffect::Play() {
  Vec2 origin = transform().position().xy();
  particles_.clear();
  particles_.reserve(static_cast<std::size_t>(std::max(0, settings.count)));
  for (int i = 0; i < settings.count; ++i) {
    // The spread is centred on the direction: 90 with a spread of 120 gives angles from 30 up to
    // 150 degrees.
    float degrees = settings.directionDegrees + (Next() - 0.5f) * settings.spreadDegrees;
    float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    float speed = settings.speedMin + (settings.speedMax - settings.speedMin) * Next();
    float lifetime = settings.lifetimeMin + (settings.lifetimeMax - settings.lifetimeMin) * Next();
    // The minimum lifetime keeps the division by lifetime in Render away from zero.
    particles_.push_back({origin, {std::cos(radians) * speed, std::sin(radians) * speed}, 0, std::max(0.01f, lifetime)});
  }
}

void ParticleEffect::Stop() { particles_.clear(); }

void ParticleEffect::Step(float deltaTime) {
  // An effect with nothing in flight stops here, so the stop action runs once per burst and not on
  // every later frame.
  if (particles_.empty()) return;
  for (auto& p : particles_) {
    // World y points up, so gravity lowers it. Velocity changes before position, so this frame's
    // pull already affects the move.
    p.velocity.y -= settings.gravity * deltaTime;
    p.position += p.velocity * deltaTime;
    p.age += deltaTime;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!particles_.empty()) return;
  // Looping comes before the stop action, so a looping effect does not reach it.
  if (settings.loop) {
    Play();
    return;
  }
  switch (stopAction) {
    case StopAction::None: break;
    case StopAction::Disable: gameObject().SetActive(false); break;
    case StopAction::Destroy: GameObject::Destroy(gameObject()); break;
  }
}

void ParticleEffect::Update() { Step(Time::deltaTime()); }

// The burst starts from the object's current position, so a reused object should be placed before
// it is switched on.
void ParticleEffect::OnEnable() {
  Renderer::OnEnable();
  if (playOnEnable) Play();
}

void ParticleEffect::Render(SDL_Renderer* renderer, const Camera& camera) {
  float ppu = camera.PixelsPerUnit();
  for (const auto& p : particles_) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = Lerp(settings.sizeStart, settings.sizeEnd, t) * ppu;
    Color color = Lerp(settings.colorStart, settings.colorEnd, t);
    // Specks of half a pixel or less and fully faded particles are skipped, yet they keep ageing
    // in Step and still delay the end of the burst.
    if (size <= 0.5f || color.a <= 0) continue;
    Vec2 screen = camera.WorldToScreen(p.position);
    if (sprite.valid()) {
      // The size is a full width, so half of it is subtracted to centre the sprite on the
      // particle.
      SDL_FRect dest{screen.x - size / 2, screen.y - size / 2, size, size};
      Draw::SpriteRect(renderer, sprite, dest, 0, {size / 2, size / 2}, false, false, color);
    } else {
      Draw::FillCircle(renderer, screen, size / 2, color, 12);
    }
  }
}

}  // namespace engine
