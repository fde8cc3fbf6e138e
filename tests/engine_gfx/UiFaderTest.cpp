/*
 * Starts UiFader's slides and fades on a view, runs frames, and reads back the view's anchored
 * position and CanvasGroup opacity. SetUp builds a new full-stretch view under a canvas, and the
 * tests then share it through the fixture's accessors. Start states are checked straight after the
 * call, before a frame runs; end states are checked after more frames than the duration needs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GfxFixture.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {

class UiFaderTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    GameObject& canvas = UiFactory::Canvas("Canvas");
    view = &UiFactory::Node("TrophyRoad", canvas);
    view->GetComponent<RectTransform>()->StretchToParent();
  }
  RectTransform& rect() { return *view->GetComponent<RectTransform>(); }
  // Reads the CanvasGroup without a null check, so the tests call it only after a fade has been
  // started on the view.
  float alpha() { return view->GetComponent<CanvasGroup>()->alpha; }
  GameObject* view = nullptr;
};

TEST_F(UiFaderTest, FadeInSlidesUpWithQuinticEaseAndFadesInCompletingOnce) {
  int completions = 0;
  UiFader::FadeIn(*view, 0.5f)->OnComplete([&] { ++completions; });
  EXPECT_FLOAT_EQ(alpha(), 0);
  EXPECT_EQ(rect().localPosition(), (Vec2{0, -1000}));
  Frames(13);  // the run's first frame has no elapsed time: 12 steps, 0.2 s of 0.5
  // 0.2 s of 0.5 is t = 0.4, where the first half of the quintic curve gives 16 * 0.4^5 = 0.164,
  // so y is still near -836.
  EXPECT_NEAR(rect().anchoredPosition.y, -1000 * (1 - 16 * std::pow(0.4f, 5.0f)), 0.5f);
  EXPECT_GT(alpha(), 0.6f);  // the opacity uses the default ease, well ahead of the slide
  Frames(20);
  EXPECT_EQ(rect().anchoredPosition, (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(alpha(), 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(UiFaderTest, FadeOutAndTheSimpleFadesStartFromTheirStatedStates) {
  // The off-centre start shows that FadeOut first puts the view back at the origin.
  rect().anchoredPosition = {50, 70};
  UiFader::FadeOut(*view, 0.3f);
  EXPECT_FLOAT_EQ(alpha(), 1);
  EXPECT_EQ(rect().localPosition(), (Vec2{0, 0}));
  Frames(20);
  EXPECT_EQ(rect().anchoredPosition, (Vec2{0, -1000}));
  EXPECT_FLOAT_EQ(alpha(), 0);

  UiFader::FadeInSimple(*view, 0.3f);
  EXPECT_EQ(rect().localPosition(), (Vec2{0, 0}));
  Frames(20);
  EXPECT_FLOAT_EQ(alpha(), 1);
  bool done = false;
  UiFader::FadeOutSimple(*view, 0.3f)->OnComplete([&] { done = true; });
  Frames(20);
  EXPECT_FLOAT_EQ(alpha(), 0);
  EXPECT_TRUE(done);
  EXPECT_EQ(rect().anchoredPosition, (Vec2{0, 0}));
}

TEST_F(UiFaderTest, TweensOfADestroyedViewStopAndKillByObjectStopsAllOfThem) {
  UiFader::FadeIn(*view, 1);
  UiTweens::Scale(*view, 2, 1);
  EXPECT_EQ(UiTweens::Kill(*view), 3);  // the slide, the fade and the scale
  EXPECT_FALSE(Tweener::IsTweening(view));

  int completions = 0;
  UiFader::FadeIn(*view, 1)->OnComplete([&] { ++completions; });
  GameObject::Destroy(*view);
  // 90 frames are 1.5 s, past the 1 s duration, so a surviving tween would have completed by now.
  Frames(90);  // the tweens must not write into the destroyed view
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweener::ActiveCount(), 0u);
}

}  // namespace
