#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "support/GfxAppTest.h"

// A fast, windowless Application with the drawing, input, tween and UI systems; 60 frames a second on a
// virtual clock, on a 1920 x 1080 screen.
class ServicesTest : public GfxAppTest {
 protected:
  void SetUp() override {
    GfxAppTest::SetUp();
    Frames(1);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    GfxAppTest::TearDown();
  }
};
