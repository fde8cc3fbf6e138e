/*
 * Flattens the canvas trees into a list of draw items and renders it. RefreshAll sizes and lays
 * out, Collect walks each tree from its root and hands opacity, raycast blocking and clip down to
 * the children, and DrawAll draws the items in list order. Both frame hooks refresh first, so that
 * input and drawing work with the current layout.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayoutRefresher.h"

namespace engine {
namespace {

// State inherited from the ancestors. It is passed by value, so what a node changes reaches its
// descendants but not its siblings.
struct Context {
  float opacity = 1;
  bool blocks = true;
  bool clipped = false;
  SDL_Rect clip{};
};

// Canvas y points up and screen y down, so the top edge is the one converted: y = 10 with height
// 30 converts y = 40.
SDL_FRect ToScreen(const Canvas& canvas, const UiRect& r) {
  Vec2 topLeft = canvas.CanvasToScreen({r.x, r.y + r.height});
  float scale = canvas.scaleFactor();
  return {topLeft.x, topLeft.y, r.width * scale, r.height * scale};
}

void Visit(const Canvas& canvas, GameObject& object, Context context, std::vector<UiDrawItem>& out) {
  // Stopping here also leaves out the node's whole subtree.
  if (!object.activeSelf()) return;
  auto* rect = object.GetComponent<RectTransform>();
  if (!rect) return;
  if (auto* group = object.GetComponent<CanvasGroup>()) {
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    context.opacity *= std::clamp(group->alpha, 0.0f, 1.0f);
    context.blocks = context.blocks && group->blocksRaycasts;
  }
  SDL_FRect screen = ToScreen(canvas, rect->canvasRect());
  float scale = canvas.scaleFactor() * std::fabs(rect->canvasScale().y);
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (!graphic->enabled()) continue;
    UiDrawItem item;
    item.graphic = graphic;
    item.screen = screen;
    item.clip = context.clip;
    item.clipped = context.clipped;
    item.opacity = context.opacity;
    item.raycastable = graphic->raycastTarget && context.blocks;
    item.canvasScale = scale;
    out.push_back(item);
  }
  // The mask is applied after the node's own graphics were queued, so it clips the descendants and
  // not the node itself.
  if (object.GetComponent<RectMask>()) {
    SDL_Rect mine{static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)),
                  static_cast<int>(std::ceil(screen.w)), static_cast<int>(std::ceil(screen.h))};
    if (context.clipped) {
      SDL_Rect both{};
      // Masks that do not overlap leave an empty clip with clipped still true, which DrawAll
      // skips.
      if (!SDL_IntersectRect(&mine, &context.clip, &both)) both = {0, 0, 0, 0};
      context.clip = both;
    } else {
      context.clip = mine;
      context.clipped = true;
    }
  }
  for (Transform* child : object.transform().children()) Visit(canvas, child->gameObject(), context, out);
}

}  // namespace

void UiSystem::RefreshAll() {
  for (Canvas* canvas : Canvas::Sorted()) {
    canvas->Refresh();
    LayoutRefresher::RefreshDynamicLayoutsRecursively(&canvas->gameObject());
  }
}

std::vector<UiDrawItem> UiSystem::Collect() {
  std::vector<UiDrawItem> items;
  for (Canvas* canvas : Canvas::Sorted()) Visit(*canvas, canvas->gameObject(), Context{}, items);
  return items;
}

void UiSystem::DrawAll(SDL_Renderer* renderer) {
  if (!renderer) return;
  // Remembers whether the renderer holds a clip, so that it is lifted before the next unclipped
  // item and after the last one.
  bool clipping = false;
  for (const UiDrawItem& item : Collect()) {
    if (item.opacity <= 0) continue;
    if (item.clipped) {
      if (item.clip.w <= 0 || item.clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer, &item.clip);
      clipping = true;
    } else if (clipping) {
      SDL_RenderSetClipRect(renderer, nullptr);
      clipping = false;
    }
    item.graphic->DrawGraphic(renderer, item.screen, item.opacity, item.canvasScale);
  }
  if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
}

void UiSystem::OnFrameBegin() {
  RefreshAll();
  EventSystem::Process();
  FocusNavigator::Process();
}

void UiSystem::OnDrawUi(SDL_Renderer* renderer) {
  RefreshAll();
  DrawAll(renderer);
  FocusNavigator::DrawHighlight(renderer);
}

}  // namespace engine
