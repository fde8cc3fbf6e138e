#pragma once
// Bursts of short-lived particles (sprites, or round blobs without a sprite) thrown out with a velocity,
// pulled by gravity, shrinking and fading over their lifetime: the hits, dust, explosions and portals.
// A burst plays when the object is switched on (playOnEnable) or on Play; once every particle is gone the
// effect does its stopAction (switching its object off is how pooled effects go back to their pool).
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleEffect : public Cloneable<ParticleEffect, Renderer> {
 public:
  enum class StopAction { None, Disable, Destroy };
  enum class Preset { Hit, Dust, Explosion, Portal };

  struct Settings {
    int count = 16;
    float speedMin = 1, speedMax = 3;     // world units per second
    float lifetimeMin = 0.3f, lifetimeMax = 0.6f;
    float sizeStart = 0.2f, sizeEnd = 0.0f;  // world units
    Color colorStart = Color::White();
    Color colorEnd = Color::White().WithAlpha(0);
    float gravity = 0;                    // world units per second squared, downwards
    float directionDegrees = 90;          // 0 = right, 90 = up
    float spreadDegrees = 360;            // full circle by default
    bool loop = false;                    // emit a new burst whenever the last one ends
  };

  Settings settings;
  Sprite sprite;
  bool playOnEnable = true;
  StopAction stopAction = StopAction::None;

  static Settings PresetSettings(Preset preset);

  void Play();
  void Stop();  // clears the particles at once (no stop action)
  bool IsPlaying() const { return !particles_.empty(); }
  std::size_t ParticleCount() const { return particles_.size(); }

  // Advances the particles by `deltaTime` seconds.
  void Step(float deltaTime);
  void Update() override;
  void OnEnable() override;
  void Render(SDL_Renderer* renderer, const Camera& camera) override;

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age;
    float lifetime;
  };
  float Next();

  std::vector<Particle> particles_;
  unsigned seed_ = 2463534242u;
};

}  // namespace engine
