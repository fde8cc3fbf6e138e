#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

// A fast, windowless Application with the drawing, input, tween and UI systems; 60 frames a second on a
// virtual clock, on a 1920 x 1080 screen.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app = std::make_unique<engine::Application>(config);
    engine::Graphics::Install(*app, {false, false, false});
    engine::Screen::SetSize(1920, 1080);
    engine::Input::SetScreenSize(1920, 1080);
    Frames(1);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    engine::Graphics::Uninstall(*app);
    app.reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->Step();
  }
  std::unique_ptr<engine::Application> app;
};
