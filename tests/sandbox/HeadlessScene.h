#pragma once
// A practice scene played headless and fast (fixed frame time, so every run draws the same picture) at
// 1280 x 720 with the game's room client, its last frame saved as a picture.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "GameRoom.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"

// Registers the scene (registerScene) once the room is up, loads `scene` and runs `frames` frames, the
// last saved at `shot`; `check` then looks at the scene while it still stands. A room that does not start
// is a fatal failure: wrap the call in ASSERT_NO_FATAL_FAILURE, which also stops at a fatal one of check's.
inline void PlayHeadless(const std::filesystem::path& shot, long frames, const std::function<void()>& registerScene,
                         const std::string& scene, const std::function<void()>& check) {
  engine::ApplicationConfig config;
  config.headless = true;
  config.fast = true;
  config.width = 1280;
  config.height = 720;
  config.frames = frames;
  config.screenshotPath = shot.string();
  engine::Application app(config);
  engine::Graphics::Install(app, {false, false, false});
  engine::PhysicsWorld physics(&app);
  // The game's room client: the scene plays in a room of its own on it.
  GameRoom room(app);
  ASSERT_TRUE(room.started);
  registerScene();
  engine::SceneManager::LoadScene(scene);
  while (app.Step()) {
  }
  check();
  engine::Graphics::Uninstall(app);
}
