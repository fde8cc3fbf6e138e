#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "support/GfxAppTest.h"

// A fast, windowless Application with the drawing, input, tween and UI systems plugged in, on a screen of a
// given size; frames run on a virtual clock at 60 per second.
class GfxTest : public GfxAppTest {
 protected:
  static SDL_Event MouseButton(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(x);
    event.button.y = static_cast<int>(y);
    return event;
  }
  static SDL_Event MouseMotion(float x, float y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<int>(x);
    event.motion.y = static_cast<int>(y);
    return event;
  }
  // A full tap of the left mouse button at a screen point: down in one frame, up in the next.
  void Tap(float x, float y) {
    engine::Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, x, y));
    Frames(1);
    engine::Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, x, y));
    Frames(1);
  }
  // Press at `from`, move to `to` over `steps` frames, release.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 5) {
    engine::Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, from.x, from.y));
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
      engine::Input::HandleEvent(MouseMotion(p.x, p.y));
      Frames(1);
    }
    engine::Input::HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, to.x, to.y));
    Frames(1);
  }
};
