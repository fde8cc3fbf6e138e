// The jump pack's flame: a looping jet of sparks pointing down, hidden until the pack fires.
#include "engine/core/Prefabs.h"
#include "engine/render/ParticleEffect.h"
#include "sandbox/SandboxPrefabs.h"

namespace shooter {

// Registers a builder that adds and tunes the particle effect on the object it is handed.
void RegisterJetpackFlamePrefab() {
  engine::Prefabs::Register(SandboxPrefabNames::JetpackFlame, [](engine::GameObject& flame) {
    auto& particles = flame.AddComponent<engine::ParticleEffect>();
    particles.sortingLayer = 2;
    particles.settings.count = 10;
    particles.settings.loop = true;
    particles.settings.directionDegrees = 270;
    particles.settings.spreadDegrees = 35;
    particles.settings.speedMin = 3;
    particles.settings.speedMax = 5;
    // With speeds of 3 to 5, these lifetimes let a spark travel between 0.36 and 1.25 units, which
    // keeps the jet short.
    particles.settings.lifetimeMin = 0.12f;
    particles.settings.lifetimeMax = 0.25f;
    particles.settings.sizeStart = 0.34f;
    particles.settings.sizeEnd = 0.05f;
    particles.settings.colorStart = engine::Color::FromBytes(255, 210, 90);
    // Alpha 0 at the end makes each spark fade out while it shrinks.
    particles.settings.colorEnd = engine::Color::FromBytes(230, 70, 30, 0);
    flame.SetActive(false);
  });
}

}  // namespace shooter
