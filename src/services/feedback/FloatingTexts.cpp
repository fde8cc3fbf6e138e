/*
 * Shows short texts by drawing copies from pools that Awake prepares for the world and UI
 * templates. Both public calls resolve a style by name and meet in Show, which places the copy
 * while it is being spawned and then sets its text and colour. A null result means that no text
 * could be shown, so callers must check it.
 */
#include "services/feedback/FloatingTexts.h"

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "services/feedback/FloatingText.h"
#include "services/pools/PoolManager.h"

namespace bb {

void FloatingTexts::Awake() {
  // Replaces whatever default was set before, so unknown style names fall back to white without an
  // offset.
  defaultStyle = {"Default", engine::Color::White(), {}};
  PoolManager* pools = PoolManager::Instance();
  if (!pools) {
    if (floatingTextTemplate || floatingTextUiTemplate)
      engine::Log::Warning("FloatingTexts", "no PoolManager in the scene: floating texts cannot be shown");
    return;
  }
  if (engine::GameObject* world = floatingTextTemplate.get()) pools->CreatePoolIfNotExists(world, 10, true, nullptr);
  if (engine::GameObject* ui = floatingTextUiTemplate.get())
    pools->CreatePoolIfNotExists(ui, 10, true, uiFloatingTextContainer.get());
}

// The first style with the name wins. The reference points into the list or at the default, so it
// must not be kept across changes to the list.
const FloatingTextStyle& FloatingTexts::StyleNamed(const std::string& name) const {
  for (const auto& style : floatingTextStyles)
    if (style.Name == name) return style;
  return defaultStyle;
}

FloatingText* FloatingTexts::Show(engine::GameObject* templateObject, const std::string& text, engine::Vec3 position,
                                  const FloatingTextStyle& style, int stackPosition, bool ui) {
  PoolManager* pools = PoolManager::Instance();
  if (!templateObject || !pools) return nullptr;
  float z = textZ;
  // Pools are addressed by the template's name, so the world and UI templates need different
  // names.
  engine::GameObject* copy = pools->Spawn(templateObject->name, [&](engine::GameObject& object) {
    auto* floating = object.GetComponent<FloatingText>();
    float height = floating && stackPosition != 0 ? floating->Height() : 0.0f;
    // With y 3, a height of 0.5, stack position 2 and a style offset of 0.25, the text lands at y
    // 4.25. Depth comes from textZ plus the style's offset; position.z is not used.
    engine::Vec3 placed{position.x + style.Offset.x, position.y + height * static_cast<float>(stackPosition) + style.Offset.y,
                        z + style.Offset.z};
    // UI copies are placed relative to their parent, world copies in world coordinates.
    if (auto* rect = object.GetComponent<engine::RectTransform>(); rect && ui) {
      rect->SetLocalPosition(placed.xy());
      object.transform().localPosition.z = placed.z;
    } else {
      object.transform().SetPosition(placed);
    }
  });
  if (!copy) return nullptr;
  auto* floating = copy->GetComponent<FloatingText>();
  if (!floating) return nullptr;
  floating->SetText(text);
  floating->SetColor(style.Color);
  return floating;
}

FloatingText* FloatingTexts::ShowFloatingText(const std::string& text, engine::Vec2 position,
                                              const std::string& styleName, int stackPosition) {
  return Show(floatingTextTemplate.get(), text, {position.x, position.y, 0}, StyleNamed(styleName), stackPosition, false);
}

FloatingText* FloatingTexts::ShowFloatingTextUI(const std::string& text, engine::Vec2 position,
                                                const std::string& styleName) {
  return Show(floatingTextUiTemplate.get(), text, {position.x, position.y, 0}, StyleNamed(styleName), 0, true);
}

}  // namespace bb
