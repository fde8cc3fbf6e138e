/*
 * Puts a view at a start opacity and position and tweens it from there; the public fades differ
 * only in the values they hand to one shared helper. Opacity runs on the view's CanvasGroup and
 * the slide on its RectTransform, as two separate tweens of equal duration.
 */
#include "engine/ui/UiFader.h"

#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace engine {
namespace {

CanvasGroup& GroupOf(GameObject& view) {
  if (auto* group = view.GetComponent<CanvasGroup>()) return *group;
  return view.AddComponent<CanvasGroup>();
}

RectTransform& RectOf(GameObject& view) {
  if (auto* rect = view.GetComponent<RectTransform>()) return *rect;
  return view.AddComponent<RectTransform>();
}

TweenHandle Fade(GameObject& view, float fadeTime, float fromAlpha, float toAlpha, Vec2 startLocal, bool slide,
                 Vec2 slideTo) {
  CanvasGroup& group = GroupOf(view);
  RectTransform& rect = RectOf(view);
  // The start values are written before the tweens are made, so whatever opacity and place the
  // view had are dropped at once.
  group.alpha = fromAlpha;
  rect.SetLocalPosition(startLocal);
  // Only the opacity tween is returned, so what a caller sets through that handle does not reach
  // the slide.
  if (slide) UiTweens::AnchorPos(rect, slideTo, fadeTime)->SetEase(Ease::InOutQuint);
  return UiTweens::Fade(group, toAlpha, fadeTime);
}

}  // namespace

TweenHandle UiFader::FadeIn(GameObject& view, float fadeTime) {
  return Fade(view, fadeTime, 0, 1, {0, -SlideDistance}, true, {0, 0});
}

TweenHandle UiFader::FadeInSimple(GameObject& view, float fadeTime) {
  return Fade(view, fadeTime, 0, 1, {0, 0}, false, {});
}

TweenHandle UiFader::FadeOut(GameObject& view, float fadeTime) {
  return Fade(view, fadeTime, 1, 0, {0, 0}, true, {0, -SlideDistance});
}

TweenHandle UiFader::FadeOutSimple(GameObject& view, float fadeTime) {
  return Fade(view, fadeTime, 1, 0, {0, 0}, false, {});
}

}  // namespace engine
