#pragma once
// A fast, windowless application with the drawing, input, tween and UI systems plugged in, on a
// 1920 x 1080 screen.
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "support/FastAppTest.h"

class GfxAppTest : public FastAppTest {
 protected:
  void SetUp() override {
    FastAppTest::SetUp();
    engine::Graphics::Install(*app, {false, false, false});
    engine::Screen::SetSize(1920, 1080);
    engine::Input::SetScreenSize(1920, 1080);
  }
  void TearDown() override {
    engine::Graphics::Uninstall(*app);
    FastAppTest::TearDown();
  }
};
