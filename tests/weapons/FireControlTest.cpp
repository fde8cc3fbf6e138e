/*
 * Drives a fire control in small fixed steps of simulated time and checks when shots leave, how
 * the clip and the reserve are spent, how rounds come back and what a dry weapon does. Hold turns
 * a trigger pattern into one input a step, confirms the shots that each step reports and gathers
 * the events into a Trace. The fire control keeps its state between calls, so several Holds on one
 * object form one continuous story, and their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "match/weapons/FireControl.h"

namespace {

constexpr float Step = 0.01f;

// A round in the clip pays for a whole burst: three shots 1 / 10 = 0.1 s apart, then a pause of 1
// / 2 = 0.5 s.
bb::WeaponSettings Rifle() {
  bb::WeaponSettings s;
  s.rateOfFire = 10;
  s.clipSize = 3;
  s.clipReloadTime = 1.2f;
  s.rateOfBurst = 2;
  s.numberOfProjectilesPerBurst = 3;
  s.ammo = 100;
  return s;
}

// No burst is set here, so each shot costs one round of the clip.
bb::WeaponSettings Sniper() {
  bb::WeaponSettings s;
  s.rateOfFire = 20;
  s.clipSize = 3;
  s.clipReloadTime = 1.2f;
  s.ammo = 100;
  return s;
}

struct Trace {
  std::vector<float> shotTimes;
  int dryShots = 0;
  int dryFeedbacks = 0;
  int acknowledgements = 0;
};

// Steps the fire control for `seconds` with the trigger as `held` says at each time.
template <typename Held>
Trace Hold(bb::FireControl& fire, const bb::WeaponSettings& s, float from, float seconds, Held held) {
  Trace run;
  // Rounded rather than cut off, because a quotient such as 0.65 / 0.01 can come out just under 65
  // in floats and would lose a step.
  int steps = static_cast<int>(std::lround(seconds / Step));
  for (int i = 0; i < steps; ++i) {
    // The start time only shifts what the trigger pattern sees and the times written down. A gap
    // between two Holds is therefore not simulated: the fire control knows only the steps it is
    // given.
    float t = from + static_cast<float>(i) * Step;
    bb::FireInput input;
    input.shootHeld = held(t);
    bb::FireEvents events = fire.Step(s, Step, input);
    for (int k = 0; k < events.shots; ++k) {
      run.shotTimes.push_back(t);
      fire.OnShotFired();
    }
    run.dryShots += events.dryShot ? 1 : 0;
    run.dryFeedbacks += events.dryFeedback ? 1 : 0;
    run.acknowledgements += events.acknowledgements;
  }
  return run;
}

auto always = [](float) { return true; };
auto never = [](float) { return false; };

TEST(FireControl, ABurstFiresItsShotsAtTheRateOfFireForOneRoundThenPauses) {
  bb::WeaponSettings s = Rifle();
  bb::FireControl fire(s);
  // The steps end at 0.64 s, short of the second burst at 0.2 + 0.5 = 0.7 s, so exactly one burst
  // is seen.
  Trace run = Hold(fire, s, 0, 0.65f, always);
  ASSERT_EQ(run.shotTimes.size(), 3u);
  EXPECT_NEAR(run.shotTimes[0], 0.0f, 1e-4f);
  EXPECT_NEAR(run.shotTimes[1], 0.1f, Step * 1.5f);
  EXPECT_NEAR(run.shotTimes[2], 0.2f, Step * 1.5f);
  EXPECT_EQ(fire.ClipAmount(), 2);
  EXPECT_EQ(run.acknowledgements, 1) << "a burst is acknowledged once, when it starts";

  // The next burst waits 1 / rateOfBurst after the last shot.
  Trace next = Hold(fire, s, 0.65f, 0.2f, always);
  ASSERT_FALSE(next.shotTimes.empty());
  EXPECT_NEAR(next.shotTimes[0], 0.2f + 1 / s.rateOfBurst, Step * 2);
  EXPECT_EQ(fire.ClipAmount(), 1);
}

TEST(FireControl, ABurstPaidForByTheLastRoundFinishesAndTheNextPullOnlyClicks) {
  bb::WeaponSettings s = Rifle();
  s.clipSize = 1;
  // A reload this long cannot bring a round back during the test.
  s.clipReloadTime = 100;
  bb::FireControl fire(s);
  Trace burst = Hold(fire, s, 0, 0.5f, [](float t) { return t < 0.05f; });
  EXPECT_EQ(burst.shotTimes.size(), 3u) << "the clip ran out when the burst began; its shots still go";
  EXPECT_EQ(fire.ClipAmount(), 0);
  EXPECT_EQ(burst.dryShots, 0);

  Trace pull = Hold(fire, s, 1, 1, always);
  EXPECT_TRUE(pull.shotTimes.empty());
  EXPECT_GT(pull.dryShots, 1) << "held, the empty weapon keeps dry-firing at its rate of fire";
  EXPECT_EQ(pull.dryFeedbacks, 1);
}

TEST(FireControl, AReserveRunningOutInsideABurstEndsAtZeroAndLeavesTheTriggerDry) {
  bb::WeaponSettings s = Rifle();
  // Three shots against a reserve of two: the burst is not cut short, and the count must not end
  // at -1.
  s.ammo = 2;
  bb::FireControl fire(s);
  Trace burst = Hold(fire, s, 0, 0.8f, [](float t) { return t < 0.05f; });
  EXPECT_EQ(burst.shotTimes.size(), 3u);
  EXPECT_EQ(fire.CurAmmo(), 0) << "the burst's last shot overdrew the reserve; it is raised back to zero";
  ASSERT_EQ(fire.ClipAmount(), 2);
  // Exactly one step, so the first dry shot can be looked at alone. The next Hold continues the
  // same pull, which is why the feedbacks of both are added up.
  Trace pull = Hold(fire, s, 1, 0.01f, always);
  EXPECT_EQ(pull.dryShots, 1) << "no burst starts without a reserve";
  EXPECT_EQ(fire.ClipAmount(), 0) << "a dry shot empties the clip";
  Trace held = Hold(fire, s, 1.01f, 0.5f, always);
  EXPECT_TRUE(held.shotTimes.empty());
  EXPECT_EQ(pull.dryFeedbacks + held.dryFeedbacks, 1);
}

TEST(FireControl, TheReloadTimerRestartsOnlyForAShotFromAFullClip) {
  bb::WeaponSettings s = Sniper();
  bb::FireControl fire(s);
  // A tap at 0 (from the full clip) and another at 0.5 (from a clip of 2).
  auto taps = [](float t) { return t < 0.005f || (t > 0.495f && t < 0.505f); };
  // Each window reaches half a step either side of its time, so just one step falls into it. At
  // 1.1 s no round is back yet: 3 - 2 = 1.
  Trace run = Hold(fire, s, 0, 1.1f, taps);
  ASSERT_EQ(run.shotTimes.size(), 2u);
  EXPECT_EQ(fire.ClipAmount(), 1);
  // Had the shot at 0.5 s restarted the timer, it would read about 0.6 here.
  EXPECT_NEAR(fire.ClipReloadStatus(), 1.1f, Step * 1.5f) << "the second shot left the running timer alone";

  Hold(fire, s, 1.1f, 0.15f, never);
  EXPECT_EQ(fire.ClipAmount(), 2) << "one round back 1.2 s after the shot from the full clip";
  // The clip is still one short after the first round returns, so the timer runs another 1.2 s by
  // itself and then rests at zero.
  Hold(fire, s, 1.25f, 1.2f, never);
  EXPECT_EQ(fire.ClipAmount(), 3);
  EXPECT_EQ(fire.ClipReloadStatus(), 0);
}

TEST(FireControl, TheDryClickComesOncePerPull) {
  struct Case {
    const char* name;
    bb::WeaponSettings settings;
  };
  bb::WeaponSettings emptySniper = Sniper();
  emptySniper.clipSize = 0;
  bb::WeaponSettings emptyRifle = Rifle();
  emptyRifle.clipSize = 0;
  bb::WeaponSettings noReserve = Sniper();
  noReserve.ammo = 0;
  for (const Case& c : {Case{"empty single-shot clip", emptySniper}, Case{"empty burst clip", emptyRifle},
                        Case{"no reserve", noReserve}}) {
    bb::FireControl fire(c.settings);
    // Held for a second, released, pulled again.
    Trace run = Hold(fire, c.settings, 0, 2, [](float t) { return t < 1 || t >= 1.2f; });
    EXPECT_TRUE(run.shotTimes.empty()) << c.name;
    EXPECT_GT(run.dryShots, 2) << c.name;
    EXPECT_EQ(run.acknowledgements, run.dryShots) << c.name;
    // Two pulls, from 0 to 1 s and from 1.2 s on, give two clicks, however many dry shots each
    // holds.
    EXPECT_EQ(run.dryFeedbacks, 2) << c.name;
  }
}

TEST(FireControl, ATapShorterThanAStepStillFires) {
  bb::WeaponSettings s = Sniper();
  bb::FireControl fire(s);
  bb::FireInput tap;
  // Only the press is set, not the hold, as when the trigger goes down and up between two steps.
  tap.shootPressed = true;
  EXPECT_EQ(fire.Step(s, Step, tap).shots, 1);
  EXPECT_TRUE(fire.AfterShootGoing());
}

}  // namespace
