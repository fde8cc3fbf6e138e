// Which frames of an invisible window are drawn: with skipUnseenFrames only the one a screenshot saves;
// the drawing hooks still run every frame, with no renderer on the skipped ones.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"

namespace {

// Notes per frame whether each drawing hook got a renderer, and paints the whole frame magenta when it did.
class DrawRecorder final : public engine::EngineSystem {
 public:
  struct Frame {
    bool world = false;
    bool ui = false;
    bool overlay = false;
    int uiCalls = 0;
  };
  void OnFrameBegin() override { frames.emplace_back(); }
  void OnDrawWorld(SDL_Renderer* renderer) override {
    frames.back().world = renderer != nullptr;
    if (!renderer) return;
    SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
    SDL_RenderClear(renderer);
  }
  void OnDrawUi(SDL_Renderer* renderer) override {
    frames.back().ui = renderer != nullptr;
    ++frames.back().uiCalls;
  }
  void OnDrawOverlay(SDL_Renderer* renderer) override { frames.back().overlay = renderer != nullptr; }
  std::vector<Frame> frames;
};

// Asks the application to quit from Update of the given frame.
class QuitOnFrame final : public engine::Cloneable<QuitOnFrame> {
 public:
  explicit QuitOnFrame(long frame) : frame_(frame) {}
  void Update() override {
    if (engine::Time::frameCount() == frame_) engine::Application::Current().Quit();
  }

 private:
  long frame_;
};

struct Case {
  const char* name;
  bool skipUnseenFrames;
  bool screenshot;
  long frames;       // the frame limit (0: none)
  long quitOnFrame;  // 0: never asked to quit
  std::vector<bool> expectDrawn;
};

}  // namespace

TEST(FrameDrawing, OnlyFramesSomebodySeesAreDrawnAndEveryFrameStillRunsTheDrawingHooks) {
  const std::vector<Case> cases = {
      {"skipping, no screenshot", true, false, 4, 0, {false, false, false, false}},
      {"skipping, screenshot of the last frame", true, true, 4, 0, {false, false, false, true}},
      {"skipping, screenshot when asked to quit", true, true, 0, 3, {false, false, true}},
      {"drawing every frame", false, false, 4, 0, {true, true, true, true}},
      {"drawing every frame with a screenshot", false, true, 3, 0, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir("bb-frame-drawing");
    const std::filesystem::path png = dir.Path() / "last.png";
    DrawRecorder recorder;
    {
      engine::ApplicationConfig config;
      config.fast = true;
      config.headless = true;
      config.width = 64;
      config.height = 36;
      config.frames = c.frames;
      config.skipUnseenFrames = c.skipUnseenFrames;
      if (c.screenshot) config.screenshotPath = png.string();
      engine::Application app(config);
      app.AddSystem(&recorder);
      if (c.quitOnFrame > 0) engine::GameObject::Create("Quitter").AddComponent<QuitOnFrame>(c.quitOnFrame);
      app.Run();
      app.RemoveSystem(&recorder);
      long drawn = 0;
      for (bool d : c.expectDrawn) drawn += d ? 1 : 0;
      EXPECT_EQ(app.framesDrawn(), drawn);
    }
    ASSERT_EQ(recorder.frames.size(), c.expectDrawn.size());
    for (std::size_t i = 0; i < c.expectDrawn.size(); ++i) {
      const auto& f = recorder.frames[i];
      EXPECT_EQ(f.world, c.expectDrawn[i]) << "frame " << i + 1;
      EXPECT_EQ(f.ui, c.expectDrawn[i]) << "frame " << i + 1;
      EXPECT_EQ(f.overlay, c.expectDrawn[i]) << "frame " << i + 1;
      EXPECT_EQ(f.uiCalls, 1) << "frame " << i + 1;
    }
    ASSERT_EQ(std::filesystem::exists(png), c.screenshot);
    if (!c.screenshot) continue;
    // The saved frame is the one drawn in full, not an empty or stale picture.
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
    SDL_FreeSurface(rgba);
  }
}
