/*
 * Builds the menu's shared widgets and gives them one look. The builders create a node through
 * UiFactory with a plain fallback colour, and those with art then call SetPicture, which swaps in
 * the sprite if it can be found. Image settings such as Simple or Filled are applied after
 * SetPicture, because it may choose the Sliced type itself. Child names are part of the contract:
 * "Label" in a button and "Fill" in a bar are looked up by name. Pictures and PlaySfx let views
 * run without a picture table or an audio manager.
 */
#include "meta/views/MenuStyle.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteSheets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "meta/MetaAudioManager.h"
#include "meta/SpriteScriptable.h"
#include "services/widgets/Widgets.h"

namespace bb::menu {

using namespace engine;

namespace {

// Null when no application is running, so widgets can be built without asking for an application
// that does not exist.
SDL_Renderer* CurrentRenderer() { return Application::HasCurrent() ? Application::Current().renderer() : nullptr; }

const char* ButtonSheet(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Green: return "ButtonGreen";
    case ButtonStyle::Blue: return "ButtonBlue";
    case ButtonStyle::Orange: return "ButtonOrange";
    case ButtonStyle::Red: return "ButtonRed";
    case ButtonStyle::Purple: return "ButtonPurple";
    case ButtonStyle::Grey: return "ButtonGrey";
  }
  // Reached only by a value outside the enum, which gets the grey art; ButtonFallback ends the
  // same way, so sheet and colour still match.
  return "ButtonGrey";
}

Color ButtonFallback(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Green: return Color::FromBytes(80, 200, 90);
    case ButtonStyle::Blue: return Color::FromBytes(70, 140, 240);
    case ButtonStyle::Orange: return Color::FromBytes(250, 150, 40);
    case ButtonStyle::Red: return Color::FromBytes(230, 70, 60);
    case ButtonStyle::Purple: return Color::FromBytes(160, 100, 230);
    case ButtonStyle::Grey: return Color::FromBytes(110, 120, 140);
  }
  return Color::FromBytes(110, 120, 140);
}

}  // namespace

// Does nothing on an object without an Image. It can be called again on the same object to change
// its picture, as MainMenuView::Refresh does for the hero and the gun.
void SetPicture(GameObject& object, const std::string& sheet, const Color& fallback, const std::string& frame) {
  auto* image = object.GetComponent<engine::Image>();
  if (!image) return;
  Sprite sprite = frame.empty() ? SpriteSheets::Frame(CurrentRenderer(), sheet)
                                : SpriteSheets::Frame(CurrentRenderer(), sheet, frame);
  if (sprite.valid()) {
    image->sprite = sprite;
    // White leaves the art's own colours unchanged; the fallback colour set at creation would
    // otherwise tint it.
    image->color = Color::White();
    if (sprite.hasBorder()) image->type = engine::Image::Type::Sliced;
  } else {
    // Drops the previous sprite too, so a missing picture shows as a plain block of the fallback
    // colour and not as the old picture tinted.
    image->sprite = {};
    image->color = fallback;
  }
}

GameObject& Label(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& text,
                  float fontSize, const Color& color, TextAlign align) {
  GameObject& label = UiFactory::Text(name, parent, position, size, text, fontSize, color, align);
  auto& t = TextOf(label);
  t.bold = true;
  // Large text gets the heavier outline: size 40 and up has 4, while the menu's size 38 captions
  // have 3.
  t.outlineWidth = fontSize >= 40 ? 4 : 3;
  t.outlineColor = Ink;
  t.raycastTarget = false;
  return label;
}

GameObject& InkLabel(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& text,
                     float fontSize, TextAlign align) {
  GameObject& label = UiFactory::Text(name, parent, position, size, text, fontSize, Ink, align);
  TextOf(label).bold = true;
  TextOf(label).raycastTarget = false;
  TextOf(label).wrap = true;
  return label;
}

GameObject& Picture(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& sheet,
                    const std::string& frame) {
  GameObject& picture = UiFactory::Image(name, parent, position, size, Gold);
  SetPicture(picture, sheet, Gold, frame);
  auto& image = ImageOf(picture);
  // Overrides the Sliced type that SetPicture picks for a bordered sprite: an icon is scaled as a
  // whole and keeps its proportions inside the given size.
  image.type = engine::Image::Type::Simple;
  image.preserveAspect = true;
  image.raycastTarget = false;
  return picture;
}

GameObject& Panel(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, bool dark) {
  Color fallback = dark ? Color::FromBytes(44, 36, 90) : Cream;
  GameObject& panel = UiFactory::Image(name, parent, position, size, fallback);
  SetPicture(panel, dark ? "PanelDark" : "Panel", fallback);
  return panel;
}

GameObject& Button(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& label,
                   ButtonStyle style, float fontSize) {
  GameObject& button = UiFactory::Button(name, parent, position, size, label, ButtonFallback(style));
  SetPicture(button, ButtonSheet(style), ButtonFallback(style));
  if (Transform* child = button.transform().Find("Label")) {
    auto& text = TextOf(child->gameObject());
    text.fontSize = fontSize;
    text.bold = true;
    text.color = Color::White();
    text.outlineWidth = 4;
    text.outlineColor = Ink;
    // The text lies over the button, so it must not take the press meant for the button's own
    // image.
    text.raycastTarget = false;
    // The art's highlight sits in the upper part: the label rides a little low to look centred.
    child->gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, -3};
  }
  // Buttons that grow in with a reveal may be pressed before they reach full size: their rest is 1.
  button.AddComponent<PressedButtonTransition>().restScale = {1, 1, 1};
  return button;
}

GameObject& Bar(const std::string& name, GameObject& parent, Vec2 position, Vec2 size, const std::string& fillSheet) {
  GameObject& back = UiFactory::Image(name, parent, position, size, Color::FromBytes(30, 24, 60));
  SetPicture(back, "BarBack", Color::FromBytes(30, 24, 60));
  ImageOf(back).raycastTarget = false;
  GameObject& fill = UiFactory::Image("Fill", back, {}, size, Gold);
  fill.GetComponent<RectTransform>()->StretchToParent();
  SetPicture(fill, fillSheet, Gold);
  auto& image = ImageOf(fill);
  // Filled has to be set after SetPicture, or a bordered fill sprite would turn it back to Sliced
  // and fillAmount would no longer crop the bar. The bar starts empty until its owner sets the
  // amount.
  image.type = engine::Image::Type::Filled;
  image.fillMethod = engine::Image::FillMethod::Horizontal;
  image.fillAmount = 0;
  image.raycastTarget = false;
  return back;
}

GameObject& Blocker(const std::string& name, GameObject& parent, const Color& color) {
  GameObject& blocker = UiFactory::Image(name, parent, {}, {100, 100}, color);
  blocker.GetComponent<RectTransform>()->StretchToParent();
  // Wider than any screen, so a safe-area inset never leaves an undimmed strip at the edges.
  blocker.GetComponent<RectTransform>()->sizeDelta = {400, 400};
  return blocker;
}

GameObject& ViewRoot(const std::string& name, GameObject& parent) {
  GameObject& root = UiFactory::Node(name, parent);
  root.GetComponent<RectTransform>()->StretchToParent();
  root.AddComponent<CanvasGroup>();
  return root;
}

// Fixes an object to a point of its parent, such as an edge, without changing its size. The same
// value serves as anchor and pivot: {1, 0.5} with offset {-70, -210} puts the object's right edge
// 70 units inside the parent's right edge and its middle 210 below the centre.
void Pin(GameObject& object, Vec2 anchor, Vec2 offset) {
  auto* rect = object.GetComponent<RectTransform>();
  // Read before the anchors move, because the size of a stretched rect depends on them. Once both
  // anchors coincide, sizeDelta is the size itself.
  Vec2 size = rect->size();
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->pivot = anchor;
  rect->sizeDelta = size;
  rect->anchoredPosition = offset;
}

// Turns the exception for a missing table into null, which callers must check. Only the first
// failure is logged, so repeated refreshes do not flood the log.
const SpriteScriptable* Pictures() {
  static bool warned = false;
  try {
    return &SpriteScriptable::Instance();
  } catch (const std::exception& error) {
    if (!warned) Log::Error("menu", "no picture table: {}", error.what());
    warned = true;
    return nullptr;
  }
}

void PlaySfx(AudioClipType type) {
  if (MetaAudioManager* audio = MetaAudioManager::instance()) audio->PlaySFX(type);
}

// These accessors dereference without a check: the object must already carry the component, as the
// nodes made by the builders above do.
engine::Text& TextOf(GameObject& object) { return *object.GetComponent<engine::Text>(); }
engine::Image& ImageOf(GameObject& object) { return *object.GetComponent<engine::Image>(); }

// Valid only for a button that has a child named "Label" with a Text on it.
engine::Text& ButtonLabel(GameObject& button) { return TextOf(button.transform().Find("Label")->gameObject()); }

}  // namespace bb::menu
