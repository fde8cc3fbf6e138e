#pragma once
// Floating texts that rise out of view, taken from pools (one for world texts, one for UI texts) and placed
// with a named style (colour and offset). One instance in the scene, reached through Instance().
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/core/Vec.h"
#include "engine/render/Color.h"

namespace bb {

class FloatingText;

struct FloatingTextStyle {
  std::string Name;
  engine::Color Color = engine::Color::White();
  engine::Vec3 Offset;
};

class FloatingTexts : public engine::SingletonComponent<FloatingTexts> {
 public:
  engine::Ref<engine::GameObject> floatingTextTemplate;
  engine::Ref<engine::GameObject> floatingTextUiTemplate;
  engine::Ref<engine::GameObject> uiFloatingTextContainer;
  float textZ = -1;
  std::vector<FloatingTextStyle> floatingTextStyles;
  FloatingTextStyle defaultStyle{"Default", engine::Color::White(), {}};

  // A world text at `position` (world units), `stackPosition` text heights above it; nullptr when no copy
  // is free.
  FloatingText* ShowFloatingText(const std::string& text, engine::Vec2 position, const std::string& styleName,
                                 int stackPosition = 0);
  // A UI text at `position` (UI units in the container), without stacking.
  FloatingText* ShowFloatingTextUI(const std::string& text, engine::Vec2 position, const std::string& styleName);

  const FloatingTextStyle& StyleNamed(const std::string& name) const;
  void Awake() override;

 private:
  FloatingText* Show(engine::GameObject* templateObject, const std::string& text, engine::Vec3 position,
                     const FloatingTextStyle& style, int stackPosition, bool ui);
};

}  // namespace bb
