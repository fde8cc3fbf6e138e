/*
 * Builds the custom games scene: a connector, a canvas with a backdrop and safe area, and the
 * lobby panel inside it. MenuLookWidgets supplies factories that build the template's widgets and
 * then restyle them, and the panel receives them when it is built. Afterwards the map selector is
 * changed to show a picture in place of a name, kept up to date by a selection listener.
 * Registration also installs the same factories as the lobby's defaults.
 */
#include "scenes/CustomGamesScene.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "matchmaking/Connector.h"
#include "matchmaking/lobby/LobbyScript.h"
#include "matchmaking/lobby/SampleMainMenu.h"
#include "meta/views/MenuStyle.h"
#include "meta/views/MenuViews.h"
#include "services/feedback/SetCanvasSafeArea.h"
#include "shooter/LobbyWidgetViews.h"

namespace bb {

using namespace engine;

namespace {

// Room rows are built at this size; the player row size below is also used to fit the row's label.
constexpr Vec2 RoomRowSize{1000, 96};
constexpr Vec2 PlayerRowSize{480, 72};

void Outlined(Text& text) {
  text.bold = true;
  text.outlineWidth = 3;
  text.outlineColor = menu::Ink;
}

// The template's widgets in the menu's look: art pictures for rows and arrows, bold outlined labels.
LobbyBrowserUI::Widgets MenuLookWidgets() {
  // Each factory lets the template's view build itself first and then changes its parts. Parts are
  // looked up and checked for null, so one that is absent is skipped and the widget is still
  // returned.
  LobbyBrowserUI::Widgets widgets;
  widgets.selector = [](GameObject& parent, Vec2 position, Vec2 size) -> shooter::OptionSelector& {
    auto& selector = shooter::OptionSelectorView::Build(parent, position, size);
    for (const char* arrow : {"Previous", "Next"})
      if (Transform* button = selector.gameObject().transform().Find(arrow))
        menu::SetPicture(button->gameObject(), "ButtonBlue", Color::FromBytes(60, 120, 220));
    if (Text* label = selector.label.get()) {
      label->color = menu::Ink;
      label->bold = true;
      label->gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, 0};  // no icon above it here
    }
    return selector;
  };
  widgets.chat = [](GameObject& parent, Vec2 position, Vec2 size) -> shooter::ChatBox& {
    auto& chat = shooter::ChatBoxView::Build(parent, position, size);
    menu::SetPicture(chat.gameObject(), "PanelDark", Color::FromBytes(20, 22, 34, 200));
    // The same limit is set on the input field below, so a message typed to its full length still
    // fits the chat's line length.
    chat.maxLineLength = LobbyChat::MaxChars;
    if (Text* lines = chat.display.get()) {
      lines->wrap = true;  // one chat line per text line, long ones folded
      lines->verticalAlignment = TextVerticalAlign::Top;
      lines->fontSize = 30;
      // Clear of the panel's thick border above and the input field below.
      auto* rect = lines->gameObject().GetComponent<RectTransform>();
      rect->anchoredPosition = {0, 20};
      // The text area is 50 narrower and 100 lower than the box: a 600 by 400 chat gives 550 by
      // 300.
      rect->sizeDelta = {size.x - 50, size.y - 100};
    }
    if (InputField* field = chat.input.get()) {
      field->characterLimit = static_cast<int>(LobbyChat::MaxChars);
      menu::SetPicture(field->gameObject(), "Slot", Color::FromBytes(250, 250, 250));
    }
    return chat;
  };
  widgets.roomRow = [](GameObject& parent) -> shooter::RoomRow& {
    auto& row = shooter::RoomRowView::Build(parent, RoomRowSize);
    menu::SetPicture(row.gameObject(), "PanelDark", Color::FromBytes(40, 44, 64, 220));
    // The button and its label are found by object name, so renaming them in the template's view
    // would leave them unstyled without any error.
    if (Transform* join = row.gameObject().transform().Find("Join")) {
      menu::SetPicture(join->gameObject(), "ButtonGreen", Color::FromBytes(60, 170, 90));
      if (Transform* label = join->Find("Label")) Outlined(menu::TextOf(label->gameObject()));
    }
    if (Text* label = row.label.get()) Outlined(*label);
    return row;
  };
  widgets.playerRow = [](GameObject& parent) -> shooter::PlayerRow& {
    auto& row = shooter::PlayerRowView::Build(parent, PlayerRowSize);
    menu::SetPicture(row.gameObject(), "PanelDark", Color::FromBytes(40, 44, 64, 200));
    if (Text* label = row.label.get()) {
      Outlined(*label);
      // Leaves 40 units of the row's width free: 480 - 40 = 440.
      label->gameObject().GetComponent<RectTransform>()->sizeDelta = {PlayerRowSize.x - 40, PlayerRowSize.y};
    }
    return row;
  };
  return widgets;
}

// The map's own picture (a file of the map folder, not a sprite sheet) over its name in the selector.
void ShowMapIcon(shooter::OptionSelectorView& selector) {
  // Each early return leaves the icon as it was, so a picture that fails to load does not clear
  // the one shown before.
  Image* icon = selector.icon.get();
  const shooter::OptionItem* map = selector.selected();
  if (!icon || !map || map->icon.empty() || !Application::HasCurrent()) return;
  SDL_Renderer* renderer = Application::Current().renderer();
  if (!renderer) return;
  std::shared_ptr<Texture> texture = Textures::Load(renderer, map->icon);
  if (!texture) return;
  // Starts from a fresh sprite so that no setting of the previous one carries over; the region
  // then covers the whole texture.
  icon->sprite = Sprite{};
  icon->sprite.texture = texture;
  icon->sprite.region = {0, 0, texture->width(), texture->height()};
  icon->gameObject().SetActive(true);
}

}  // namespace

SampleMainMenu& BuildCustomGamesScene() {
  Connector::EnsureExists();
  GameObject& canvas = UiFactory::Canvas("CustomGamesCanvas");
  canvas.AddComponent<FocusScope>();
  MenuViews::BuildBackdrop(canvas);
  GameObject& safe = UiFactory::Node("SafeArea", canvas);
  safe.GetComponent<RectTransform>()->StretchToParent();
  safe.AddComponent<SetCanvasSafeArea>();
  SampleMainMenu& panel = SampleMainMenu::Build(safe, MenuLookWidgets());
  // The lobby holds the selector by a more general type. If it is not this view, the picture
  // layout and the listener are skipped and the selector stays as built.
  if (auto* maps = dynamic_cast<shooter::OptionSelectorView*>(panel.lobby->mapSelector.get())) {
    // The picture between the arrows; the caption above already names the map.
    if (Image* icon = maps->icon.get()) {
      auto* rect = icon->gameObject().GetComponent<RectTransform>();
      rect->anchoredPosition = {0, 0};
      rect->sizeDelta = {220, 104};
    }
    if (Text* label = maps->label.get()) label->gameObject().SetActive(false);
    // The listener keeps a reference that is checked on use, not a bare pointer that could dangle
    // once the selector is destroyed.
    Ref<shooter::OptionSelectorView> selector(*maps);
    maps->onSelectionChanged.AddListener([selector](int) {
      if (shooter::OptionSelectorView* live = selector.get()) ShowMapIcon(*live);
    });
    // The listener reacts to later changes only, so the map selected at the start is shown by
    // hand.
    ShowMapIcon(*maps);
  }
  // The scene can run without a main menu registered; the back button then loads nothing.
  panel.onBack.AddListener([] {
    if (SceneManager::Has("MainMenu")) SceneManager::LoadScene("MainMenu");
  });
  panel.Show();
  // The script object is made only when a role was requested, so a normal run has none.
  if (LobbyScript::Requested() != LobbyScript::Role::None) {
    // Kept across the match's scene load, so it can see the match start and end the run.
    GameObject& holder = GameObject::Create("LobbyScript");
    GameObject::DontDestroyOnLoad(holder);
    auto& script = holder.AddComponent<LobbyScript>();
    script.role = LobbyScript::Requested();
    // Only the holder is kept across scene loads. The panel belongs to this scene, so the script
    // cannot count on it afterwards.
    script.panel = panel;
  }
  return panel;
}

void RegisterCustomGamesScene() {
  // Done at registration, so other menus get this look even if this scene is never opened.
  // BuildCustomGamesScene passes its widgets itself and does not depend on the defaults.
  LobbyBrowserUI::SetDefaultWidgets(MenuLookWidgets());
  SceneManager::Register(CustomGamesSceneName, [] { BuildCustomGamesScene(); });
}

}  // namespace bb
