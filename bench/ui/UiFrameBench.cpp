// CPU time of one frame of the UI gallery topped up to 500 UI elements and 200 world sprites, drawn by the
// software renderer of a headless window (what the screen tests use; a GPU renderer only draws faster).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "services/gallery/UiGallery.h"

namespace {

using namespace engine;

constexpr int UiElements = 500;
constexpr int Sprites = 200;

// Adds only what is lacking, so it must run after the gallery is built. Both targets are floors: a
// scene already above them is left as it is.
void TopUp(Application& app) {
  int ui = static_cast<int>(UiSystem::Collect().size());
  GameObject& canvas = UiFactory::Canvas("BenchCanvas", -1);
  for (int i = 0; ui < UiElements; ++i) {
    // Cells fill rows of 30. Cell 31 is column 1 of row 1, at (-838, -460).
    Vec2 at{-900.0f + static_cast<float>(i % 30) * 62, -500.0f + static_cast<float>(i / 30) * 40};
    if (i % 2 == 0) {
      UiFactory::Image("Cell", canvas, at, {56, 32}, Color::FromBytes(40, 50, 80, 120));
    } else {
      // Each label has its own number, so no two of these texts are the same string.
      UiFactory::Text("Cell", canvas, at, {56, 32}, std::to_string(i), 20);
    }
    ++ui;
  }
  auto run = SpriteSheets::Clip(app.renderer(), "Mottlewhisk_Run", "Run");
  // Starting at the existing count leaves the first grid places empty. Sprite 45 goes to column 5
  // of row 2, at (-4, -2.4).
  for (int s = static_cast<int>(Renderer::Count()); s < Sprites; ++s) {
    GameObject& sprite = GameObject::Create("Runner");
    sprite.transform().localPosition = {-8.0f + static_cast<float>(s % 20) * 0.8f, -4.0f + static_cast<float>(s / 20) * 0.8f, 2};
    sprite.transform().localScale = {0.4f, 0.4f, 1};
    sprite.AddComponent<SpriteRenderer>();
    sprite.AddComponent<Animator>().AddState(run);
  }
}

void BM_UiGalleryFrame(benchmark::State& state) {
  // The final 0 keeps a driver already set in the environment. SDL reads these when it starts, so
  // they come before the Application.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetConsoleOutput(false);
  ApplicationConfig config;
  config.headless = true;
  config.fast = true;
  config.width = 1280;
  config.height = 720;
  Application app(config);
  Graphics::Install(app, {false, true, true});
  bb::BuildUiGallery();
  TopUp(app);
  for (int i = 0; i < 30; ++i) app.Step();  // warm the texture and text caches
  for (auto _ : state) app.Step();
  // Counted again from the live scene, so the report shows the real load and not the targets.
  state.counters["ui_elements"] = static_cast<double>(UiSystem::Collect().size());
  state.counters["sprites"] = static_cast<double>(Renderer::Count());
  Graphics::Uninstall(app);
}
BENCHMARK(BM_UiGalleryFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
