// Figures for the bot brains of a full room on a real map (Meadow, 3840 x 1792 px at 32 px a metre): eight
// bots, each deciding once through the scene's senses (its tagged-object scans and a terrain ray), among
// pickups, crates, a grenade and a few hundred other scene objects. Per fixed step for all eight (median,
// 99th percentile and worst, in microseconds); the physics step itself is not counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchMap.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/bots/HollinAIController.h"
#include "match/bots/SceneBotSenses.h"
#include "match/weapons/CombatHooks.h"

namespace {

void EightBotsDecide(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::Application app(benchsupport::FastWindowless());
  engine::PhysicsWorld physics(&app);
  auto text = engine::Resources::LoadText("ProtoData");
  if (!text) {
    state.SkipWithError("no ProtoData");
    return;
  }
  auto data = bb::ProtoDataLoader::ReadDocument(*text);

  benchsupport::AddGround(benchsupport::LoadMapPixels());
  app.Step();

  std::vector<bb::HollinAIController*> bots;
  for (int i = 0; i < 8; ++i) {
    engine::GameObject& hero = engine::GameObject::Create("Bot" + std::to_string(i));
    hero.tag = bb::combat_tags::Player;
    hero.transform().SetPosition({8.0f + i * 14.0f, 40, 0});
    hero.AddComponent<engine::Rigidbody2D>().SetConstraints(engine::FreezeRotation);
    hero.AddComponent<engine::CapsuleCollider2D>().size = {0.7f, 1.5f};
    auto& senses = hero.AddComponent<bb::SceneBotSenses>();
    senses.body.name = hero.name;
    senses.body.jetpackFuelFraction = 1;
    auto& bot = hero.AddComponent<bb::HollinAIController>();
    bot.data = data;
    bot.InitializeBot(8 + i, 4 + i % 4, 5);
    bot.SetEnabled(false);  // stepped here, not by a character
    bots.push_back(&bot);
  }
  auto item = [](const char* tag, engine::Vec2 at) {
    engine::GameObject& object = engine::GameObject::Create(tag);
    object.tag = tag;
    object.transform().SetPosition(at);
    object.AddComponent<engine::CircleCollider2D>().isTrigger = true;
  };
  for (int i = 0; i < 6; ++i) item(bb::combat_tags::Pickup, {12.0f + i * 18.0f, 30});
  for (int i = 0; i < 4; ++i) item(bb::combat_tags::Crate, {20.0f + i * 25.0f, 28});
  item("Grenade", {50, 30});
  for (int i = 0; i < 300; ++i) engine::GameObject::Create("Effect");
  for (int i = 0; i < 150; ++i) app.Step();  // let them land and the match start delay pass

  std::vector<double> samples;
  engine::Clock& clock = engine::SystemClock::Shared();
  long shots = 0, walking = 0;
  for (auto _ : state) {
    const double start = clock.Now();
    for (bb::HollinAIController* bot : bots) {
      const shooter::CharacterInput in = bot->Step(0.02f);
      shots += in.shootPressed;
      walking += in.walk != 0;
      if (in.shootPressed) bot->AckShooting();
    }
    samples.push_back(clock.Now() - start);
  }
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) { return samples[static_cast<std::size_t>(q * (samples.size() - 1))] * 1e6; };
  state.counters["eight_bots_median_us"] = at(0.5);
  state.counters["eight_bots_p99_us"] = at(0.99);
  state.counters["eight_bots_worst_us"] = samples.back() * 1e6;
  state.counters["shots"] = static_cast<double>(shots);
  state.counters["walking_decisions"] = static_cast<double>(walking);
}
BENCHMARK(EightBotsDecide)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
