// The control set: the aim stick's tap and drag, aim lock and shot acknowledgement, keys feeding the same
// values as the sticks, and the on-screen layout driven by pointer input.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiFactory.h"
#include "shooter/ControlsManager.h"
#include "support/GfxAppTest.h"

namespace {

// Drives one ControlsManager along three routes: direct calls to its aim methods, SDL key events,
// and pointer events landing on its on-screen layout. Key and Mouse hand their events to
// engine::Input, and the controls pick them up when Frames runs, so a test injects first, runs a
// frame, then reads the getters. Jump edges arrive as events instead, counted by the listeners
// that MakeControls adds. The drawn fixture further down shares those helpers and counters but
// brings up its own application.
class ControlsTest : public GfxAppTest {
 protected:
  void SetUp() override {
    GfxAppTest::SetUp();
    MakeControls();
  }
  // Kept apart from SetUp so that a derived fixture can start a different application and still
  // get the same component and jump counters.
  void MakeControls() {
    controls = &engine::GameObject::Create("Controls").AddComponent<shooter::ControlsManager>();
    // A gamepad plugged into the machine running the tests would otherwise mix its readings with
    // the injected ones.
    controls->readGamepad = false;
    controls->onJumpPressed.AddListener([this] { ++jumpsPressed; });
    controls->onJumpReleased.AddListener([this] { ++jumpsReleased; });
  }
  void TearDown() override {
    // Input state is static and would outlive the fixture. Some tests finish with a key still
    // down, such as Return or Space, and the next test would start with it held.
    engine::Input::Reset();
    GfxAppTest::TearDown();
  }
  static void Key(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    engine::Input::HandleEvent(event);
  }
  // SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
  // for moves, button for presses and releases. Positions are window pixels with y growing
  // downwards, and fractions are cut off.
  static void Mouse(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = static_cast<int>(x);
      event.motion.y = static_cast<int>(y);
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<int>(x);
      event.button.y = static_cast<int>(y);
    }
    engine::Input::HandleEvent(event);
  }

  shooter::ControlsManager* controls = nullptr;
  int jumpsPressed = 0;
  int jumpsReleased = 0;
};

TEST_F(ControlsTest, ATapAsksForAnAutoAimedShotAndADragAimsThenShootsOnRelease) {
  controls->AimPressed({0.05f, 0.0f});
  // Passes a tenth of a second of press time by hand, without running a frame. The press stays
  // short and the stick has hardly left its centre, so the release counts as a tap.
  controls->Step(0.1f);
  controls->AimReleased();
  EXPECT_TRUE(controls->shoot());
  EXPECT_TRUE(controls->autoAim());
  EXPECT_FALSE(controls->aiming());
  controls->AckShooting();
  EXPECT_FALSE(controls->shoot());
  controls->UnlockAim();
  EXPECT_FALSE(controls->autoAim()) << "the tap is over once its shot is gone";

  controls->AimPressed({0.1f, 0.0f});
  controls->AimMoved({0.1f, 0.5f});
  // The drag ends at a different point from where it passed before, so the checks below show that
  // the aim follows the latest reading.
  controls->AimMoved({-0.6f, 0.6f});
  EXPECT_TRUE(controls->aiming());
  EXPECT_FALSE(controls->shoot());
  EXPECT_FLOAT_EQ(controls->aimX(), -0.6f);
  EXPECT_FLOAT_EQ(controls->aimY(), 0.6f);
  controls->AimReleased();
  EXPECT_TRUE(controls->shoot());
  EXPECT_FALSE(controls->autoAim());
  EXPECT_FALSE(controls->aiming());
  EXPECT_FLOAT_EQ(controls->aimX(), -0.6f) << "the aim stays where the shot goes";
}

TEST_F(ControlsTest, ALongPressThatNeverMovesIsNeitherATapNorAnAim) {
  controls->AimPressed({});
  // One whole second in a single step is too long for a tap, where the 0.1 seconds of the test
  // above were short enough. The centred move that follows must not turn the press into a drag
  // either.
  controls->Step(1.0f);
  controls->AimMoved({});
  controls->AimReleased();
  EXPECT_FALSE(controls->shoot());
  EXPECT_FALSE(controls->autoAim());
}

TEST_F(ControlsTest, ALockedAimIgnoresTheStickUntilUnlocked) {
  controls->AimPressed({});
  controls->AimMoved({1, 0});
  controls->LockAim();
  controls->AimMoved({0, 1});
  EXPECT_FLOAT_EQ(controls->aimX(), 1);
  EXPECT_FLOAT_EQ(controls->aimY(), 0);
  controls->UnlockAim();
  // The move is sent again after the unlock, so the test does not depend on whether a reading
  // ignored during the lock is applied later.
  controls->AimMoved({0, 1});
  EXPECT_FLOAT_EQ(controls->aimY(), 1);
}

TEST_F(ControlsTest, KeysFeedRawAndSmoothedMovementAndJumpEdges) {
  Frames(1);
  Key(SDL_SCANCODE_D, true);
  Frames(1);
  EXPECT_FLOAT_EQ(controls->horizontalRaw(), 1);
  float early = controls->horizontal();
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 1) << "the smoothed value eases in";
  Frames(20);
  EXPECT_FLOAT_EQ(controls->horizontal(), 1);

  Key(SDL_SCANCODE_A, true);  // both held: the first one stays
  Key(SDL_SCANCODE_S, true);
  Frames(1);
  EXPECT_FLOAT_EQ(controls->verticalRaw(), -1);
  // A is still down, so letting go of D hands the direction over and the raw value flips from 1 to
  // -1 in one frame.
  Key(SDL_SCANCODE_D, false);
  Frames(1);
  EXPECT_FLOAT_EQ(controls->horizontalRaw(), -1);
  // The smoothed value stood at 1 two frames ago. Easing it down from there would leave it
  // positive here, so a turn has to drop the old direction at once.
  EXPECT_LE(controls->horizontal(), 0) << "turning round does not carry the old direction";
  Key(SDL_SCANCODE_A, false);
  Key(SDL_SCANCODE_S, false);
  Frames(1);
  EXPECT_EQ(controls->moveStick(), engine::Vec2{});
  EXPECT_FLOAT_EQ(controls->horizontal(), 0);

  Key(SDL_SCANCODE_SPACE, true);
  // Three frames of holding must still raise a single press event, not one per frame.
  Frames(3);
  Key(SDL_SCANCODE_SPACE, false);
  Frames(2);
  EXPECT_EQ(jumpsPressed, 1);
  EXPECT_EQ(jumpsReleased, 1);

  Key(SDL_SCANCODE_RETURN, true);
  Frames(1);
  EXPECT_TRUE(controls->shoot());
  EXPECT_TRUE(controls->autoAim());
}

TEST_F(ControlsTest, SwitchingTheSetOffLetsGoOfAHeldJump) {
  Key(SDL_SCANCODE_SPACE, true);
  Frames(1);
  ASSERT_EQ(jumpsPressed, 1);
  // The key is still down and no frame runs before the check, so the release event has to come
  // from the disabling itself.
  controls->SetEnabled(false);
  EXPECT_EQ(jumpsReleased, 1);
}

TEST_F(ControlsTest, TheOnScreenSticksMoveAndShootThroughPointerInput) {
  engine::GameObject& canvas = engine::UiFactory::Canvas("Canvas");
  controls->BuildLayout(canvas);
  controls->SetMobileLayout(true);
  // With the keys ignored, the values below can come only from the pointer.
  controls->readKeyboard = false;
  Frames(2);

  // The move stick sits 260 x 240 canvas units from the bottom left corner.
  Mouse(SDL_MOUSEBUTTONDOWN, 260, 840);
  Frames(1);
  Mouse(SDL_MOUSEMOTION, 300, 840);
  Frames(1);
  Mouse(SDL_MOUSEMOTION, 360, 840);
  Frames(1);
  EXPECT_GT(controls->horizontalRaw(), 0.5f);
  EXPECT_NEAR(controls->verticalRaw(), 0, 0.05f);
  Mouse(SDL_MOUSEBUTTONUP, 360, 840);
  Frames(1);
  EXPECT_FLOAT_EQ(controls->horizontalRaw(), 0);

  // Anywhere else in the lower left the stick comes to the thumb: a drag from there moves just the same.
  Mouse(SDL_MOUSEBUTTONDOWN, 600, 500);
  Frames(1);
  Mouse(SDL_MOUSEMOTION, 600, 560);
  Frames(1);
  Mouse(SDL_MOUSEMOTION, 600, 620);
  Frames(1);
  // The pointer went from y 500 to 620, which is down the screen, while the stick's y points up,
  // hence the negative value.
  EXPECT_LT(controls->verticalRaw(), -0.5f);
  EXPECT_NEAR(controls->horizontalRaw(), 0, 0.05f);
  Mouse(SDL_MOUSEBUTTONUP, 600, 620);
  Frames(1);
  EXPECT_EQ(controls->moveStick(), engine::Vec2{});

  // The aim stick, 300 x 240 from the bottom right: a tap there is an auto-aimed shot.
  Mouse(SDL_MOUSEBUTTONDOWN, 1620, 840);
  Frames(1);
  Mouse(SDL_MOUSEBUTTONUP, 1620, 840);
  Frames(1);
  EXPECT_TRUE(controls->shoot());
  EXPECT_TRUE(controls->autoAim());

  controls->SetGrenadeProgress(true, 0.25f);
  ASSERT_TRUE(controls->grenadeProgressImage);
  EXPECT_TRUE(controls->grenadeProgressImage->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(controls->grenadeProgressImage->fillAmount, 0.25f);
  controls->SetMobileLayout(false);
  // Leaving the mobile layout hides its root object but does not destroy it.
  EXPECT_FALSE(controls->layoutRoot->activeSelf());
}

// The same set on an application that draws (a hidden window and its renderer), so the art's pictures load.
class DrawnControlsTest : public ControlsTest {
 protected:
  // Does not call the base SetUp, because the application here needs its own configuration. The
  // application must exist before Graphics is installed on it, and both screen sizes are set to
  // 1920 x 1080 because the press points in the test are worked out from those numbers.
  void SetUp() override {
    engine::ApplicationConfig config;
    config.fast = true;
    config.headless = true;
    config.width = 1920;
    config.height = 1080;
    app = std::make_unique<engine::Application>(config);
    engine::Graphics::Install(*app, {false, false, false});
    engine::Screen::SetSize(1920, 1080);
    engine::Input::SetScreenSize(1920, 1080);
    MakeControls();
  }
};

TEST_F(DrawnControlsTest, TheActionButtonsWearTheArtsIconsAndStillTakeThePointer) {
  engine::GameObject& canvas = engine::UiFactory::Canvas("Canvas");
  controls->BuildLayout(canvas);
  controls->SetMobileLayout(true);
  controls->readKeyboard = false;
  int grenades = 0, strikes = 0;
  controls->onGrenade.AddListener([&] { ++grenades; });
  controls->onMelee.AddListener([&] { ++strikes; });
  Frames(2);

  struct Case {
    engine::Selectable* button;
    const char* icon;
    engine::Vec2 screen;  // its centre in screen pixels (y down): anchored at the bottom right
    // A pointer, not a value, because the counter changes while the loop runs. Jump uses the
    // fixture's counter, the other two the local ones.
    const int* presses;
  };
  // The jump button's centre works out at 1920 - 560 = 1360 across and 1080 - 150 = 930 down.
  const Case cases[] = {{controls->jumpButton.get(), "Jump", {1920 - 560, 1080 - 150}, &jumpsPressed},
                        {controls->grenadeButton.get(), "Grenade", {1920 - 560, 1080 - 330}, &grenades},
                        {controls->meleeButton.get(), "Melee", {1920 - 300, 1080 - 470}, &strikes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    ASSERT_NE(c.button, nullptr);
    engine::Transform& node = c.button->gameObject().transform();
    EXPECT_EQ(node.Find("Label"), nullptr) << "a text label instead of the icon";
    engine::Transform* icon = node.Find("Icon");
    ASSERT_NE(icon, nullptr);
    auto* picture = icon->gameObject().GetComponent<engine::Image>();
    ASSERT_TRUE(picture->sprite.valid());
    EXPECT_EQ(picture->sprite.name, c.icon);
    EXPECT_TRUE(c.button->gameObject().GetComponent<engine::Image>()->sprite.valid()) << "no round knob";

    // The icon lies over the button's middle: a press there still reaches the button.
    const int before = *c.presses;
    Mouse(SDL_MOUSEBUTTONDOWN, c.screen.x, c.screen.y);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, c.screen.x, c.screen.y);
    Frames(1);
    // Comparing with the count taken before the press demands exactly one event per click, so a
    // double report fails as well.
    EXPECT_EQ(*c.presses, before + 1);
  }
}

}  // namespace
