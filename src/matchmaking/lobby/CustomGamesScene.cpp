/*
 * Builds the custom games scene and gives the lobby's widgets the look of the menu.
 * BuildCustomGamesScene sets up the connector, the canvas and a safe area, then builds the panel
 * inside it with the widgets from MenuLookWidgets and shows it. The widgets are factories: the
 * lobby calls them later for its selectors, chat box and rows. RegisterCustomGamesScene ties the
 * whole construction to the scene's name.
 */
#include "matchmaking/lobby/CustomGamesScene.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "matchmaking/Connector.h"
#include "matchmaking/lobby/SampleMainMenu.h"
#include "meta/views/MenuStyle.h"
#include "meta/views/MenuViews.h"
#include "services/feedback/SetCanvasSafeArea.h"
#include "shooter/LobbyWidgetViews.h"

namespace bb {

using namespace engine;

namespace {

constexpr Vec2 RoomRowSize{1000, 96};
constexpr Vec2 PlayerRowSize{480, 72};

void Outlined(Text& text) {
  text.bold = true;
  text.outlineWidth = 3;
  text.outlineColor = menu::Ink;
}

// The template's widgets in the menu's look: art pictures for rows and arrows, bold outlined labels.
LobbyBrowserUI::Widgets MenuLookWidgets() {
  LobbyBrowserUI::Widgets widgets;
  widgets.selector = [](GameObject& parent, Vec2 position, Vec2 size) -> shooter::OptionSelector& {
    auto& selector = shooter::OptionSelectorView::Build(parent, position, size);
    // Parts of the shared views are found by child name, and one that is not there is skipped, so
    // a renamed child loses its menu look without an error.
    for (const char* arrow : {"Previous", "Next"})
      if (Transform* button = selector.gameObject().transform().Find(arrow))
        menu::SetPicture(button->gameObject(), "ButtonBlue", Color::FromBytes(60, 120, 220));
    if (Text* label = selector.label.get()) {
      label->color = menu::Ink;
      label->bold = true;
    }
    return selector;
  };
  widgets.chat = [](GameObject& parent, Vec2 position, Vec2 size) -> shooter::ChatBox& {
    auto& chat = shooter::ChatBoxView::Build(parent, position, size);
    menu::SetPicture(chat.gameObject(), "PanelDark", Color::FromBytes(20, 22, 34, 200));
    // The box and the input field below take the same limit from LobbyChat, so they cannot drift
    // apart.
    chat.maxLineLength = LobbyChat::MaxChars;
    if (Text* lines = chat.display.get()) {
      lines->wrap = true;  // one chat line per text line, long ones folded
      lines->verticalAlignment = TextVerticalAlign::Top;
      lines->fontSize = 30;
      // Clear of the panel's thick border above and the input field below.
      auto* rect = lines->gameObject().GetComponent<RectTransform>();
      rect->anchoredPosition = {0, 20};
      // For the 500 by 460 chat box of the lobby this leaves 450 by 360 for the text.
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
      // Narrower than the row by 40, which makes 440 by 72, so that a long name stays off the
      // panel's border.
      label->gameObject().GetComponent<RectTransform>()->sizeDelta = {PlayerRowSize.x - 40, PlayerRowSize.y};
    }
    return row;
  };
  return widgets;
}

}  // namespace

SampleMainMenu& BuildCustomGamesScene() {
  // Comes before the panel is built and shown, because LobbyBrowserUI::Show gives up when there is
  // no connector.
  Connector::EnsureExists();
  GameObject& canvas = UiFactory::Canvas("CustomGamesCanvas");
  canvas.AddComponent<FocusScope>();
  MenuViews::BuildBackdrop(canvas);
  GameObject& safe = UiFactory::Node("SafeArea", canvas);
  safe.GetComponent<RectTransform>()->StretchToParent();
  safe.AddComponent<SetCanvasSafeArea>();
  SampleMainMenu& panel = SampleMainMenu::Build(safe, MenuLookWidgets());
  panel.onBack.AddListener([] {
    // Where no main menu scene is registered, the back button does nothing.
    if (SceneManager::Has("MainMenu")) SceneManager::LoadScene("MainMenu");
  });
  panel.Show();
  return panel;
}

void RegisterCustomGamesScene() {
  SceneManager::Register(CustomGamesSceneName, [] { BuildCustomGamesScene(); });
}

}  // namespace bb
