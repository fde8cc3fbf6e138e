/*
 * Builds tweens from a getter and a setter that work on one property of a live object. The lambdas
 * hold plain pointers, so each tween is linked to the life token of the component or object it
 * captures. Make attaches target and link for the ordinary tweens; ShakePosition attaches them
 * itself because it goes through Tweener::Shake.
 */
#include "engine/ui/UiTweens.h"

namespace engine {
namespace {

// The target is the game object even when a component is animated, so a kill by object finds the
// tween; the link follows whichever token the caller passes.
template <typename T>
TweenHandle Make(GameObject& object, const LifeToken& life, std::function<T()> get, std::function<void(const T&)> set,
                 T end, float duration) {
  auto tween = Tweener::To<T>(std::move(get), std::move(set), end, duration);
  tween->SetTarget(&object).SetLink(life);
  return tween;
}

}  // namespace

TweenHandle UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  // The lambdas point at the group, so the group's own token is the link, not its object's.
  return Make<float>(group.gameObject(), group.lifeToken(), [g] { return g->alpha; },
                     [g](const float& v) { g->alpha = v; }, alpha, duration);
}

TweenHandle UiTweens::Fade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  // Writes alpha alone, so red, green and blue can change meanwhile without being overwritten.
  return Make<float>(graphic.gameObject(), graphic.lifeToken(), [g] { return g->color.a; },
                     [g](const float& v) { g->color.a = v; }, alpha, duration);
}

TweenHandle UiTweens::Color(Graphic& graphic, const engine::Color& color, float duration) {
  Graphic* g = &graphic;
  // Writes all four channels. Run together with Fade on the same graphic, both would write alpha
  // and the later write in a frame would win.
  return Make<engine::Color>(graphic.gameObject(), graphic.lifeToken(), [g] { return g->color; },
                             [g](const engine::Color& v) { g->color = v; }, color, duration);
}

TweenHandle UiTweens::AnchorPos(RectTransform& rect, Vec2 position, float duration) {
  RectTransform* r = &rect;
  return Make<Vec2>(rect.gameObject(), rect.lifeToken(), [r] { return r->anchoredPosition; },
                    [r](const Vec2& v) { r->anchoredPosition = v; }, position, duration);
}

TweenHandle UiTweens::Scale(GameObject& object, Vec3 scale, float duration) {
  GameObject* o = &object;
  return Make<Vec3>(object, object.lifeToken(), [o] { return o->transform().localScale; },
                    [o](const Vec3& v) { o->transform().localScale = v; }, scale, duration);
}

TweenHandle UiTweens::LocalMove(GameObject& object, Vec3 position, float duration) {
  GameObject* o = &object;
  // The kind of node is decided once, when the tween is made. For a UI node only x and y of the
  // position are applied; z is dropped by v.xy().
  if (object.GetComponent<RectTransform>()) {
    return Make<Vec3>(object, object.lifeToken(),
                      [o] { return Vec3(o->GetComponent<RectTransform>()->localPosition()); },
                      [o](const Vec3& v) {
                        if (auto* rect = o->GetComponent<RectTransform>()) rect->SetLocalPosition(v.xy());
                      },
                      position, duration);
  }
  return Make<Vec3>(object, object.lifeToken(), [o] { return o->transform().localPosition; },
                    [o](const Vec3& v) { o->transform().localPosition = v; }, position, duration);
}

TweenHandle UiTweens::ShakePosition(GameObject& object, float duration, Vec2 strength, int vibrato, float randomness) {
  GameObject* o = &object;
  TweenHandle tween;
  if (object.GetComponent<RectTransform>()) {
    tween = Tweener::Shake([o] { return o->GetComponent<RectTransform>()->anchoredPosition; },
                           [o](const Vec2& v) {
                             if (auto* rect = o->GetComponent<RectTransform>()) rect->anchoredPosition = v;
                           },
                           duration, strength, vibrato, randomness);
  } else {
    tween = Tweener::Shake([o] { return o->transform().localPosition.xy(); },
                           [o](const Vec2& v) {
                             // The shake is two-dimensional, so z is read back and kept: (3, 4, 5)
                             // moved to (3.5, 4) becomes (3.5, 4, 5).
                             o->transform().localPosition = {v.x, v.y, o->transform().localPosition.z};
                           },
                           duration, strength, vibrato, randomness);
  }
  tween->SetTarget(&object).SetLink(object.lifeToken());
  return tween;
}

}  // namespace engine
