// Figures for destructible terrain and physics on a real map (Meadow, 3840 x 1792 px at 32 px a metre):
// - one cut with its collider rebuild, by chunk size (median, 99th percentile and worst, in ms);
// - one physics step with 8 characters, 60 projectile sweeps and a map cut 300 times (median, p99, worst).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchMap.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "engine/terrain/TerrainPiece.h"

namespace {

// Read once: every run cuts its own copy.
const benchsupport::MapPixels& Meadow() {
  static const benchsupport::MapPixels pixels = benchsupport::LoadMapPixels();
  return pixels;
}

// Cuts where the fighting is: around the surface, digs of 2.8 m and shots of 2 m.
std::vector<engine::TerrainCut> Cuts(int count, std::uint64_t seed) {
  engine::DeterministicRandom random(seed);
  std::vector<engine::TerrainCut> cuts;
  for (int i = 0; i < count; ++i) {
    float size = random.Range(0, 2) == 0 ? 2.8f : 2.0f;
    cuts.push_back({{random.Range(2.0f, 118.0f), random.Range(8.0f, 30.0f)}, {size, size}});
  }
  return cuts;
}

void Report(benchmark::State& state, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  if (samples.empty()) return;
  auto at = [&](double q) { return samples[static_cast<std::size_t>(q * (samples.size() - 1))] * 1000; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["worst_ms"] = samples.back() * 1000;
}

void CutWithRebuild(benchmark::State& state) {
  const benchsupport::MapPixels& map = Meadow();
  b2World world(b2Vec2(0, -9.81f));
  engine::TerrainPieceSettings settings;
  settings.topLeft = {0, map.height / 32.0f};
  settings.chunkSize = static_cast<int>(state.range(0));
  engine::TerrainPiece piece(world, map.width, map.height, map.rgba, settings);
  auto cuts = Cuts(4000, 42);
  std::vector<double> samples;
  std::size_t next = 0;
  engine::Clock& clock = engine::SystemClock::Shared();
  for (auto _ : state) {
    double start = clock.Now();
    piece.Cut(cuts[next++ % cuts.size()]);
    samples.push_back(clock.Now() - start);
    // As in play, the world steps between frames of cuts.
    world.Step(0.02f, 8, 3);
  }
  state.counters["fixtures"] = static_cast<double>(piece.FixtureCount());
  Report(state, std::move(samples));
}
BENCHMARK(CutWithRebuild)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Iterations(1000)->Unit(benchmark::kMillisecond);

void StepWithCharactersAndProjectiles(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Application app(benchsupport::FastWindowless());
  engine::PhysicsWorld physics(&app);

  auto& terrain = benchsupport::AddGround(Meadow());
  app.Step();
  for (const auto& cut : Cuts(300, 7)) terrain.QueueCut(cut);
  app.Step();

  std::vector<engine::Rigidbody2D*> characters;
  for (int i = 0; i < 8; ++i) {
    engine::GameObject& hero = engine::GameObject::Create("Hero");
    hero.tag = "Player";
    hero.transform().SetPosition({8.0f + i * 14.0f, 40, 0});
    auto& body = hero.AddComponent<engine::Rigidbody2D>();
    body.SetConstraints(engine::FreezeRotation);
    hero.AddComponent<engine::CapsuleCollider2D>().size = {0.7f, 1.5f};
    characters.push_back(&body);
  }
  for (int i = 0; i < 100; ++i) app.Step();  // let them land

  engine::DeterministicRandom random(5);
  std::vector<double> samples;
  engine::Clock& clock = engine::SystemClock::Shared();
  long step = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < characters.size(); ++i) {
      float run = ((step / 50 + static_cast<long>(i)) % 2 == 0) ? 5.0f : -5.0f;
      characters[i]->SetVelocity({run, characters[i]->velocity().y});
    }
    double start = clock.Now();
    physics.Step(0.02f);
    // 60 projectiles, each sweeping one step of flight at 36 m/s.
    std::size_t hits = 0;
    for (int p = 0; p < 60; ++p) {
      engine::Vec2 from{random.Range(2.0f, 118.0f), random.Range(10.0f, 45.0f)};
      engine::Vec2 direction{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
      hits += engine::Physics2D::CircleCastAll(from, 0.1f, direction, 36 * 0.02f).size();
    }
    samples.push_back(clock.Now() - start);
    benchmark::DoNotOptimize(hits);
    ++step;
  }
  Report(state, std::move(samples));
}
BENCHMARK(StepWithCharactersAndProjectiles)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
