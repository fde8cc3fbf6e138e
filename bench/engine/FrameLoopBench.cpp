// The frame loop's own cost: one frame of 1,000 objects with three small components each, in fast mode
// without a window (so no drawing), compared with an empty world.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace {

struct Mover : engine::Component {
  float speed = 1;
  void Update() override { transform().localPosition.x += speed * engine::Time::deltaTime(); }
};
struct Spinner : engine::Component {
  void FixedUpdate() override { transform().localRotation += 1; }
};
struct Follower : engine::Component {
  void LateUpdate() override { transform().localPosition.y = transform().localPosition.x * 0.5f; }
};

void FrameLoop(benchmark::State& state) {
  engine::Log::SetConsoleOutput(false);
  engine::ApplicationConfig config;
  config.fast = true;
  config.createWindow = false;
  engine::Application app(config);
  for (long i = 0; i < state.range(0); ++i) {
    engine::GameObject& object = engine::GameObject::Create("object");
    object.AddComponent<Mover>();
    object.AddComponent<Spinner>();
    object.AddComponent<Follower>();
  }
  app.Step();
  for (auto _ : state) app.Step();
  state.counters["objects"] = static_cast<double>(state.range(0));
  state.counters["components"] = static_cast<double>(3 * state.range(0));
}

}  // namespace

BENCHMARK(FrameLoop)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
