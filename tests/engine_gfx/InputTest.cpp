/*
 * Checks how raw SDL events become per-frame input state for keys, touches, the mouse and
 * gamepads. The tests hand-build SDL_Event values, pass them to Input::HandleEvent and read the
 * result through the static queries, with no window or application loop. Input::EndFrame marks the
 * frame boundary: it expires one-frame states such as key down and key up, so its place between
 * events decides what each expectation sees.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // Input is static and keeps its state between tests, so each test starts from a reset. The 1000
  // x 500 size gives the two axes different scales, so a mix-up of width and height would show.
  void SetUp() override {
    Input::Reset();
    Input::SetScreenSize(1000, 500);
  }
  static SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  // SDL reports finger positions as fractions of the window, so 0.5, 0.5 here becomes pixel 500,
  // 250.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  Input::HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  EXPECT_TRUE(Input::GetKeyDown(SDL_SCANCODE_SPACE));
  EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_SPACE));
  Input::EndFrame();
  Input::HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));  // key repeat is not a new press
  EXPECT_FALSE(Input::GetKeyDown(SDL_SCANCODE_SPACE));
  EXPECT_TRUE(Input::GetKey(SDL_SCANCODE_SPACE));
  Input::HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
  EXPECT_TRUE(Input::GetKeyUp(SDL_SCANCODE_SPACE));
  EXPECT_FALSE(Input::GetKey(SDL_SCANCODE_SPACE));
  Input::EndFrame();
  EXPECT_FALSE(Input::GetKeyUp(SDL_SCANCODE_SPACE));
}

TEST_F(InputTest, TouchPhasesRunBeganMovedStationaryEndedAndPositionsAreInPixels) {
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(Input::Touches()[0].position, (Vec2{500, 250}));
  Input::EndFrame();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);  // held still since the last frame
  Input::HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f));
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Moved);
  // The move from 0.6 - 0.5 of a 1000-pixel width is 100 pixels; the tolerance absorbs float
  // rounding.
  EXPECT_NEAR(Input::Touches()[0].deltaPosition.x, 100, 1e-3);
  Input::EndFrame();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::Touches()[0].deltaPosition, (Vec2{}));
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
  Input::HandleEvent(Finger(SDL_FINGERUP, 7, 0.6f, 0.5f));
  // A lifted finger stays listed as Ended until EndFrame, so that frame's readers can see the
  // release; finger 7 still counts here beside finger 8.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
  Input::EndFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].fingerId, 8);
}

TEST_F(InputTest, MouseActsAsATouchUnlessSwitchedOffAndSyntheticTouchMiceAreIgnored) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 40;
  down.button.y = 30;
  Input::HandleEvent(down);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].fingerId, Input::MouseFingerId);
  EXPECT_TRUE(Input::GetMouseButtonDown(SDL_BUTTON_LEFT));
  Input::EndFrame();
  Input::Reset();
  Input::SetMouseAsTouch(false);
  // With the mouse no longer acting as a touch, the press must still register as a mouse button.
  Input::HandleEvent(down);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(SDL_BUTTON_LEFT));
  Input::Reset();
  down.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a finger: the finger is already a touch
  Input::HandleEvent(down);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(SDL_BUTTON_LEFT));
}

TEST_F(InputTest, GamepadAxesHaveADeadZoneAndReachFullTravel) {
  auto axis = [](Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    return e;
  };
  Input::HandleEvent(axis(3000));  // inside the dead zone
  EXPECT_FLOAT_EQ(Input::GetAxis(SDL_CONTROLLER_AXIS_LEFTX), 0);
  Input::HandleEvent(axis(32767));
  EXPECT_FLOAT_EQ(Input::GetAxis(SDL_CONTROLLER_AXIS_LEFTX), 1);
  // The negative range is one step longer than the positive one: -32768 / 32767 would fall just
  // beyond -1, so the result must still be -1.
  Input::HandleEvent(axis(-32768));
  EXPECT_FLOAT_EQ(Input::GetAxis(SDL_CONTROLLER_AXIS_LEFTX), -1);
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Input::HandleEvent(button);
  EXPECT_TRUE(Input::GetButtonDown(SDL_CONTROLLER_BUTTON_A));
  Input::EndFrame();
  EXPECT_FALSE(Input::GetButtonDown(SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(Input::GetButton(SDL_CONTROLLER_BUTTON_A));
}

}  // namespace
