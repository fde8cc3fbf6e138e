#pragma once
// Builds common UI nodes in code: a canvas, plain nodes, images, texts, buttons with a label, toggles,
// sliders, input fields, scroll areas with a viewport and content. Each returns the new object; positions
// and sizes are in canvas units and can be changed afterwards through its RectTransform.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class UiFactory {
 public:
  static GameObject& Canvas(const std::string& name, int sortingOrder = 0);
  static GameObject& Node(const std::string& name, GameObject& parent, Vec2 position = {}, Vec2 size = {100, 100});
  static GameObject& Image(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const Color& color);
  static GameObject& Text(const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
                          const std::string& text, float fontSize = 36, const Color& color = Color::White(),
                          TextAlign align = TextAlign::Center);
  // A coloured button with a centred label child named "Label".
  static GameObject& Button(const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
                            const std::string& label, const Color& color);
  // A box with a checkmark child ("Checkmark") and a label to its right.
  static GameObject& Toggle(const std::string& name, GameObject& parent, Vec2 position, const std::string& label,
                            bool isOn);
  // A track with a fill ("Fill") and a handle ("Handle").
  static GameObject& Slider(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, float value);
  // A box with a "Text" and a "Placeholder" child.
  static GameObject& InputField(const std::string& name, GameObject& parent, Vec2 position, Vec2 size,
                                const std::string& placeholder);
  // A scroll area ("Viewport" with a RectMask, "Content" inside it anchored at the top left). The content
  // gets a layout group along the scroll axis and a size fitter, so items added to it line up.
  static GameObject& ScrollArea(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, bool vertical);
  // The content node of a scroll area made above.
  static GameObject& ContentOf(GameObject& scrollArea);
};

}  // namespace engine
