// The hint views: the hand over a control shows while its lesson runs and the control is free, hides while
// the stick is held or the same action comes from keys, and stops when the lesson ends; a hint arrow pulses
// while it is shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeTutorialWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "support/GfxAppTest.h"
#include "tutorial/TutorialArrowAnimation.h"
#include "tutorial/TutorialViews.h"

namespace {

using bb::test::FakeTutorialWorld;

// The fixture puts one real joystick on a real canvas and a fake world beside it, so a test can
// steer the hints by pressing the stick or by writing to the world's input. The pointers are
// borrowed: the fixture never deletes what they point to.
class TutorialViewsTest : public GfxAppTest {
 protected:
  void SetUp() override {
    GfxAppTest::SetUp();
    canvas = &engine::UiFactory::Canvas("Canvas", 10);
    engine::GameObject& stickNode = engine::UiFactory::Node("MoveStick", *canvas, {260, 240}, {300, 300});
    stick = &stickNode.AddComponent<engine::Joystick>();
    world = &engine::GameObject::Create("World").AddComponent<FakeTutorialWorld>();
    // Only the move stick is handed to the world, and before the views are built, because the hand
    // is expected to sit under that stick's node. No aim stick is set, which the tap hand's test
    // relies on.
    world->moveStick = stick;
    views = bb::BuildTutorialViews(*canvas, *world);
  }
  engine::GameObject& MoveHand() const { return *views.moveStickHand->hand; }

  engine::GameObject* canvas = nullptr;
  engine::Joystick* stick = nullptr;
  FakeTutorialWorld* world = nullptr;
  bb::TutorialViews views;
};

TEST_F(TutorialViewsTest, TheHandShowsWhileItsControlIsFreeAndHidesWhileItIsUsed) {
  Frames(2);
  EXPECT_FALSE(MoveHand().activeSelf()) << "hidden until the lesson asks for it";
  EXPECT_EQ(&MoveHand().transform().parent()->parent()->gameObject(), &stick->gameObject())
      << "the hand rides on the stick it shows";

  views.moveStickHand->SetTutorialEnabled(true);
  Frames(1);
  EXPECT_TRUE(MoveHand().activeSelf());
  const engine::Vec2 start = MoveHand().GetComponent<engine::RectTransform>()->localPosition();
  Frames(30);
  const engine::Vec2 halfway = MoveHand().GetComponent<engine::RectTransform>()->localPosition();
  EXPECT_GT(halfway.x, start.x + 20) << "the hand drags to the right";

  engine::PointerEventData press;
  // The y is flipped against a height of 1080: 1080 - 240 = 840 is the height at which the stick
  // was placed, so the press lands on its middle.
  press.position = {260, 1080 - 240};
  stick->OnPointerDown(press);
  Frames(1);
  EXPECT_FALSE(MoveHand().activeSelf()) << "the player has the stick";
  stick->OnPointerUp(press);
  Frames(1);
  ASSERT_TRUE(MoveHand().activeSelf()) << "back when the stick is let go";
  // The hand had moved more than 20 from its start before the press, so a gesture that merely
  // resumed would fall outside this tolerance.
  EXPECT_NEAR(MoveHand().GetComponent<engine::RectTransform>()->localPosition().x, start.x, 20)
      << "and the gesture starts over";

  world->input.walk = 1;  // walking with the keys
  Frames(1);
  EXPECT_FALSE(MoveHand().activeSelf());
  // Assigning a default input clears the walk, and the hand must return without being enabled
  // again: use hides it but does not end the lesson.
  world->input = {};
  Frames(1);
  EXPECT_TRUE(MoveHand().activeSelf());

  views.moveStickHand->SetTutorialEnabled(false);
  Frames(1);
  EXPECT_FALSE(MoveHand().activeSelf());
  EXPECT_FALSE(views.moveStickHand->showing());
}

TEST_F(TutorialViewsTest, TheTapHandPulsesAtTheAimSticksCorner) {
  // Without an aim stick on screen the hand waits where the stick usually is: the bottom right.
  views.shootTapHand->SetTutorialEnabled(true);
  Frames(1);
  engine::GameObject& hand = *views.shootTapHand->hand;
  ASSERT_TRUE(hand.activeSelf());
  // Half of a canvas 1920 wide is 960, so the hand must lie in the right half.
  EXPECT_GT(hand.GetComponent<engine::RectTransform>()->canvasRect().x, 1920 / 2);
  Frames(15);
  EXPECT_LT(hand.transform().localScale.x, 0.99f) << "the tap hand presses down";
  world->input.aimHeld = true;
  Frames(1);
  EXPECT_FALSE(hand.activeSelf());
  // The hand is hidden in the middle of a press, so its scale must be put back or the next showing
  // would begin shrunken.
  EXPECT_FLOAT_EQ(hand.transform().localScale.x, 1.0f);
}

TEST_F(TutorialViewsTest, AnArrowPulsesWhileShownAndRestsWhenHidden) {
  bb::GameMap& map = bb::GameMap::Create(bb::GameMapLoader::Load("maps/Tutorial.tmj"));
  bb::DressTutorialArrows(map);
  engine::GameObject* arrow = map.FindPiece("hintArrow2");
  ASSERT_TRUE(arrow);
  ASSERT_TRUE(arrow->GetComponent<bb::TutorialArrowAnimation>());
  // Switching the arrow off for a frame and on again makes the pulse begin from rest, whatever it
  // did before.
  arrow->SetActive(false);
  Frames(1);
  arrow->SetActive(true);
  float largest = 1;
  bool restarted = false;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    float scale = arrow->transform().localScale.x;
    // The scale must fall more than 0.1 below the largest seen so far to count as a restart, so
    // small wobbles near the peak do not.
    if (scale < largest - 0.1f) restarted = true;
    largest = std::max(largest, scale);
  }
  EXPECT_NEAR(largest, bb::TutorialArrowAnimation::PulseScale, 0.02f);
  EXPECT_TRUE(restarted) << "the pulse starts again after a second";
  arrow->SetActive(false);
  Frames(1);
  EXPECT_FLOAT_EQ(arrow->transform().localScale.x, 1.0f);
}

}  // namespace
