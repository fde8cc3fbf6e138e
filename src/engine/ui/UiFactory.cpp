/*
 * Builds ready-made widgets as small trees of game objects. Node creates the object, parents it
 * and gives it a RectTransform; Image and Text add a graphic to such a node, and the larger
 * widgets combine these and then attach their behaviour component. References to the child parts
 * are assigned before the initial value is set, so that the visuals match from the start. Each
 * builder returns the widget's outermost object.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

GameObject& UiFactory::Canvas(const std::string& name, int sortingOrder) {
  GameObject& object = GameObject::Create(name);
  object.AddComponent<RectTransform>();
  // Inside these methods the plain name Canvas means the factory function, so component types that
  // share a name with a builder need the engine:: prefix.
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.Refresh();
  return object;
}

GameObject& UiFactory::Node(const std::string& name, GameObject& parent, Vec2 position, Vec2 size) {
  GameObject& object = GameObject::Create(name);
  object.transform().SetParent(&parent.transform(), false);
  auto& rect = object.AddComponent<RectTransform>();
  // The anchors keep their default of 0.5, so position is measured from the parent's centre to the
  // node's centre, and sizeDelta is the actual size.
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return object;
}

GameObject& UiFactory::Image(const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
                             const Color& color) {
  GameObject& object = Node(name, parent, position, size);
  object.AddComponent<engine::Image>().color = color;
  return object;
}

GameObject& UiFactory::Text(const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
                            const std::string& text, float fontSize, const Color& color, TextAlign align) {
  GameObject& object = Node(name, parent, position, size);
  auto& label = object.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = align;
  // Labels opt out of raycasts so that the text does not take pointer hits meant for the widget it
  // lies on.
  label.raycastTarget = false;
  return object;
}

GameObject& UiFactory::Button(const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
                              const std::string& label, const Color& color) {
  GameObject& object = Image(name, parent, position, size, color);
  object.AddComponent<engine::Button>();
  // The zero size is a placeholder until StretchToParent makes the label cover the button. The
  // font follows the height: a button 80 high gets size 36.
  GameObject& text = Text("Label", object, {}, {}, label, size.y * 0.45f);
  text.GetComponent<RectTransform>()->StretchToParent();
  auto* t = text.GetComponent<engine::Text>();
  t->bold = true;
  t->outlineWidth = 2;
  return object;
}

GameObject& UiFactory::Toggle(const std::string& name, GameObject& parent, Vec2 position, const std::string& label,
                              bool isOn) {
  GameObject& object = Image(name, parent, position, {60, 60}, Color::FromBytes(235, 235, 240));
  GameObject& mark = Image("Checkmark", object, {}, {40, 40}, Color::FromBytes(60, 180, 90));
  mark.GetComponent<engine::Image>()->raycastTarget = false;
  // The label is centred 190 to the right and is 300 wide, so it starts at 40, leaving a gap of 10
  // after the box's right edge at 30.
  GameObject& text = Text("Label", object, {190, 0}, {300, 60}, label, 32, Color::White(), TextAlign::Left);
  (void)text;
  auto& toggle = object.AddComponent<engine::Toggle>();
  toggle.checkmark = mark;
  // Comes after the checkmark is assigned: even when isOn is false and nothing changes, this call
  // hides the mark.
  toggle.SetIsOn(isOn, false);
  return object;
}

GameObject& UiFactory::Slider(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, float value) {
  GameObject& object = Image(name, parent, position, size, Color::FromBytes(50, 50, 70));
  GameObject& fill = Image("Fill", object, {}, {}, Color::FromBytes(90, 170, 255));
  auto* fillRect = fill.GetComponent<RectTransform>();
  fillRect->anchorMin = {0, 0};
  // The fill spans the full height and ends at the value's share of the width; with no size delta,
  // the anchors alone define it.
  fillRect->anchorMax = {value, 1};
  fillRect->sizeDelta = {};
  fill.GetComponent<engine::Image>()->raycastTarget = false;
  // The handle is square and taller than the bar: a height of 40 gives 56. Its vertical anchors
  // stay at the middle, and the slider moves only the horizontal ones.
  GameObject& handle = Image("Handle", object, {}, {size.y * 1.4f, size.y * 1.4f}, Color::White());
  handle.GetComponent<engine::Image>()->raycastTarget = false;
  auto& slider = object.AddComponent<engine::Slider>();
  slider.fillRect = *fillRect;
  slider.handleRect = *handle.GetComponent<RectTransform>();
  // Needs both rectangles assigned, since it places the handle and resets the fill's right anchor.
  // The slider's range is still 0 to 1 here, so a value of 1.5 ends up as 1.
  slider.SetValue(value, false);
  return object;
}

GameObject& UiFactory::InputField(const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
                                  const std::string& placeholder) {
  GameObject& object = Image(name, parent, position, size, Color::FromBytes(250, 250, 250));
  auto* image = object.GetComponent<engine::Image>();
  image->outlineColor = Color::FromBytes(60, 60, 80);
  image->outlineWidth = 3;
  float fontSize = size.y * 0.5f;
  GameObject& text = Text("Text", object, {}, {}, "", fontSize, Color::FromBytes(20, 20, 30), TextAlign::Left);
  auto* textRect = text.GetComponent<RectTransform>();
  textRect->StretchToParent();
  // Must follow StretchToParent, which clears sizeDelta. With the centred pivot, -30 insets the
  // text by 15 on each side, so a field 400 wide leaves 370. The placeholder gets the same inset
  // to line up with typed text.
  textRect->sizeDelta = {-30, 0};
  GameObject& hint = Text("Placeholder", object, {}, {}, placeholder, fontSize, Color::FromBytes(140, 140, 150),
                          TextAlign::Left);
  auto* hintRect = hint.GetComponent<RectTransform>();
  hintRect->StretchToParent();
  hintRect->sizeDelta = {-30, 0};
  auto& field = object.AddComponent<engine::InputField>();
  field.textComponent = *text.GetComponent<engine::Text>();
  field.placeholder = *hint.GetComponent<engine::Text>();
  field.SetText("");
  return object;
}

GameObject& UiFactory::ScrollArea(const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
                                  bool vertical) {
  GameObject& object = Image(name, parent, position, size, Color::FromBytes(30, 30, 45, 220));
  GameObject& viewport = Node("Viewport", object);
  viewport.GetComponent<RectTransform>()->StretchToParent();
  viewport.AddComponent<RectMask>();
  GameObject& content = Node("Content", viewport);
  auto* contentRect = content.GetComponent<RectTransform>();
  // Anchoring and pivoting at the top left pins that corner, so the content grows downwards or to
  // the right when the fitter resizes it.
  contentRect->anchorMin = contentRect->anchorMax = {0, 1};
  contentRect->pivot = {0, 1};
  contentRect->anchoredPosition = {};
  // Starts as large as the scroll area. The fitter later replaces the size on the scrolling axis
  // only; the other axis keeps this value.
  contentRect->sizeDelta = size;
  auto& fitter = content.AddComponent<ContentSizeFitter>();
  if (vertical) {
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 10, 10, 10};
    group.spacing = 8;
    // Rows take their width from the group: an area 400 wide has 380 left between the paddings.
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    contentRect->sizeDelta.x = size.x;
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  } else {
    auto& group = content.AddComponent<HorizontalLayoutGroup>();
    group.padding = {10, 10, 10, 10};
    group.spacing = 8;
    group.childControlHeight = true;
    group.childForceExpandHeight = true;
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  }
  auto& scroll = object.AddComponent<ScrollRect>();
  scroll.content = *contentRect;
  scroll.viewport = *viewport.GetComponent<RectTransform>();
  // Only the axis that the fitter sizes can scroll, so a drag across it leaves the content in
  // place.
  scroll.horizontal = !vertical;
  scroll.vertical = vertical;
  return object;
}

// Expects the object returned by ScrollArea, as the ScrollRect and its content are used without a
// check. Add items to the node returned here, because that is the one with the layout group.
GameObject& UiFactory::ContentOf(GameObject& scrollArea) {
  return scrollArea.GetComponent<ScrollRect>()->content->gameObject();
}

}  // namespace engine
