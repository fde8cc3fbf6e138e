/*
 * Tests value animation over time: tweens, sequences, easing functions and animation curves. A
 * tween reads and writes a local variable through a getter and setter, and Tweener::Update
 * advances the active tweens by a scaled and an unscaled time step, so the tests control the clock
 * by counting frames. Tweens live in a shared static list, which is why the fixture clears it
 * after each test. The curve test needs no clock and evaluates its curves directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  // The setters hold the addresses of test locals that are gone by now. A tween left running, such
  // as the endless one, would write through a dangling pointer in the next test's Update.
  void TearDown() override { Tweener::KillAll(); }
  // Frames of 1/60 s, the game's time scaled by `scale`.
  void Run(int frames, float scale = 1.0f) {
    // Only the first argument is scaled. A scale of 0 stands for a paused game in which real time
    // still passes.
    for (int i = 0; i < frames; ++i) Tweener::Update(scale / 60.0f, 1.0f / 60.0f);
  }
  // The tween keeps the address of value, so the variable must live for as long as the tween can
  // be updated.
  std::shared_ptr<ValueTween<float>> FloatTo(float& value, float end, float duration) {
    float* p = &value;
    return Tweener::To<float>([p] { return *p; }, [p](const float& v) { *p = v; }, end, duration);
  }
};

TEST_F(TweenTest, EasesStartAtZeroEndAtOneAndQuinticInOutIsSymmetric) {
  for (Ease ease : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                    Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuint, Ease::OutQuint,
                    Ease::InOutQuint, Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::OutBounce, Ease::OutElastic}) {
    EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-5) << static_cast<int>(ease);
    EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-5) << static_cast<int>(ease);
  }
  EXPECT_NEAR(Evaluate(Ease::InOutQuint, 0.5f), 0.5f, 1e-6);
  // The first half of the curve is 16 * t^5, so a quarter of the way in gives 16 / 1024 =
  // 0.015625.
  EXPECT_NEAR(Evaluate(Ease::InOutQuint, 0.25f), 16 * std::pow(0.25f, 5.0f), 1e-6);
  EXPECT_NEAR(Evaluate(Ease::InOutQuint, 0.25f) + Evaluate(Ease::InOutQuint, 0.75f), 1.0f, 1e-6);
}

TEST_F(TweenTest, GameTimeTweenWaitsOutPausesAndUnscaledOneDoesNot) {
  float scaled = 0;
  float unscaled = 0;
  int completions = 0;
  FloatTo(scaled, 1, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  FloatTo(unscaled, 1, 0.5f)->SetEase(Ease::Linear).SetUnscaled();

  Run(15, 0.0f);  // a quarter second with the game paused
  EXPECT_FLOAT_EQ(scaled, 0);
  // 15 frames are 0.25 s, half of the 0.5 s duration, and they count only for the unscaled tween.
  EXPECT_NEAR(unscaled, 0.5f, 1e-4);

  Run(15, 1.0f);
  EXPECT_NEAR(scaled, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(unscaled, 1);
  Run(30, 1.0f);
  EXPECT_FLOAT_EQ(scaled, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweener::ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItPasses) {
  float value = 3;
  FloatTo(value, 5, 1)->SetDelay(0.5f).SetEase(Ease::Linear);
  Run(24);  // 0.4 s
  value = 4;  // changed during the delay: the tween starts from here
  Run(12);    // 0.6 s: 0.1 s into the animation
  // The start value is read when the delay ends: 4 + 0.1 * (5 - 4) = 4.1. Had it been read at
  // creation, the result would be 3.2.
  EXPECT_NEAR(value, 4.1f, 1e-3);
  Run(60);
  EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
  float restart = 0, yoyo = 0, endless = 0;
  FloatTo(restart, 1, 1)->SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
  FloatTo(yoyo, 1, 1)->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  auto forever = FloatTo(endless, 1, 1);
  forever->SetEase(Ease::Linear).SetLoops(Tween::Endless, LoopType::Yoyo);

  Run(90);  // 1.5 s: half way through the second loop
  EXPECT_NEAR(restart, 0.5f, 1e-3);
  // The yo-yo is on its way back from 1 to 0, so half way through it shows the same value as the
  // restarting tween.
  EXPECT_NEAR(yoyo, 0.5f, 1e-3);
  Run(60);  // 2.5 s
  EXPECT_FLOAT_EQ(restart, 1);  // finished at the end
  EXPECT_FLOAT_EQ(yoyo, 0);     // a yo-yo of two loops ends where it started
  // At 2.5 s the endless yo-yo is half way through its third loop, going up again.
  EXPECT_NEAR(endless, 0.5f, 1e-3);
  EXPECT_TRUE(forever->IsActive());
  Run(600);
  EXPECT_TRUE(forever->IsActive());
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweensAndCanComplete) {
  // The integers serve only as distinct addresses to group tweens by; their values are not used.
  int a = 0, b = 0;
  float x = 0, y = 0, z = 0;
  std::vector<std::string> done;
  FloatTo(x, 1, 1)->SetTarget(&a).OnComplete([&] { done.push_back("x"); });
  FloatTo(y, 1, 1)->SetTarget(&a).OnComplete([&] { done.push_back("y"); });
  FloatTo(z, 1, 1)->SetTarget(&b);
  Run(6);
  EXPECT_TRUE(Tweener::IsTweening(&a));

  EXPECT_EQ(Tweener::Kill(&a), 2);
  float frozenX = x;
  // Two seconds are enough for z to finish, which shows that killing the tweens of a left those of
  // b running.
  Run(120);
  EXPECT_FLOAT_EQ(x, frozenX);
  EXPECT_TRUE(done.empty());  // killed without completing: no completion action
  EXPECT_FALSE(Tweener::IsTweening(&a));
  EXPECT_FLOAT_EQ(z, 1);

  float w = 0;
  FloatTo(w, 7, 1)->SetTarget(&a).OnComplete([&] { done.push_back("w"); });
  Run(1);
  // With completion requested, the value jumps to its end and the completion action runs, though
  // only one frame has passed.
  EXPECT_EQ(Tweener::Kill(&a, true), 1);
  EXPECT_FLOAT_EQ(w, 7);
  EXPECT_EQ(done, std::vector<std::string>{"w"});
}

TEST_F(TweenTest, LinkedTweenStopsWhenItsOwnerGoesAway) {
  float value = 0;
  auto owner = std::make_shared<const bool>(true);
  int completions = 0;
  FloatTo(value, 1, 1)->SetLink(owner).OnComplete([&] { ++completions; });
  Run(30);
  float before = value;
  // The link must not keep the owner alive, or this reset would change nothing. The tween then
  // stops where it is and does not complete.
  owner.reset();
  Run(60);
  EXPECT_FLOAT_EQ(value, before);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, SequenceRunsAppendedJoinedAndCallbacksInOrder) {
  float a = 0, b = 0, c = 0;
  std::vector<std::string> order;
  auto makeTween = [&](float& v, float duration, const char* name) {
    auto t = FloatTo(v, 1, duration);
    t->SetEase(Ease::Linear).OnComplete([&order, name] { order.push_back(name); });
    return t;
  };
  auto sequence = Tweener::CreateSequence();
  // The timeline is a from 0 to 0.5 s, b beside it from 0 to 0.25 s, a gap until 0.75 s, the
  // callback, then c until 1.25 s. The gap counts from the end of the longer a, not from the end
  // of b.
  sequence->Append(makeTween(a, 0.5f, "a"))
      .Join(makeTween(b, 0.25f, "b"))
      .AppendInterval(0.25f)
      .AppendCallback([&] { order.push_back("callback"); })
      .Append(makeTween(c, 0.5f, "c"));
  sequence->OnComplete([&] { order.push_back("sequence"); });
  EXPECT_FLOAT_EQ(sequence->Length(), 1.25f);

  Run(15);  // 0.25 s
  EXPECT_NEAR(a, 0.5f, 1e-3);
  EXPECT_NEAR(b, 1.0f, 1e-3);
  EXPECT_FLOAT_EQ(c, 0);
  Run(31);  // just past 0.75 s: a done, interval passed, callback ran, c starting
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "callback"}));
  Run(30);  // past 1.25 s
  EXPECT_FLOAT_EQ(c, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "callback", "c", "sequence"}));
  EXPECT_EQ(Tweener::ActiveCount(), 0u);
}

TEST_F(TweenTest, ShakeSwingsAroundTheStartAndReturnsToIt) {
  Vec2 position{10, 20};
  Vec2* p = &position;
  Tweener::Shake([p] { return *p; }, [p](const Vec2& v) { *p = v; }, 0.3f, {2, 2}, 10, 90);
  float furthest = 0;
  for (int i = 0; i < 18; ++i) {
    Run(1);
    furthest = std::max(furthest, Vec2::Distance(position, {10, 20}));
    // A strength of 2 on both axes limits the distance to the diagonal, 2 * sqrt(2), or about
    // 2.83.
    EXPECT_LE(Vec2::Distance(position, {10, 20}), 2.0f * std::sqrt(2.0f) + 1e-4);
  }
  EXPECT_GT(furthest, 0.5f);
  // 18 frames add up to 0.3 s only within float rounding, so one more frame makes sure the shake
  // has ended before the exact comparison.
  Run(1);
  EXPECT_EQ(position, (Vec2{10, 20}));
}

TEST_F(TweenTest, CompletionActionMayStartTheNextTween) {
  float value = 0;
  float* p = &value;
  // The action adds a tween while Tweener is still inside Update, so the update loop must tolerate
  // its list growing. The 0.1 s take about six frames each way.
  FloatTo(value, 1, 0.1f)->OnComplete([p] {
    Tweener::To<float>([p] { return *p; }, [p](const float& v) { *p = v; }, 0, 0.1f);
  });
  Run(6);
  EXPECT_FLOAT_EQ(value, 1);
  Run(12);
  EXPECT_FLOAT_EQ(value, 0);
}

TEST(AnimationCurveTest, EvaluatesKeysTangentsAndWrapModes) {
  AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(linear.Evaluate(1), 2);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);  // clamped
  EXPECT_FLOAT_EQ(linear.Evaluate(5), 4);

  AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);  // flat start

  AnimationCurve bob({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}, WrapMode::Loop);
  EXPECT_FLOAT_EQ(bob.Evaluate(0.5f), 1);
  // Looping over a length of 1 maps both 10.5 and -0.5 to the peak at 0.5.
  EXPECT_NEAR(bob.Evaluate(10.5f), 1, 1e-4);
  EXPECT_NEAR(bob.Evaluate(-0.5f), 1, 1e-4);

  AnimationCurve pingPong = AnimationCurve::Linear(0, 0, 1, 1);
  pingPong.SetWrapMode(WrapMode::PingPong);
  // The second pass runs backwards, so 1.25 is read at 2 - 1.25 = 0.75.
  EXPECT_NEAR(pingPong.Evaluate(1.25f), 0.75f, 1e-5);
  // A curve without keys evaluates to 0.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

}  // namespace
