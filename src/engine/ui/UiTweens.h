#pragma once
// Ready-made tweens of UI and scene objects. Every tween made here targets the object it animates (so
// Tweener::Kill(&object) stops all of them) and dies with it.
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UiTweens {
 public:
  static TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
  static TweenHandle Fade(Graphic& graphic, float alpha, float duration);
  static TweenHandle Color(Graphic& graphic, const engine::Color& color, float duration);
  static TweenHandle AnchorPos(RectTransform& rect, Vec2 position, float duration);
  static TweenHandle Scale(GameObject& object, Vec3 scale, float duration);
  static TweenHandle Scale(GameObject& object, float scale, float duration) { return Scale(object, {scale, scale, scale}, duration); }
  // Local position of a scene object (its Transform), or of a UI node's pivot within its parent.
  static TweenHandle LocalMove(GameObject& object, Vec3 position, float duration);
  // Shakes a UI node's anchored position (or a scene object's local position) and puts it back.
  static TweenHandle ShakePosition(GameObject& object, float duration, Vec2 strength, int vibrato = 10,
                                   float randomness = 90);
  static int Kill(GameObject& object, bool complete = false) { return Tweener::Kill(&object, complete); }
};

}  // namespace engine
