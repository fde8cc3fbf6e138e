/*
 * Makes the widgets of the menu screens by creating a plain object in a fallback colour and then
 * trying to put a picture on it. Every picture goes through SetPicture and Apply, which change the
 * image only when the sprite is valid, so a widget without its art stays a flat coloured shape
 * with the same layout. The larger builders rest on the smaller ones: Bar is two Panels, and
 * IconButton is a Button with a Picture on top. The functions keep no state of their own; the
 * objects they return belong to the parent's tree.
 */
#include "meta/ui/MetaUi.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/render/SpriteSheets.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "meta/MetaAudioManager.h"
#include "services/widgets/Widgets.h"

namespace bb::metaui {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Asks HasCurrent before Current, so with no application running the result is null.
SDL_Renderer* Renderer() {
  return engine::Application::HasCurrent() ? engine::Application::Current().renderer() : nullptr;
}

// The tint goes to white because it multiplies the picture: a fallback such as Gold left in place
// would colour the art. On an invalid sprite that fallback has to stay, so nothing is touched.
bool Apply(engine::Image& image, const engine::Sprite& sprite) {
  if (!sprite.valid()) return false;
  image.sprite = sprite;
  image.color = Color::White();
  return true;
}

}  // namespace

bool SetPicture(engine::Image& image, const std::string& sheet, int frame) {
  return Apply(image, engine::SpriteSheets::Frame(Renderer(), sheet, frame));
}

bool SetPicture(engine::Image& image, const std::string& sheet, const std::string& frameName) {
  return Apply(image, engine::SpriteSheets::Frame(Renderer(), sheet, frameName));
}

GameObject& Picture(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& sheet,
                    const Color& fallback, const std::string& frameName) {
  GameObject& object = engine::UiFactory::Image(name, parent, position, size, fallback);
  auto* image = object.GetComponent<engine::Image>();
  image->preserveAspect = true;
  // Pictures lie on top of buttons and panels; as raycast targets they would catch the taps meant
  // for what is beneath.
  image->raycastTarget = false;
  // With no frame name the sheet's frame 0 is shown, the default of the other overload.
  if (frameName.empty()) {
    SetPicture(*image, sheet);
  } else {
    SetPicture(*image, sheet, frameName);
  }
  return object;
}

GameObject& Panel(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& sheet,
                  const Color& fallback) {
  GameObject& object = engine::UiFactory::Image(name, parent, position, size, fallback);
  auto* image = object.GetComponent<engine::Image>();
  // Slicing needs a picture's borders, so a panel left in its fallback colour keeps the image type
  // it was made with. The raycast setting is also left alone; callers that want taps to pass
  // switch it off, as Bar does.
  if (SetPicture(*image, sheet)) image->type = engine::Image::Type::Sliced;
  return object;
}

GameObject& Bar(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& fillSheet,
                const Color& fallback) {
  GameObject& back = Panel(name, parent, position, size, "BarBack", Night);
  back.GetComponent<engine::Image>()->raycastTarget = false;
  GameObject& fill = Panel("Fill", back, {}, size, fillSheet, fallback);
  // Follows the back's rectangle from here on, so resizing the bar resizes its fill.
  fill.GetComponent<engine::RectTransform>()->StretchToParent();
  // The type is set after Panel has run, since Panel may have chosen Sliced.
  auto* image = fill.GetComponent<engine::Image>();
  // A filled image crops its picture instead of slicing it: the rounded ends stay at the bar's ends.
  image->type = engine::Image::Type::Filled;
  image->fillMethod = engine::Image::FillMethod::Horizontal;
  image->raycastTarget = false;
  return back;
}

// Only for an object with a child "Fill" that carries an Image, as Bar makes it; neither is tested
// for.
engine::Image& FillOf(GameObject& bar) {
  return *bar.transform().Find("Fill")->gameObject().GetComponent<engine::Image>();
}

GameObject& Label(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& text,
                  float fontSize, engine::TextAlign align, const Color& color, bool bold) {
  GameObject& object = engine::UiFactory::Text(name, parent, position, size, text, fontSize, color, align);
  auto& label = *object.GetComponent<engine::Text>();
  label.bold = bold;
  // Large text gets the thicker outline: size 46 has 3, size 32 has 2.
  label.outlineWidth = fontSize >= 40 ? 3.0f : 2.0f;
  label.outlineColor = Ink;
  return object;
}

GameObject& Button(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& label,
                   const std::string& sheet, const Color& fallback) {
  GameObject& object = engine::UiFactory::Button(name, parent, position, size, label, fallback);
  auto* image = object.GetComponent<engine::Image>();
  if (SetPicture(*image, sheet)) image->type = engine::Image::Type::Sliced;
  if (engine::Transform* text = object.transform().Find("Label")) {
    auto& t = *text->gameObject().GetComponent<engine::Text>();
    // The label grows with the button up to a limit: a height of 100 gives 42, while 130 would
    // give 54.6 and is held at 46.
    t.fontSize = std::min(size.y * 0.42f, 46.0f);
    t.outlineWidth = 3;
    t.outlineColor = Ink;
    // The face's highlight sits in its upper part: the label rests a little lower.
    text->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0, -4};
  }
  object.AddComponent<PressedButtonTransition>();
  return object;
}

// The button's own label is left empty and the icon takes its place at 62% of the size: a 104
// button has an icon of about 64.5, raised by 3.
GameObject& IconButton(const std::string& name, GameObject& parent, Vec2 position, float size, const std::string& icon,
                       const std::string& sheet, const Color& fallback) {
  GameObject& object = Button(name, parent, position, {size, size}, "", sheet, fallback);
  Picture("Icon", object, {0, 3}, {size * 0.62f, size * 0.62f}, "Icons", Color::White(), icon);
  return object;
}

// The Text must sit on the object itself, as with Label; for a Button, pass its "Label" child.
engine::Text& TextOf(GameObject& object) { return *object.GetComponent<engine::Text>(); }

// The sign goes in front whatever the value is, so a negative number keeps its minus: '+' with -5
// gives "+-5".
std::string Prefixed(char sign, std::int32_t value) {
  // Built in place: GCC 12 warns (wrongly) about the memcpy of a literal joined with a number.
  std::string text = std::to_string(value);
  text.insert(text.begin(), sign);
  return text;
}

// Compares the object's own flag, not whether its parents are active, and skips the call when
// nothing changes, so repeated updates cost little. Null is allowed.
void SetShown(GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void PlaySound(AudioClipType type) {
  if (MetaAudioManager* audio = MetaAudioManager::instance()) audio->PlaySFX(type);
}

}  // namespace bb::metaui
