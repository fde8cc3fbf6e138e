#pragma once
// Building blocks of the trophy road and hero screens: skinned pictures, panels, labels and buttons from the
// art's sprite manifest (with flat colours where a picture cannot be drawn, as in windowless runs), the
// menus' palette, and the menu sound of a tap.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/AudioClipType.h"

namespace bb::metaui {

inline constexpr engine::Color Gold = engine::Color::FromBytes(255, 198, 41);
inline constexpr engine::Color Cream = engine::Color::FromBytes(255, 244, 224);
inline constexpr engine::Color Ink = engine::Color::FromBytes(42, 27, 46);
inline constexpr engine::Color Night = engine::Color::FromBytes(27, 20, 48);
inline constexpr engine::Color Plum = engine::Color::FromBytes(58, 49, 112);
inline constexpr engine::Color Mist = engine::Color::FromBytes(185, 192, 224);
inline constexpr engine::Color Grass = engine::Color::FromBytes(91, 217, 74);
inline constexpr engine::Color Warning = engine::Color::FromBytes(255, 90, 74);
// The cost colours of the hero view: red when the player has fewer, else white; green while counting up.
inline constexpr engine::Color Short = {1, 0, 0, 1};
inline constexpr engine::Color Plenty = {1, 1, 1, 1};
inline constexpr engine::Color Rising = {0, 1, 0, 1};

// Sets an image to a sheet's frame (by index or name); false, and the image left as it was, when there is
// no such picture or nothing to draw with.
bool SetPicture(engine::Image& image, const std::string& sheet, int frame = 0);
bool SetPicture(engine::Image& image, const std::string& sheet, const std::string& frameName);

// A picture kept in proportion inside its rectangle; `fallback` colours it when the sheet cannot be drawn.
engine::GameObject& Picture(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                            engine::Vec2 size, const std::string& sheet, const engine::Color& fallback,
                            const std::string& frameName = {});
// A nine-sliced panel, button face or bar.
engine::GameObject& Panel(const std::string& name, engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size,
                          const std::string& sheet, const engine::Color& fallback);
// A horizontal fill bar over a bar back; returns the back, with the fill as its child "Fill".
engine::GameObject& Bar(const std::string& name, engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size,
                        const std::string& fillSheet, const engine::Color& fallback);
engine::Image& FillOf(engine::GameObject& bar);
// An outlined label, readable over any backdrop.
engine::GameObject& Label(const std::string& name, engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size,
                          const std::string& text, float fontSize, engine::TextAlign align = engine::TextAlign::Center,
                          const engine::Color& color = engine::Color::White(), bool bold = true);
// A skinned button that shrinks a little while pressed, with a bold label "Label".
engine::GameObject& Button(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                           engine::Vec2 size, const std::string& label, const std::string& sheet,
                           const engine::Color& fallback);
// A round button showing one of the "Icons" (Close, Back...).
engine::GameObject& IconButton(const std::string& name, engine::GameObject& parent, engine::Vec2 position, float size,
                               const std::string& icon, const std::string& sheet, const engine::Color& fallback);

engine::Text& TextOf(engine::GameObject& object);
// A number after one sign character: "x50", "+28".
std::string Prefixed(char sign, std::int32_t value);
void SetShown(engine::GameObject* object, bool shown);

// Plays a menu sound through the app's MetaAudioManager; nothing when there is none.
void PlaySound(AudioClipType type);

}  // namespace bb::metaui
