#pragma once
// The custom-games lobby: the list of open custom games, the form that creates one (map, seat count, bots
// on or off, their AI on or off) and the room panel (map, seats, bots, the players, the chat, the host's
// start button and a way out). It drives the connector and follows its events while it is shown; hiding it
// stops the listening. Which of its two panels shows is the menu panel's call (SampleMainMenu): the list
// and form outside a room, the room panel inside one.
//
// The host may start when more than one human is in the room or the room allows bots; the start fills the
// free seats with bots (when allowed) and the match scene loads for the room once every seat is taken.
// Frame thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "matchmaking/lobby/LobbyChat.h"
#include "platform/LobbyWidgets.h"
#include "platform/RoomService.h"

namespace bb {

class Connector;

class LobbyBrowserUI final : public engine::Component {
 public:
  // The template's widgets, made by whoever assembles the screen: each builds one under `parent`.
  struct Widgets {
    std::function<shooter::OptionSelector&(engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size)>
        selector;
    std::function<shooter::ChatBox&(engine::GameObject& parent, engine::Vec2 position, engine::Vec2 size)> chat;
    std::function<shooter::RoomRow&(engine::GameObject& parent)> roomRow;
    std::function<shooter::PlayerRow&(engine::GameObject& parent)> playerRow;
    bool Complete() const { return selector && chat && roomRow && playerRow; }
  };
  // The widgets screens get when they name none: the program installs the template's once at start-up
  // (RegisterCustomGamesScene does), so menus of the game layer can build the lobby too.
  static void SetDefaultWidgets(Widgets widgets);
  static const Widgets& DefaultWidgets();

  static constexpr const char* NoGamesText = "No games are currently available";
  static constexpr const char* CreateFailedText = "Custom game creation failed.";
  // The seat counts the form offers.
  static constexpr int MinSeats = 2;
  static constexpr int MaxSeats = 8;
  static constexpr int DefaultSeats = 4;

  // The list and the creation form.
  engine::Ref<engine::GameObject> browserPanel;
  engine::Ref<engine::GameObject> roomItemHandler;  // the room rows' parent
  engine::Ref<engine::Text> listStatusText;
  engine::Ref<engine::Text> mapNameText;
  engine::Ref<shooter::OptionSelector> mapSelector;
  engine::Ref<shooter::OptionSelector> playerNumberSelector;
  engine::Ref<engine::Toggle> enableBotsOption;
  engine::Ref<engine::Toggle> disableAi;
  engine::Ref<engine::Button> createBTN;
  // The room panel.
  engine::Ref<engine::GameObject> roomPanel;
  engine::Ref<engine::GameObject> playerItemHandler;  // the player rows' parent
  std::function<shooter::RoomRow&(engine::GameObject& parent)> roomItemTemplate;
  std::function<shooter::PlayerRow&(engine::GameObject& parent)> playerItemTemplate;
  engine::Ref<shooter::ChatBox> chatSystem;
  engine::Ref<engine::Text> chosenMapText;
  engine::Ref<engine::Text> chosenPlayerNumberText;
  engine::Ref<engine::Text> enableBotsText;
  engine::Ref<engine::Text> currentNumberOfPlayersInRoomText;
  engine::Ref<engine::Button> startBTN;
  engine::Ref<engine::Button> leaveBTN;

  // Builds both panels under `parent` (a safe-area node): the list and form on the right, the room panel
  // in the middle. Both start hidden and the lobby starts not shown.
  static LobbyBrowserUI& Build(engine::GameObject& parent, const Widgets& widgets);

  // Starts (or stops) following the connector and refreshes the list.
  void Show();
  void Hide();
  bool shown() const { return shown_; }

  // Joins a listed room by its name.
  void Join(const std::string& roomName);
  void Leave();
  // Creates a custom game from the form's choices.
  void Create();
  // On the master client: seats the bots when allowed and arms the match start.
  void StartGame();

  void RefreshBrowser();
  void RefreshPlayerList();

  // The room rows and player rows now listed.
  std::vector<shooter::RoomRow*> roomRows() const;
  std::vector<shooter::PlayerRow*> playerRows() const;
  bool CanStart() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnRoomListUpdate(int count);
  void OnJoinedRoom();
  void OnLeftRoom();
  void OnPlayerJoined(const net::Player& player);
  void OnPlayerLeft(const net::Player& player);
  void FillMapSelector();
  void Listen(Connector& connector);
  void StopListening();
  void AttachChat(net::RoomService* service);
  net::RoomService* Room() const;

  bool shown_ = false;
  int shownMaster_ = 0;  // the master when the player list was last drawn
  engine::Ref<Connector> listening_;
  LobbyChat chat_;
  std::vector<engine::Ref<shooter::RoomRow>> roomRows_;
  std::vector<engine::Ref<shooter::PlayerRow>> playerRows_;
};

}  // namespace bb
