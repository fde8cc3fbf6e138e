#pragma once
// The fades with which whole views show and hide themselves. A view is a UI node with a canvas group (one is
// added when missing). Each returns the opacity tween, so the caller can attach a completion action.
//   FadeIn:        opacity 0, local position (0, -1000) -> anchored position (0, 0) with quintic in-out, opacity 1
//   FadeInSimple:  opacity 0, local position (0, 0)     -> opacity 1
//   FadeOut:       opacity 1, local position (0, 0)     -> anchored position (0, -1000) with quintic in-out, opacity 0
//   FadeOutSimple: opacity 1, local position (0, 0)     -> opacity 0
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {

class UiFader {
 public:
  static constexpr float SlideDistance = 1000.0f;

  static TweenHandle FadeIn(GameObject& view, float fadeTime);
  static TweenHandle FadeInSimple(GameObject& view, float fadeTime);
  static TweenHandle FadeOut(GameObject& view, float fadeTime);
  static TweenHandle FadeOutSimple(GameObject& view, float fadeTime);
};

}  // namespace engine
