#pragma once
// Test fixtures over a fast, windowless Application: frames run on a virtual clock at 60 a second, and
// Frames(n) steps them.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Application.h"

class FastAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app = std::make_unique<engine::Application>(config);
  }
  void TearDown() override { app.reset(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->Step();
  }
  std::unique_ptr<engine::Application> app;
};
