#pragma once
// The menu panel of the custom games: the connection status, the player's name (stored under "name" and
// used as the room nickname), the frame-rate switch, the random search (find match, with its finding
// panel and cancel button) and the way into the custom-games lobby. Every frame it shows which panel fits
// the connection: the room panel while in a room, unless the finding panel shows; the loading panel while
// the client is joining or leaving a room; a pending menu message in its popup.
//
// Show and Hide open and close the panel (the main menu opens it from its custom-games button); the back
// button raises onBack. Frame thread only.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "matchmaking/lobby/LobbyBrowserUI.h"
#include "platform/RoomService.h"

namespace bb {

class SampleMainMenu final : public engine::Component {
 public:
  static constexpr const char* NameKey = "name";
  static constexpr engine::Color ReadyColor{0, 1, 0, 1};
  static constexpr engine::Color NotReadyColor{1, 0.92156863f, 0.015686275f, 1};

  engine::Ref<engine::Text> connectionStatusText;
  engine::Ref<engine::Button> findMatchBTN;
  engine::Ref<engine::Button> customMatchBTN;
  engine::Ref<engine::Button> backBTN;
  engine::Ref<engine::GameObject> findMatchCancelButtonObj;
  engine::Ref<engine::GameObject> findingMatchPanel;
  engine::Ref<engine::Text> matchmakingPlayerCountText;
  engine::Ref<engine::InputField> playerNameInput;
  engine::Ref<engine::GameObject> messagePopupObj;
  engine::Ref<engine::Text> messagePopupText;
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::Toggle> frameRateSetting;
  engine::Ref<LobbyBrowserUI> lobby;

  engine::UiEvent<> onBack;

  // Where the player's name belongs to someone else (the main menu's profile): the field starts from
  // profileName() when it gives one, and a typed or drawn name goes through acceptName, which keeps it and
  // returns the name to use, or refuses it (nullopt: the field gets the current name back). Unset: the name
  // is this panel's own, stored under "name".
  std::function<std::optional<std::string>()> profileName;
  std::function<std::optional<std::string>(const std::string&)> acceptName;

  // What the status line says about a connection, and whether menus that need one may be used.
  struct Status {
    std::string text;
    engine::Color color;
    bool ready = false;
  };
  // Not ready: not connected and ready, or only on the name server, or already in a room. Then the text is
  // "Connecting..." while joining a room (the game-server side) and "Finding network..." otherwise; ready:
  // "Connected! (region) | Ping: ms". Green when connected and ready, yellow otherwise.
  static Status StatusOf(const net::RoomService* service);

  // Builds the panel under `parent` (a safe-area node of a canvas with a FocusScope), the lobby with it,
  // with the given widgets or the game's (LobbyBrowserUI::DefaultWidgets). Call Show to open it.
  static SampleMainMenu& Build(engine::GameObject& parent, const LobbyBrowserUI::Widgets& widgets);
  static SampleMainMenu& Build(engine::GameObject& parent);

  void Show();
  void Hide();

  // A random adjective of the name lists, a space and a random animal.
  static std::string GetRandomName();
  // Takes the name field's text.
  void SetPlayerName();
  // Stores `name` under "name" and makes it the room nickname. A blank name is refused: the field gets the
  // stored one back.
  void SetPlayerName(const std::string& name);
  void RandomizeName();
  // Shows the finding panel and searches at random; a failed search makes the connector's own room.
  void FindMatch();
  void CancelFindMatch();
  // Opens the custom-games lobby.
  void OpenCustomGames();
  // 60 frames a second with the switch on, else 30.
  void ToggleTargetFps();
  void CloseMessagePopup();

  void Start() override;
  void Update() override;

 private:
  net::RoomService* Room() const;
};

}  // namespace bb
