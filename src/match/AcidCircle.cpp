/*
 * Draws the safe window as an outlined square framed by four panels, and answers whether a point
 * lies outside it. Create builds the object with five children, and from then on they are found
 * again by name rather than through kept pointers. circleSize is the one shared value: Layout
 * turns it into panel places and IsInAcid tests against it, so a change of size has to go through
 * SetAcidHoleSize for picture and test to agree.
 */
#include "match/AcidCircle.h"

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace bb {
namespace {

constexpr const char* PanelNames[] = {"AcidTop", "AcidBottom", "AcidLeft", "AcidRight"};
constexpr const char* EdgeName = "SafeArea";

// Returns the first direct child of exactly this name, or null when there is none; Layout then
// skips that piece.
engine::ShapeRenderer* ShapeOf(engine::GameObject& root, const std::string& name) {
  for (engine::Transform* child : root.transform().children()) {
    if (child->gameObject().name == name) return child->gameObject().GetComponent<engine::ShapeRenderer>();
  }
  return nullptr;
}

}  // namespace

AcidCircle& AcidCircle::Create(engine::Vec3 center, float side, engine::GameObject* parent) {
  engine::GameObject& root = engine::GameObject::Create("AcidCircle");
  if (parent) root.transform().SetParent(&parent->transform(), false);
  root.transform().SetPosition(center);
  auto& acid = root.AddComponent<AcidCircle>();
  for (const char* name : PanelNames) {
    engine::GameObject& panel = engine::GameObject::Create(name);
    panel.transform().SetParent(&root.transform(), false);
    auto& shape = panel.AddComponent<engine::ShapeRenderer>();
    shape.color = acid.acidColor;
    shape.sortingLayer = SortingLayer;
  }
  engine::GameObject& edge = engine::GameObject::Create(EdgeName);
  edge.transform().SetParent(&root.transform(), false);
  auto& outline = edge.AddComponent<engine::ShapeRenderer>();
  outline.color = engine::Color::Clear();
  outline.outlineColor = acid.edgeColor;
  outline.outlinePixels = 3;
  outline.sortingLayer = SortingLayer;
  acid.circleSize = {side, side, side};
  acid.Layout();
  // Hiding switches off the children only, so the root and its component stay active while the
  // zone is hidden.
  acid.SetVisible(false);
  return acid;
}

void AcidCircle::Setup() { SetAcidHoleSize(circleSize); }

void AcidCircle::SetAcidHoleSize(engine::Vec3 size) {
  circleSize = size;
  Layout();
}

void AcidCircle::Layout() {
  engine::GameObject& root = gameObject();
  const float w = circleSize.x;
  const float h = circleSize.y;
  struct Panel {
    engine::Vec2 size;
    engine::Vec3 at;
  };
  // Same order as PanelNames, since Layout pairs the two by index. With a side of 100 the top
  // panel is centred at y = 500 + 50 = 550 and so spans 50 to 1050, its lower edge on the window's
  // upper edge.
  const Panel panels[] = {
      {{PanelDepth, PanelDepth}, {0, PanelDepth / 2 + h / 2, 0}},
      {{PanelDepth, PanelDepth}, {0, -PanelDepth / 2 - h / 2, 0}},
      {{PanelDepth, h}, {-PanelDepth / 2 - w / 2, 0, 0}},
      {{PanelDepth, h}, {PanelDepth / 2 + w / 2, 0, 0}},
  };
  for (std::size_t i = 0; i < std::size(PanelNames); ++i) {
    if (auto* shape = ShapeOf(root, PanelNames[i])) {
      shape->size = panels[i].size;
      shape->transform().localPosition = panels[i].at;
    }
  }
  if (auto* edge = ShapeOf(root, EdgeName)) edge->size = {w, h};
}

bool AcidCircle::IsInAcid(engine::Vec3 position) const {
  const engine::Vec3 center = transform().position();
  // The comparison is strict: with a side of 100 and the centre at x = 10, x = 60 is 50 away and
  // not in the acid, while 60.5 is.
  return std::abs(position.x - center.x) > circleSize.x / 2 || std::abs(position.y - center.y) > circleSize.y / 2;
}

void AcidCircle::SetVisible(bool on) {
  for (engine::Transform* child : gameObject().transform().children()) child->gameObject().SetActive(on);
}

bool AcidCircle::IsVisible() const {
  // Returns on the first child, which can speak for the others because SetVisible switches them
  // together.
  for (engine::Transform* child : gameObject().transform().children()) return child->gameObject().activeSelf();
  return false;
}

}  // namespace bb
