// The per-step input record: edges are seen once whether frames outnumber fixed steps or the other way
// round, the controls fill records from keys and the aim stick, and recordings survive their text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "shooter/ControlsManager.h"
#include "shooter/InputRecording.h"
#include "support/GfxAppTest.h"

namespace {

using shooter::CharacterInput;

// Takes one record per fixed step, as a character does.
class StepReader : public engine::Cloneable<StepReader> {
 public:
  engine::Ref<shooter::InputSource> source;
  std::vector<CharacterInput> records;
  void FixedUpdate() override {
    if (source) records.push_back(source->TakeStepInput());
  }
  int Count(bool CharacterInput::*flag) const {
    int n = 0;
    for (const auto& r : records) n += r.*flag ? 1 : 0;
    return n;
  }
};

TEST(CharacterInputLatch, EdgesAddUpUntilTakenAndLevelsFollowTheLastReading) {
  shooter::CharacterInputLatch latch;
  CharacterInput walking;
  walking.walk = 0.5f;
  walking.move = {1, 0};
  walking.jumpHeld = true;
  walking.jumpPressed = true;
  latch.Sample(walking);
  CharacterInput later = walking;
  later.jumpPressed = false;
  later.jumpHeld = false;  // released before the step came
  later.walk = 1;
  latch.Sample(later);
  latch.PressShoot(true);
  CharacterInput afterTap = later;
  afterTap.autoAim = false;  // the controls forget the tap's auto-aim once the aim is free again
  latch.Sample(afterTap);

  CharacterInput step = latch.Take();
  EXPECT_TRUE(step.jumpPressed) << "a jump pressed and let go between two steps is still a jump";
  EXPECT_FALSE(step.jumpHeld);
  EXPECT_EQ(step.walk, 1) << "levels are the latest reading's";
  EXPECT_TRUE(step.shootPressed);
  EXPECT_TRUE(step.autoAim) << "the shot keeps the auto-aim it was asked with";

  CharacterInput next = latch.Take();
  EXPECT_FALSE(next.jumpPressed || next.shootPressed) << "an edge is seen by one step only";
  EXPECT_EQ(next.walk, 1) << "levels stay for every step until the next reading";
}

class ControlsInputTest : public GfxAppTest {
 protected:
  void SetUp() override {
    GfxAppTest::SetUp();
    controls = &engine::GameObject::Create("Controls").AddComponent<shooter::ControlsManager>();
    controls->readGamepad = false;
    reader = &engine::GameObject::Create("Reader").AddComponent<StepReader>();
    reader->source = engine::Ref<shooter::InputSource>(controls);
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Time::SetFixedDeltaTime(0.02f);
    GfxAppTest::TearDown();
  }
  static void Key(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    engine::Input::HandleEvent(event);
  }
  // A key held for `frames` frames, then let go for one.
  void Press(SDL_Scancode key, int frames) {
    Key(key, true);
    Frames(frames);
    Key(key, false);
    Frames(1);
  }

  shooter::ControlsManager* controls = nullptr;
  StepReader* reader = nullptr;
};

// At 60 frames a second: a step every six frames, about one a frame, or several in each frame.
TEST_F(ControlsInputTest, EveryPressIsSeenByExactlyOneStepWhateverTheStepLength) {
  for (float step : {0.1f, 0.02f, 0.004f}) {
    SCOPED_TRACE(step);
    engine::Time::SetFixedDeltaTime(step);
    Frames(12);
    reader->records.clear();

    Press(SDL_SCANCODE_SPACE, 2);
    Press(SDL_SCANCODE_G, 1);
    Press(SDL_SCANCODE_E, 1);
    Press(SDL_SCANCODE_RETURN, 1);
    Frames(7);  // the next shot falls into another step even when a step is six frames long
    // A tap of the aim stick that starts and ends within one frame.
    controls->AimPressed({0.05f, 0});
    controls->AimReleased();
    Frames(12);

    EXPECT_EQ(reader->Count(&CharacterInput::jumpPressed), 1);
    EXPECT_EQ(reader->Count(&CharacterInput::grenadePressed), 1);
    EXPECT_EQ(reader->Count(&CharacterInput::meleePressed), 1);
    EXPECT_EQ(reader->Count(&CharacterInput::shootPressed), 2) << "the fire key and the tap";
    for (const auto& r : reader->records) {
      if (r.shootPressed) {
        EXPECT_TRUE(r.autoAim) << "both shots aim themselves";
      }
    }
    EXPECT_FALSE(reader->records.back().jumpHeld);
    // Holding: the steps while the key is down see it held (none when a step is longer than the hold).
    if (step < 1.0f / 60) {
      EXPECT_GE(reader->Count(&CharacterInput::jumpHeld), 2);
    }
    controls->AckShooting();
    controls->UnlockAim();
  }
}

TEST_F(ControlsInputTest, RecordsCarryTheSticksWalkAndDragShot) {
  Key(SDL_SCANCODE_D, true);
  Key(SDL_SCANCODE_S, true);
  Frames(30);
  const CharacterInput& walking = reader->records.back();
  EXPECT_EQ(walking.move, (engine::Vec2{1, -1}));
  EXPECT_FLOAT_EQ(walking.walk, 1) << "eased in by now";
  EXPECT_TRUE(walking.dig);
  Key(SDL_SCANCODE_D, false);
  Key(SDL_SCANCODE_S, false);
  Frames(3);
  EXPECT_FALSE(reader->records.back().dig);
  EXPECT_EQ(reader->records.back().walk, 0);

  reader->records.clear();
  controls->AimPressed({0.1f, 0});
  controls->AimMoved({-0.6f, 0.6f});
  Frames(2);
  EXPECT_TRUE(reader->records.back().aimHeld);
  EXPECT_EQ(reader->records.back().aim, (engine::Vec2{-0.6f, 0.6f}));
  EXPECT_EQ(reader->Count(&CharacterInput::shootPressed), 0) << "dragging aims without shooting";
  controls->AimReleased();
  Frames(2);
  ASSERT_EQ(reader->Count(&CharacterInput::shootPressed), 1);
  EXPECT_FALSE(reader->records.back().aimHeld);
  for (const auto& r : reader->records)
    if (r.shootPressed) {
      EXPECT_FALSE(r.autoAim);
      EXPECT_EQ(r.aim, (engine::Vec2{-0.6f, 0.6f})) << "the shot goes where the drag ended";
    }
}

TEST(InputRecordingText, RecordsSurviveTheTextAndBadLinesAreRefused) {
  CharacterInput a;
  a.walk = 0.13333334f;
  a.move = {1, -1};
  a.aim = {-0.6f, 1e-7f};
  a.aimHeld = a.shootPressed = a.autoAim = a.jumpHeld = a.dig = true;
  CharacterInput b;  // idle
  CharacterInput c;
  c.shootHeld = c.jumpPressed = c.grenadePressed = c.meleePressed = true;
  const std::vector<CharacterInput> records{a, b, c};
  std::string error;
  auto back = shooter::RecordsFromText(shooter::RecordsToText(records), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, records);

  for (const char* bad : {"0 0 0 0\n", "0 0 0 0 0 - extra\n", "0 0 x 0 0 -\n", "0 0 0 0 0 q\n", "nan 0 0 0 0 -\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(shooter::RecordsFromText(std::string("0 0 0 0 0 -\n") + bad, &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

}  // namespace
