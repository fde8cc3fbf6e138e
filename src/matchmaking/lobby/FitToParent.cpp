/*
 * Sizes a node to its design size and shrinks it evenly to fit its parent.
 */
#include "matchmaking/lobby/FitToParent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace bb {

void FitToParent::Fit() {
  auto* rect = GetComponent<engine::RectTransform>();
  engine::Transform* parent = gameObject().transform().parent();
  auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  // A zero or negative design size must not reach the divisions below.
  if (!rect || !parentRect || designSize.x <= 0 || designSize.y <= 0) return;
  const engine::Vec2 room = parentRect->size();
  // The tighter axis decides: a 1335 by 900 parent of the default design gives min(0.75, 0.9) =
  // 0.75. Shrinking stops at a tenth.
  const float scale = std::clamp(std::min(room.x / designSize.x, room.y / designSize.y), 0.1f, 1.0f);
  rect->sizeDelta = designSize;
  rect->anchoredPosition = {0, 0};
  gameObject().transform().localScale = {scale, scale, 1};
}

}  // namespace bb
