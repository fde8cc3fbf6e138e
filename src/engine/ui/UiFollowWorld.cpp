/*
 * Carries the target's world position through screen and canvas space into the local space of the
 * node's parent, where the pivot is placed.
 */
#include "engine/ui/UiFollowWorld.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiFollowWorld::Follow() {
  GameObject* followed = target.get();
  if (!followed) {
    // Follow only switches the node off; nothing here activates it again when a new target is set.
    if (hideWithoutTarget) gameObject().SetActive(false);
    return;
  }
  auto* rect = GetComponent<RectTransform>();
  Camera* camera = Camera::main();
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!rect || !camera || !canvas) return;
  Vec2 screen = camera->WorldToScreen(followed->transform().position().xy() + worldOffset);
  Vec2 canvasPoint = canvas->ScreenToCanvas(screen);
  RectTransform* parent = rect->parentRect();
  rect->SetLocalPosition(parent ? parent->CanvasToLocal(canvasPoint) : canvasPoint);
}

}  // namespace engine
