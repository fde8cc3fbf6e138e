// Figures for the frame in which 20 grenades of radius 3 go off at once on a real map (Meadow, 3840 x 1792
// px at 32 px a metre): each blast's square cut of 9 x 9 metres with its collider rebuild, its search for
// what it reaches, its effect and its removal, all in that one frame (median and worst over the rounds,
// in ms), the cuts' and rebuilds' part of it, and the frame after it, whose physics step is the first over
// the rebuilt ground. The holes do not
// overlap: 9-metre squares fit 13 to a row across the 120-metre map, so the 20 lie in two rows of ten,
// 12 metres apart, one on the ground's surface and one 10 metres under it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BenchMap.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/arena/ArenaMatch.h"
#include "match/arena/ArenaPrefabs.h"
#include "match/arena/Grenade.h"
#include "match/weapons/CombatHooks.h"
#include "shooter/Effects.h"

namespace {

constexpr int Grenades = 20;
using benchsupport::PixelsPerMetre;

// The match as the grenades see it: cuts go straight to the terrain (as the buffered cut call does on
// the client that sends it), damage is counted, effects come from the template's pool.
class BenchMatch : public engine::Component, public bb::ArenaMatch, public bb::CombatHooks {
 public:
  bb::MatchContext* Context() const override { return nullptr; }
  bool IsGameOver() const override { return false; }
  engine::GameObject* SpawnPowerUp(engine::Vec3) override { return nullptr; }
  bb::CombatHooks* Combat() override { return this; }
  shooter::EffectPool* Effects() override { return &shooter::EffectsManager::Instance(); }
  bb::ArenaObjects& Arena() override { return arena; }

  // The cut and its rebuild at once, timed apart (the grenade would apply it right after anyway).
  void CutTerrain(engine::Vec2 center, engine::Vec2 size, bb::CutShape shape) override {
    const double start = engine::SystemClock::Shared().Now();
    engine::DestructibleTerrain::CutAll(
        center, size, shape == bb::CutShape::Square ? engine::TerrainStamp::Square() : engine::TerrainStamp::Round());
    engine::DestructibleTerrain::ApplyAllQueuedCuts();
    cutSeconds += engine::SystemClock::Shared().Now() - start;
    ++cuts;
  }
  void DamageCharacter(engine::GameObject&, int, int, int, bb::DamageSource) override { ++hits; }
  void DamageCrate(engine::GameObject&, int, int) override { ++hits; }
  void DamageDummy(engine::GameObject&, int, int) override { ++hits; }

  bb::ArenaObjects arena;
  long cuts = 0, hits = 0;
  double cutSeconds = 0;
};

// The highest solid point of the terrain at x, in metres (the map's bottom when the column is empty).
float SurfaceAt(const engine::DestructibleTerrain& terrain, float x, float top) {
  for (float y = top; y > 0; y -= 1 / PixelsPerMetre) {
    if (terrain.IsSolidAt({x, y})) return y;
  }
  return 0;
}

void Report(benchmark::State& state, std::vector<double> samples, const char* prefix) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  std::string p(prefix);
  state.counters[p + "median_ms"] = samples[samples.size() / 2] * 1000;
  state.counters[p + "worst_ms"] = samples.back() * 1000;
}

void TwentyGrenadesAtOnce(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Application app(benchsupport::FastWindowless());
  engine::PhysicsWorld physics(&app);
  shooter::RegisterEffectPrefabs();
  bb::RegisterArenaPrefabs();
  auto& match = engine::GameObject::Create("Match").AddComponent<BenchMatch>();
  const benchsupport::MapPixels map = benchsupport::LoadMapPixels();
  const float top = static_cast<float>(map.height) / PixelsPerMetre;

  engine::Clock& clock = engine::SystemClock::Shared();
  std::vector<double> blastFrames, nextSteps, cutParts;
  bool allInOneFrame = true;
  int round = 0;
  for (auto _ : state) {
    auto& terrain = benchsupport::AddGround(map);
    app.Step();
    for (int i = 0; i < 8; ++i) {
      engine::GameObject& hero = engine::GameObject::Create("Hero");
      hero.tag = bb::combat_tags::Player;
      const float x = 10.0f + i * 14.0f;
      hero.transform().SetPosition({x, SurfaceAt(terrain, x, top) + 1, 0});
      hero.AddComponent<engine::Rigidbody2D>().SetConstraints(engine::FreezeRotation);
      hero.AddComponent<engine::CapsuleCollider2D>().size = {0.7f, 1.5f};
    }
    std::vector<engine::Ref<bb::Grenade>> grenades;
    for (int i = 0; i < Grenades; ++i) {
      const float x = 6.0f + 12.0f * static_cast<float>(i % 10);
      const float y = SurfaceAt(terrain, x, top) + 0.25f - (i < 10 ? 0.0f : 10.0f);
      engine::GameObject* grenade = engine::Prefabs::Instantiate(bb::arena_prefabs::Grenade, {x, y, 0});
      auto* fuse = grenade->GetComponent<bb::Grenade>();
      fuse->delay = 0.1f;  // all made in one frame: all go off in one
      grenades.emplace_back(fuse);
    }

    // Frame by frame until they have gone off; the last frame timed is the one of the blasts.
    auto exploded = [&] {
      return std::count_if(grenades.begin(), grenades.end(), [](const auto& g) { return !g || g->Exploded(); });
    };
    double blast = 0;
    match.cutSeconds = 0;
    for (int frame = 0; frame < 120 && exploded() == 0; ++frame) {
      const double start = clock.Now();
      app.Step();
      blast = clock.Now() - start;
    }
    if (exploded() != Grenades) allInOneFrame = false;
    const double start = clock.Now();
    app.Step();
    const double next = clock.Now() - start;
    if (round++ > 0) {  // the first round fills the effect pool and is not counted
      blastFrames.push_back(blast);
      cutParts.push_back(match.cutSeconds);
      nextSteps.push_back(next);
    }

    for (auto* hero : engine::GameObject::FindObjectsOfType<engine::CapsuleCollider2D>())
      engine::GameObject::Destroy(hero->gameObject());
    engine::GameObject::Destroy(terrain.gameObject());
    app.Step();
  }
  state.counters["blasts_in_one_frame"] = allInOneFrame ? 1 : 0;
  state.counters["cuts_per_round"] = static_cast<double>(match.cuts) / round;
  state.counters["hits_per_round"] = static_cast<double>(match.hits) / round;
  Report(state, std::move(blastFrames), "blast_frame_");
  Report(state, std::move(nextSteps), "next_frame_");
  Report(state, std::move(cutParts), "cuts_and_rebuilds_");
}
BENCHMARK(TwentyGrenadesAtOnce)->Iterations(11)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
