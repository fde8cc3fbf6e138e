#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/DeadZoneSchedule.h"

namespace {

using bb::DeadZoneShrinkStep;
using bb::DeadZoneState;

const std::string Shrinking = "Safe area shrinking...";
std::string In(int seconds) { return "Safe area shrinking in " + std::to_string(seconds) + " seconds\u2026"; }

TEST(DeadZoneScheduleTest, TimelineOfOneStepFromSideForty) {
  const std::vector<DeadZoneShrinkStep> steps{{30, 2, 20}, {15, 1, 10}};
  struct Case {
    float seconds;
    DeadZoneState state;
  } cases[] = {
      {0, {40, 0, false, ""}},
      {19.9f, {40, 0, false, ""}},        // more than 10 s of pause left: no hint yet
      {20, {40, 0, false, In(10)}},
      {20.3f, {40, 0, false, In(9)}},     // 9.7 s left shows 9
      {29.5f, {40, 0, false, In(0)}},
      {30, {40, 0, false, In(0)}},
      {35, {30, 0, true, Shrinking}},
      {40, {20, 1, false, Shrinking}},    // side 20 reached: the next step's pause starts from 0
      {44, {20, 1, false, Shrinking}},
      {45, {20, 1, false, In(10)}},
      {55, {20, 1, false, In(0)}},
      {60, {15, 1, true, Shrinking}},
      {65, {10, 2, false, Shrinking}},
      {1000, {10, 2, false, Shrinking}},  // after the last step the zone keeps its size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s");
    DeadZoneState state = bb::DeadZoneAt(steps, 40, c.seconds);
    EXPECT_NEAR(state.side, c.state.side, 1e-4);
    EXPECT_EQ(state.step, c.state.step);
    EXPECT_EQ(state.shrinking, c.state.shrinking);
    EXPECT_EQ(state.hint, c.state.hint);
  }
}

TEST(DeadZoneScheduleTest, AStepNotBelowTheSideEndsAtOnce) {
  const std::vector<DeadZoneShrinkStep> steps{{5, 2, 30}, {5, 2, 10}};
  DeadZoneState state = bb::DeadZoneAt(steps, 20, 6);
  EXPECT_EQ(state.step, 1);
  EXPECT_FLOAT_EQ(state.side, 30);
}

TEST(DeadZoneScheduleTest, FramesFollowTheSameTimeline) {
  const std::vector<DeadZoneShrinkStep> steps{{30, 2, 20}, {15, 1, 10}};
  bb::DeadZoneShrink zone(steps, 40);
  const float frame = 1.0f / 64;  // exact in binary, so the step times land on whole seconds
  std::vector<std::string> hints;
  bool hintShown = false;
  for (int i = 1; i <= 70 * 64; ++i) {
    bb::DeadZoneFrame result = zone.Advance(frame);
    if (result.hint && (hints.empty() || hints.back() != *result.hint)) hints.push_back(*result.hint);
    hintShown = hintShown || result.showHint;
    if (result.side) {
      EXPECT_FLOAT_EQ(*result.side, zone.Side());
    }
    if (i % 64 == 0) {
      float seconds = static_cast<float>(i) / 64;
      SCOPED_TRACE(::testing::Message() << seconds << " s");
      // A step ends a frame after its size is reached and its time restarts at 0, so allow a few frames.
      EXPECT_NEAR(zone.Side(), bb::DeadZoneAt(steps, 40, seconds).side, 3 * frame * 2);
    }
  }
  EXPECT_TRUE(hintShown);
  EXPECT_TRUE(zone.Finished());
  EXPECT_FLOAT_EQ(zone.Side(), 10);
  std::vector<std::string> expected;
  for (int s = 10; s >= 0; --s) expected.push_back(In(s));
  expected.push_back(Shrinking);
  for (int s = 10; s >= 0; --s) expected.push_back(In(s));
  expected.push_back(Shrinking);
  EXPECT_EQ(hints, expected);
}

TEST(DeadZoneScheduleTest, ZoneRunsOnlyOnceTheMatchTimeHasRunOut) {
  EXPECT_FALSE(bb::ZoneActive(false, -5));
  EXPECT_FALSE(bb::ZoneActive(true, 0));
  EXPECT_TRUE(bb::ZoneActive(true, -0.01));
}

}  // namespace
