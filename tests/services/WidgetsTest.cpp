/*
 * Drives small presentation components on live objects, frame by frame on the fixture's virtual
 * clock, and compares their transforms with values worked out in the test. Mouse input is built as
 * SDL events and handed to Input::HandleEvent, so button and joystick react through the engine's
 * own input and UI handling, and a frame must pass before the result is read. The vector helpers
 * at the end are plain functions and are tested without an application.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ServicesFixture.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "services/widgets/JoystickArea.h"
#include "services/widgets/VectorUtils.h"
#include "services/widgets/Widgets.h"

using namespace engine;

namespace {

class WidgetsTest : public ServicesTest {
 protected:
  // SDL_Event is a union, so only the member that belongs to the event type may be filled.
  // Coordinates are screen pixels with y growing downwards, cut to whole numbers.
  static SDL_Event Mouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(x);
      e.motion.y = static_cast<int>(y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(x);
      e.button.y = static_cast<int>(y);
    }
    return e;
  }
};

TEST_F(WidgetsTest, ScaleUpAndDownPulsesBetweenOneAndOnePlusTheFactorOnlyWhileOn) {
  GameObject& button = GameObject::Create("Collect");
  auto& pulse = button.AddComponent<bb::ScaleUpAndDown>();
  Frames(10);
  EXPECT_EQ(button.transform().localScale, (Vec3{1, 1, 1}));
  pulse.SetEffectActive(true);
  // Both start outside the possible range, so the first frame replaces them.
  float lowest = 2, highest = 0;
  // 120 frames are 2 seconds, and sin(4t) repeats after about 1.57 seconds, so both ends of the
  // pulse are reached.
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // The sine is moved from -1..1 to 0..1 and multiplied by 0.05, which gives a scale from 1 to
    // 1.05.
    float expected = 1 + 0.05f * (std::sin(Time::time() * 4) + 1) / 2;
    EXPECT_NEAR(button.transform().localScale.x, expected, 1e-5);
    lowest = std::min(lowest, button.transform().localScale.x);
    highest = std::max(highest, button.transform().localScale.x);
  }
  EXPECT_NEAR(lowest, 1.0f, 1e-3);
  EXPECT_NEAR(highest, 1.05f, 1e-3);
  pulse.SetEffectActive(false);
  // A value the pulse could never produce: it must survive, so a switched-off effect does not
  // write to the scale.
  button.transform().localScale = {3, 3, 3};
  Frames(5);
  EXPECT_EQ(button.transform().localScale, (Vec3{3, 3, 3}));
}

TEST_F(WidgetsTest, MoveUpAndDownOffsetsTheStartHeightByTheCurve) {
  GameObject& arrow = GameObject::Create("Arrow");
  // Set before the component is added, because the component takes its start height, here 3, from
  // the object.
  arrow.transform().localPosition = {2, 3, 4};
  auto& bob = arrow.AddComponent<bb::MoveUpAndDown>();
  bob.animCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, WrapMode::Loop);
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    // The curve is read at the global time, not at the time since the component was added, so
    // objects sharing a curve move in step.
    EXPECT_NEAR(arrow.transform().localPosition.y, 3 + bob.animCurve.Evaluate(Time::time()), 1e-5);
    EXPECT_FLOAT_EQ(arrow.transform().localPosition.x, 2);
    EXPECT_FLOAT_EQ(arrow.transform().localPosition.z, 4);
  }
}

TEST_F(WidgetsTest, AppearAnimationGrowsFromZeroAfterItsDelayEachTimeItIsShown) {
  GameObject& badge = GameObject::Create("Badge");
  // Inactive while delay and duration are set, so the animation starts with these values on
  // activation.
  badge.SetActive(false);
  auto& appear = badge.AddComponent<bb::AppearAnimation>();
  appear.appearDelay = 0.5f;
  appear.appearDuration = 0.25f;
  badge.SetActive(true);
  EXPECT_EQ(badge.transform().localScale, (Vec3{0, 0, 0}));
  // 29 frames are 0.48 seconds, just short of the 0.5 second delay. With the next 20 it is 0.82
  // seconds, past the end at 0.75.
  Frames(29);
  EXPECT_EQ(badge.transform().localScale.x, 0);
  Frames(20);
  EXPECT_FLOAT_EQ(badge.transform().localScale.x, 1);
  badge.SetActive(false);
  // Each activation starts again from zero scale and waits out the delay once more; 50 frames,
  // 0.83 seconds, cover both.
  badge.SetActive(true);
  EXPECT_EQ(badge.transform().localScale.x, 0);
  Frames(50);
  EXPECT_FLOAT_EQ(badge.transform().localScale.x, 1);
}

TEST_F(WidgetsTest, PressedButtonShrinksInUnscaledTimeAndOnlyWhenInteractable) {
  GameObject& canvas = UiFactory::Canvas("Canvas");
  GameObject& play = UiFactory::Button("Play", canvas, {}, {300, 120}, "Play", Color::White());
  // A scale other than 1 shows that the press is relative to the button's own size: 2 x 0.9 = 1.8,
  // and the release returns to 2.
  play.transform().localScale = {2, 2, 2};
  play.AddComponent<bb::PressedButtonTransition>();
  Time::SetTimeScale(0);  // a paused game: the press still animates
  // The button sits at the canvas centre, which is 960, 540 on the 1920 x 1080 screen.
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 960, 540));
  Frames(10);
  EXPECT_NEAR(play.transform().localScale.x, 1.8f, 1e-4);
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 960, 540));
  Frames(10);
  EXPECT_NEAR(play.transform().localScale.x, 2.0f, 1e-4);

  play.GetComponent<Button>()->interactable = false;
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 960, 540));
  Frames(10);
  EXPECT_NEAR(play.transform().localScale.x, 2.0f, 1e-4);
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 960, 540));
  Frames(2);
}

TEST_F(WidgetsTest, JoystickAreaBringsTheStickToTheThumbAndBack) {
  GameObject& canvas = UiFactory::Canvas("Canvas");
  // Centred at -480 with a width of 960, the area covers the left half of the canvas, from -960 to
  // 0.
  GameObject& area = UiFactory::Image("JoystickArea", canvas, {-480, 0}, {960, 1080}, Color::Clear());
  GameObject& stickObject = UiFactory::Image("MoveStick", area, {100, -200}, {240, 240}, Color::White());
  // Without this the stick's own image could take the press meant for the area beneath it.
  stickObject.GetComponent<Image>()->raycastTarget = false;
  auto& stick = stickObject.AddComponent<Joystick>();
  area.AddComponent<bb::JoystickArea>().joystick = stick;
  Vec2 rest = stickObject.GetComponent<RectTransform>()->localPosition();

  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 150, 950));  // the screen's lower left
  Frames(1);
  auto* canvasComponent = canvas.GetComponent<Canvas>();
  // The stick's centre is converted to screen pixels, so it can be compared directly with the
  // mouse position.
  Vec2 stickOnScreen = canvasComponent->CanvasToScreen(stickObject.GetComponent<RectTransform>()->canvasRect().center());
  EXPECT_NEAR(stickOnScreen.x, 150, 0.5f);
  EXPECT_NEAR(stickOnScreen.y, 950, 0.5f);
  EXPECT_TRUE(stick.isPressed());
  // A drag of 100 pixels to the right from the new stick centre, not from the rest position.
  Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 250, 950));
  Frames(1);
  EXPECT_GT(stick.value().x, 0.5f);
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 250, 950));
  Frames(1);
  EXPECT_FALSE(stick.isPressed());
  EXPECT_EQ(stickObject.GetComponent<RectTransform>()->localPosition(), rest);
  EXPECT_EQ(stick.value(), (Vec2{}));
}

TEST_F(WidgetsTest, RotationFixerHoldsNinetyDegreesWhateverTheParentDoesAndMarkersHide) {
  GameObject& parent = GameObject::Create("Body");
  GameObject& child = GameObject::Create("Label");
  child.transform().SetParent(&parent.transform(), false);
  child.AddComponent<bb::RotationFixer>();
  // The world rotation must come out at 90, so the child's own share has to be 53 degrees here.
  parent.transform().localRotation = 37;
  Frames(1);
  EXPECT_NEAR(child.transform().rotation(), 90, 1e-3);

  GameObject& marker = GameObject::Create("SpawnPoint");
  auto& sprite = marker.AddComponent<SpriteRenderer>();
  // Added after the sprite, which it has to find; the sprite is already off when the call returns,
  // without a frame.
  marker.AddComponent<bb::AwakeSpriteRendererHider>();
  EXPECT_FALSE(sprite.enabled());
}

TEST(VectorUtilsTest, ComponentHelpersAndPointsInsideACircle) {
  // The same vector goes into every helper, so the checks also show that each returns a new one
  // and leaves its argument alone.
  Vec3 v{1, 2, 3};
  EXPECT_EQ(bb::VectorUtils::WithX(v, 9), (Vec3{9, 2, 3}));
  EXPECT_EQ(bb::VectorUtils::WithY(v, 9), (Vec3{1, 9, 3}));
  EXPECT_EQ(bb::VectorUtils::WithZ(v, 9), (Vec3{1, 2, 9}));
  EXPECT_EQ(bb::VectorUtils::AddX(v, 1), (Vec3{2, 2, 3}));
  EXPECT_EQ(bb::VectorUtils::AddY(v, 1), (Vec3{1, 3, 3}));
  EXPECT_EQ(bb::VectorUtils::AddZ(v, 1), (Vec3{1, 2, 4}));
  EXPECT_EQ(bb::VectorUtils::WithFlattenedY(v), (Vec3{1, 0, 3}));
  EXPECT_EQ(bb::VectorUtils::WithProjectileY(v), (Vec3{1, 0.5f, 3}));

  // A fixed seed makes the points repeatable, so the bounds on inner cannot fail by chance from
  // run to run.
  Random::Seed(7);
  // A count of 0 derives the number of points from the radius; a positive count, such as the 3 at
  // the end, is used as given.
  auto points = bb::VectorUtils::GeneratePositionsInsideCircle({10, 4, -2}, 2.5f, 0);
  EXPECT_EQ(points.size(), 20u);  // 8 x 2.5
  int inner = 0;
  for (const Vec3& p : points) {
    EXPECT_FLOAT_EQ(p.y, 4);
    // The circle lies in the x-z plane around (10, -2), hence p.z + 2; y just keeps the centre's
    // height.
    float d = std::hypot(p.x - 10, p.z + 2);
    EXPECT_LE(d, 2.5f + 1e-4);
    if (d < 2.5f / std::sqrt(2.0f)) ++inner;
  }
  EXPECT_GT(inner, 2);   // about half the area lies inside 1/sqrt(2) of the radius
  EXPECT_LT(inner, 18);
  EXPECT_EQ(bb::VectorUtils::GeneratePositionsInsideCircle({}, 1, 3).size(), 3u);
}

}  // namespace
