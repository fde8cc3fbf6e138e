// Figures for projectiles in flight on a real map (Meadow, 3840 x 1792 px at 32 px a metre, cut 300 times):
// one physics step followed by one step of flight of 60 projectiles, each sweeping its path and acting on
// its hits (median, 99th percentile and worst, in ms), and the projectiles' part of it alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BenchMap.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/weapons/CombatHooks.h"
#include "match/weapons/Projectile.h"

namespace {

// Counts what the owner's shots would send, without sending it: the cuts' own cost is the terrain bench's.
class CountingHooks : public bb::CombatHooks {
 public:
  void CutTerrain(engine::Vec2, engine::Vec2, bb::CutShape) override { ++cuts; }
  void DamageCharacter(engine::GameObject&, int, int, int, bb::DamageSource) override { ++hits; }
  void DamageCrate(engine::GameObject&, int, int) override { ++hits; }
  void DamageDummy(engine::GameObject&, int, int) override { ++hits; }
  long cuts = 0, hits = 0;
};

void Report(benchmark::State& state, std::vector<double> samples, const char* prefix) {
  std::sort(samples.begin(), samples.end());
  if (samples.empty()) return;
  auto at = [&](double q) { return samples[static_cast<std::size_t>(q * (samples.size() - 1))] * 1000; };
  std::string p(prefix);
  state.counters[p + "median_ms"] = at(0.5);
  state.counters[p + "p99_ms"] = at(0.99);
  state.counters[p + "worst_ms"] = samples.back() * 1000;
}

void StepWith60Projectiles(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Application app(benchsupport::FastWindowless());
  engine::PhysicsWorld physics(&app);

  auto& terrain = benchsupport::AddGround(benchsupport::LoadMapPixels());
  app.Step();
  engine::DeterministicRandom random(11);
  for (int i = 0; i < 300; ++i) {
    float size = random.Range(0, 2) == 0 ? 2.8f : 2.0f;
    terrain.QueueCut({{random.Range(2.0f, 118.0f), random.Range(8.0f, 30.0f)}, {size, size}});
  }
  app.Step();

  for (int i = 0; i < 8; ++i) {
    engine::GameObject& hero = engine::GameObject::Create("Hero");
    hero.tag = bb::combat_tags::Player;
    hero.transform().SetPosition({8.0f + i * 14.0f, 40, 0});
    auto& body = hero.AddComponent<engine::Rigidbody2D>();
    body.SetConstraints(engine::FreezeRotation);
    hero.AddComponent<engine::CapsuleCollider2D>().size = {0.7f, 1.5f};
  }
  for (int i = 0; i < 100; ++i) app.Step();  // let them land

  CountingHooks hooks;
  bb::ProjectileWorld world;
  world.hooks = &hooks;
  world.hasBounds = true;
  world.boundOffset = {60, 28};
  world.bounds = {60, 28};
  std::vector<bb::Projectile*> projectiles;
  auto launch = [&](bb::Projectile& p) {
    p.transform().SetPosition({random.Range(2.0f, 118.0f), random.Range(10.0f, 45.0f), 0});
    p.transform().SetRotation(random.Range(0.0f, 360.0f));
    bb::ProjectileLaunch l;
    l.speed = 36;
    l.maxDistance = 16;
    l.damage = 20;
    l.owner.mine = true;
    p.Reset(l, world);
  };
  for (int i = 0; i < 60; ++i) {
    engine::GameObject& object = engine::GameObject::Create("Bullet");
    auto& p = object.AddComponent<bb::Projectile>();
    p.SetEnabled(false);  // stepped here, not by the frame loop
    launch(p);
    projectiles.push_back(&p);
  }

  std::vector<double> steps, flights;
  engine::Clock& clock = engine::SystemClock::Shared();
  for (auto _ : state) {
    double start = clock.Now();
    physics.Step(0.02f);
    double flown = clock.Now();
    for (bb::Projectile* p : projectiles) p->Step(0.02f);
    double end = clock.Now();
    steps.push_back(end - start);
    flights.push_back(end - flown);
    for (bb::Projectile* p : projectiles) {
      if (p->Ended()) launch(*p);  // always 60 in flight
    }
  }
  state.counters["hits"] = static_cast<double>(hooks.hits);
  state.counters["cuts"] = static_cast<double>(hooks.cuts);
  Report(state, std::move(steps), "step_");
  Report(state, std::move(flights), "flight_");
}
BENCHMARK(StepWith60Projectiles)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
