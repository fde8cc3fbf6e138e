#pragma once
// The look shared by the menu views: the game's art (panels, buttons, icons, portraits from the sprite
// manifest), outlined bold texts that stay readable at phone size, and the colours of the menus. Every
// builder here takes positions and sizes in canvas units of the 1920 x 1080 reference. Without a renderer
// (windowless runs) pictures fall back to flat colours, so views build the same either way.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bb {
class SpriteScriptable;
enum class AudioClipType : int;
}  // namespace bb

namespace bb::menu {

inline constexpr engine::Color Cream = engine::Color::FromBytes(255, 244, 222);
inline constexpr engine::Color Ink = engine::Color::FromBytes(44, 30, 62);
inline constexpr engine::Color Gold = engine::Color::FromBytes(255, 204, 64);
inline constexpr engine::Color Dim = engine::Color::FromBytes(12, 10, 28, 170);
inline constexpr engine::Color ErrorRed = engine::Color::FromBytes(232, 64, 64);

// The buttons of the art, by colour.
enum class ButtonStyle { Green, Blue, Orange, Red, Purple, Grey };

// Gives the image of `object` the picture `sheet` (frame `frame`, or the first), as a sliced image when the
// picture has borders; keeps `fallback` as a flat colour when the picture is not available.
void SetPicture(engine::GameObject& object, const std::string& sheet, const engine::Color& fallback,
                const std::string& frame = {});

// A bold text with a dark outline.
engine::GameObject& Label(const std::string& name, engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size,
                          const std::string& text, float fontSize, const engine::Color& color = engine::Color::White(),
                          engine::TextAlign align = engine::TextAlign::Center);
// A text of ink colour without outline, for light panels.
engine::GameObject& InkLabel(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                             engine::Vec2 size, const std::string& text, float fontSize,
                             engine::TextAlign align = engine::TextAlign::Center);
// A picture kept in its proportions, which pointer hits pass through.
engine::GameObject& Picture(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                            engine::Vec2 size, const std::string& sheet, const std::string& frame = {});
// A light ("Panel") or dark ("PanelDark") sliced panel.
engine::GameObject& Panel(const std::string& name, engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size,
                          bool dark = false);
// A button of the art with a bold outlined label ("Label") that shrinks a little while pressed.
engine::GameObject& Button(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                           engine::Vec2 size, const std::string& label, ButtonStyle style, float fontSize = 48);
// A fill bar: a dark sliced back with a gold horizontal fill child ("Fill"); returns the back.
engine::GameObject& Bar(const std::string& name, engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size,
                        const std::string& fillSheet = "BarFillGold");
// A full-screen layer that dims what is under it and takes every tap (popups, reveals).
engine::GameObject& Blocker(const std::string& name, engine::GameObject& parent, const engine::Color& color = Dim);
// A node stretched over its parent: the root of a view.
engine::GameObject& ViewRoot(const std::string& name, engine::GameObject& parent);

// Pins a node to a point of its parent (anchor and pivot 0..1, e.g. {0, 1} for the top left corner) at
// `offset` canvas units from it.
void Pin(engine::GameObject& object, engine::Vec2 anchor, engine::Vec2 offset);

// The game's picture table, or nullptr (logged once) when it cannot be read.
const SpriteScriptable* Pictures();
// Plays a menu effect through the app's MetaAudioManager, when there is one.
void PlaySfx(AudioClipType type);

engine::Text& TextOf(engine::GameObject& object);
engine::Image& ImageOf(engine::GameObject& object);
// The label of a button made by Button.
engine::Text& ButtonLabel(engine::GameObject& button);

}  // namespace bb::menu
