// The HUD's timed rules: the countdown numbers, the clock's last-seconds pulse, how long centre messages stay
// and when an emote bubble may show and closes. Frames of 1/60 s, as the game runs.
#include <gtest/gtest.h>

#include <vector>

#include "match/hud/ClockPulse.h"
#include "match/hud/CountdownTicker.h"
#include "match/hud/EmoteTimer.h"
#include "match/hud/MessageFeed.h"

namespace bb {
namespace {

// Stepping by frames means that limits are crossed between two steps rather than hit exactly, so
// several checks below leave some slack.
constexpr float Frame = 1.0f / 60.0f;

TEST(CountdownTickerTest, ShowsEachNumberOnceWhenTheCountdownPassesItThenTheFightText) {
  CountdownTicker ticker(3);
  EXPECT_TRUE(ticker.Advance(false, -10).empty()) << "nothing before the countdown starts";
  std::vector<int> seen;
  // The loop starts above 3 and runs past 0, so it also shows that a number is not given twice.
  // The 0 stands for the fight text.
  for (float left = 3.4f; left > -1.0f; left -= Frame) {
    for (int n : ticker.Advance(true, left)) seen.push_back(n);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_TRUE(ticker.Finished());
}

TEST(CountdownTickerTest, ALateClientCatchesUpInOneFrame) {
  CountdownTicker ticker(3);
  // 1.5 seconds left is already below 3 and 2, so both come at once, highest first. The next call
  // owes just 1 and 0.
  EXPECT_EQ(ticker.Advance(true, 1.5f), (std::vector<int>{3, 2}));
  EXPECT_EQ(ticker.Advance(true, -4), (std::vector<int>{1, 0}));
  CountdownTicker tutorial(0);
  EXPECT_EQ(tutorial.Advance(true, 0), (std::vector<int>{0})) << "a 0-second countdown goes straight to the fight";
}

TEST(ClockPulseTest, PulsesOncePerSecondInTheLastSecondsAndShrinksBack) {
  ClockPulse pulse(3);
  std::vector<double> pulsedAt;
  // A pulse comes when the whole seconds left change to 3 or less. 3.98 has 3 whole seconds and
  // pulses, while 5 and 4 are above the limit.
  for (double left = 6; left > 0; left -= Frame) {
    if (pulse.Advance(left, true, Frame)) pulsedAt.push_back(left);
  }
  ASSERT_EQ(pulsedAt.size(), 4u);  // below 4, 3, 2 and 1 seconds
  EXPECT_NEAR(pulsedAt[0], 4, 0.02);
  EXPECT_NEAR(pulsedAt[3], 1, 0.02);
  EXPECT_TRUE(pulse.red);

  ClockPulse waiting(10);
  EXPECT_FALSE(waiting.Advance(5, false, Frame)) << "no pulse before the match clock has a start time";
  // 10.5 has 10 whole seconds, which is within the limit of 10. The zero frame time leaves the
  // scale at its peak of 2.
  EXPECT_TRUE(waiting.Advance(10.5, true, 0));
  EXPECT_FLOAT_EQ(waiting.scale, 2);
  // Six steps of 0.05 seconds would take off 5 * 0.3 = 1.5, so the scale has to stop at 1. The
  // second has not changed, so no new pulse comes.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(waiting.Advance(10.5, true, 0.05f));
  EXPECT_NEAR(waiting.scale, 1.0f, 1e-5) << "5 per second: back to 1 after 0.2 s";
}

TEST(MessageFeedTest, MessagesStayTheirLifetimeFadeAtTheEndAndTheOldestMakeRoom) {
  MessageFeed feed;
  feed.lifetime = 4;
  feed.fadeTime = 0.5f;
  feed.maxLines = 3;
  feed.Push({"first", MessageType::Kill});
  feed.Advance(3.0f);
  ASSERT_EQ(feed.lines().size(), 1u);
  EXPECT_FLOAT_EQ(feed.Opacity(feed.lines()[0]), 1);
  // At 3.75 of 4 seconds, 0.25 of the 0.5 seconds of fading remain, hence half opacity.
  feed.Advance(0.75f);
  EXPECT_NEAR(feed.Opacity(feed.lines()[0]), 0.5f, 1e-4) << "halfway through the fade";
  feed.Push({"second", MessageType::Normal});
  EXPECT_EQ(feed.lines()[0].message.text, "second") << "newest first";
  feed.Advance(0.3f);
  ASSERT_EQ(feed.lines().size(), 1u) << "the first is gone after 4 s";
  EXPECT_EQ(feed.lines()[0].message.text, "second");

  // One line is still there, so five lines compete for three places and "second" and "a" go.
  for (const char* text : {"a", "b", "c", "d"}) feed.Push({text, MessageType::Death});
  ASSERT_EQ(feed.lines().size(), 3u);
  EXPECT_EQ(feed.lines()[0].message.text, "d");
  EXPECT_EQ(feed.lines()[2].message.text, "b");
}

TEST(EmoteTimerTest, CoolDownDropsEarlyEmotesAndAReplacementGetsItsWholeTime) {
  EmoteTimer timer;  // cool-down 2 s, shown 3 s
  ASSERT_TRUE(timer.TryShow());
  auto run = [&timer](float seconds) {
    bool closed = false;
    // Advance stands before the "or" so that the timer still moves on once it has closed. The
    // small margin keeps rounding from adding a frame.
    for (float t = 0; t < seconds - 1e-4f; t += Frame) closed = timer.Advance(Frame) || closed;
    return closed;
  };
  EXPECT_FALSE(run(1.0f));
  EXPECT_FALSE(timer.TryShow()) << "1 s after the first, the second is dropped";
  EXPECT_FALSE(run(1.5f));
  EXPECT_TRUE(timer.TryShow()) << "2.5 s after the first, the second replaces it";
  // This ends 5.4 seconds after the first emote, well past the 3 seconds it had. The next 0.2
  // seconds bring the replacement to 3.1 and close it.
  EXPECT_FALSE(run(2.9f)) << "the first one's close does not cut the replacement short";
  EXPECT_TRUE(run(0.2f));
  EXPECT_FALSE(timer.showing());
}

}  // namespace
}  // namespace bb
