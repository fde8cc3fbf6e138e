#pragma once
// The HUD's look in one place: its colours and the few node builders every part shares (pictures from the
// sprite manifest, outlined labels readable over the fight, plates that grow with their text). Pictures that
// are missing (a run without a renderer) leave a flat colour, so the nodes and their layout stay the same.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bb {

inline constexpr engine::Color HudGold = engine::Color::FromBytes(255, 204, 51);
inline constexpr engine::Color HudInk = engine::Color::FromBytes(42, 27, 46);
inline constexpr engine::Color HudPlateFallback = engine::Color::FromBytes(27, 20, 48, 184);
inline constexpr engine::Color HudHealthOwn = engine::Color::FromBytes(91, 217, 74);
inline constexpr engine::Color HudHealthOther = engine::Color::FromBytes(255, 90, 74);
inline constexpr engine::Color HudShieldBlue = engine::Color::FromBytes(58, 141, 255);

// An image node showing frame `frame` of `sheet` (sliced when the sheet has borders), or `fallback` flat.
engine::GameObject& HudPicture(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                               engine::Vec2 size, const std::string& sheet, const std::string& frame = {},
                               const engine::Color& fallback = HudPlateFallback);
// Points an existing image at a picture (same rules as Picture).
void SetHudPicture(engine::Image& image, const std::string& sheet, const std::string& frame = {},
                   const engine::Color& fallback = HudPlateFallback);
// A text with the dark outline the HUD uses over the world.
engine::GameObject& HudLabel(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                             engine::Vec2 size, const std::string& text, float fontSize,
                             const engine::Color& color = engine::Color::White(),
                             engine::TextAlign align = engine::TextAlign::Center, bool bold = true);
// Sets the label's font to `fontSize`, or smaller (down to 60% of it) so that its text fits `maxWidth`
// canvas units; in a run that draws nothing it stays at `fontSize`.
void FitLabel(engine::Text& label, float maxWidth, float fontSize);
// A glassy plate that sizes itself around a row of children (an icon, a label) with this padding.
engine::GameObject& HudPlate(const std::string& name, engine::GameObject& parent, engine::Vec2 position, float height,
                             float padding = 28, float spacing = 12);

}  // namespace bb
