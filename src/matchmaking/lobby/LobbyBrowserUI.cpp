/*
 * Builds and runs the lobby: the list of open games with its creation form, and the panel of the
 * joined room with players and chat. Build creates the widgets once; Show then registers with the
 * connector, whose events drive the redrawing of rows and texts. Presses go the other way, through
 * Join, Create, Leave and StartGame to the connector, and their results come back as events.
 * Update polls what is not followed by an event here, such as a change of host. Hide and OnDestroy
 * undo the registration.
 */
#include "matchmaking/lobby/LobbyBrowserUI.h"

#include <cassert>

#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "matchmaking/Connector.h"
#include "matchmaking/MapScriptable.h"
#include "meta/views/MenuStyle.h"
#include "platform/MenuMessage.h"

namespace bb {

using namespace engine;

namespace {

constexpr const char* kLog = "Lobby";
constexpr Vec2 PanelPosition{300, -40};
constexpr Vec2 PanelSize{1120, 880};

// A toggle of the form on the light panel: a larger box for fingers, its label in ink.
Toggle& FormToggle(const std::string& name, GameObject& parent, Vec2 position, const std::string& label) {
  GameObject& object = UiFactory::Toggle(name, parent, position, label, false);
  object.GetComponent<RectTransform>()->sizeDelta = {76, 76};
  menu::SetPicture(object, "Slot", Color::FromBytes(250, 250, 250));
  if (Transform* mark = object.transform().Find("Checkmark"))
    mark->gameObject().GetComponent<RectTransform>()->sizeDelta = {50, 50};
  if (Transform* text = object.transform().Find("Label")) {
    Text& caption = menu::TextOf(text->gameObject());
    caption.color = menu::Ink;
    caption.bold = true;
    caption.fontSize = 34;
    caption.raycastTarget = false;
    auto* rect = text->gameObject().GetComponent<RectTransform>();
    rect->anchoredPosition = {250, 0};
    rect->sizeDelta = {400, 70};
  }
  return *object.GetComponent<Toggle>();
}

// A caption and its value on the room panel: "Map" over "Meadow".
Text& InfoPair(GameObject& parent, const std::string& name, Vec2 position, const std::string& caption) {
  menu::InkLabel(name + "Caption", parent, {position.x, position.y + 34}, {320, 50}, caption, 32);
  return menu::TextOf(menu::Label(name, parent, {position.x, position.y - 20}, {340, 60}, "", 44, menu::Gold));
}

// Rows that were already destroyed give a null Ref and are skipped. The list ends up empty, so
// dropping it twice does no harm.
template <typename Row>
void Drop(std::vector<Ref<Row>>& rows) {
  for (Ref<Row>& row : rows) {
    if (Row* live = row.get()) {
      live->gameObject().SetActive(false);  // out of the layout now; gone at the end of the frame
      GameObject::Destroy(live->gameObject());
    }
  }
  rows.clear();
}

// One set of widgets shared by the whole program, created on first use. It starts out empty, so
// SetDefaultWidgets has to run before a Build that relies on the defaults.
LobbyBrowserUI::Widgets& InstalledWidgets() {
  static LobbyBrowserUI::Widgets widgets;
  return widgets;
}

}  // namespace

void LobbyBrowserUI::SetDefaultWidgets(Widgets widgets) { InstalledWidgets() = std::move(widgets); }

const LobbyBrowserUI::Widgets& LobbyBrowserUI::DefaultWidgets() { return InstalledWidgets(); }

LobbyBrowserUI& LobbyBrowserUI::Build(GameObject& parent, const Widgets& widgets) {
  // The assert vanishes when NDEBUG is defined, so callers have to meet this condition themselves.
  assert(widgets.Complete() &&
         "LobbyBrowserUI::Build needs every widget: install them with SetDefaultWidgets "
         "(RegisterCustomGamesScene does) or pass them");
  GameObject& root = UiFactory::Node("LobbyBrowser", parent);
  root.GetComponent<RectTransform>()->StretchToParent();
  auto& lobby = root.AddComponent<LobbyBrowserUI>();
  // The button handlers capture this Ref instead of a raw pointer, so a press that arrives after
  // the lobby is destroyed finds null and does nothing.
  Ref<LobbyBrowserUI> self(lobby);

  // The list of open games and the creation form.
  GameObject& browser = menu::Panel("BrowserPanel", root, PanelPosition, PanelSize);
  lobby.browserPanel = browser;
  GameObject& banner = menu::Panel("Banner", browser, {0, 390}, {760, 110}, true);
  menu::Label("Title", banner, {}, {720, 96}, "CUSTOM GAMES", 56, menu::Gold);
  GameObject& list = UiFactory::ScrollArea("RoomList", browser, {0, 150}, {1040, 330}, true);
  menu::SetPicture(list, "Slot", Color::FromBytes(236, 226, 206));
  lobby.roomItemHandler = UiFactory::ContentOf(list);
  lobby.listStatusText = menu::TextOf(menu::InkLabel("ListStatus", browser, {0, 150}, {1000, 80}, "", 38));

  lobby.mapNameText = menu::TextOf(menu::InkLabel("MapName", browser, {-270, -50}, {480, 50}, "", 36));
  lobby.mapSelector = widgets.selector(browser, {-270, -160}, {480, 110});
  menu::InkLabel("SeatsCaption", browser, {270, -50}, {480, 50}, "Seats", 36);
  lobby.playerNumberSelector = widgets.selector(browser, {270, -160}, {480, 110});
  std::vector<shooter::OptionItem> seats;
  for (int count = MinSeats; count <= MaxSeats; ++count)
    seats.push_back({std::to_string(count) + " players", {}, count});
  // The second argument is an index, not a seat count: the list starts at MinSeats, so a count
  // sits at index count - MinSeats. The count itself travels as the item's value, which Create
  // reads.
  lobby.playerNumberSelector->SetItems(std::move(seats), DefaultSeats - MinSeats);

  lobby.enableBotsOption = FormToggle("BotsToggle", browser, {-480, -275}, "Bots fill free seats");
  lobby.disableAi = FormToggle("AiOffToggle", browser, {60, -275}, "Bots stand still");
  GameObject& create =
      menu::Button("CreateButton", browser, {0, -375}, {420, 110}, "CREATE", menu::ButtonStyle::Green, 50);
  lobby.createBTN = *create.GetComponent<Button>();
  create.GetComponent<Button>()->onClick.AddListener([self] {
    if (LobbyBrowserUI* ui = self.get()) ui->Create();
  });

  // The room panel.
  GameObject& room = menu::Panel("RoomPanel", root, PanelPosition, PanelSize);
  lobby.roomPanel = room;
  GameObject& roomBanner = menu::Panel("Banner", room, {0, 390}, {760, 110}, true);
  menu::Label("Title", roomBanner, {}, {720, 96}, "GAME ROOM", 56, menu::Gold);
  lobby.chosenMapText = InfoPair(room, "ChosenMap", {-360, 260}, "Map");
  lobby.chosenPlayerNumberText = InfoPair(room, "ChosenSeats", {0, 260}, "Seats");
  lobby.enableBotsText = InfoPair(room, "BotsAllowed", {360, 260}, "Bots");
  lobby.currentNumberOfPlayersInRoomText =
      menu::TextOf(menu::InkLabel("PlayerCount", room, {-270, 160}, {500, 56}, "", 38));
  GameObject& players = UiFactory::ScrollArea("PlayerList", room, {-270, -60}, {500, 380}, true);
  menu::SetPicture(players, "Slot", Color::FromBytes(236, 226, 206));
  lobby.playerItemHandler = UiFactory::ContentOf(players);
  lobby.chatSystem = widgets.chat(room, {270, -20}, {500, 460});
  // Nothing is added to the chat box here; lines reach it through the handler set in AttachChat.
  lobby.chatSystem->onSend.AddListener([self](const std::string& text) {
    if (LobbyBrowserUI* ui = self.get()) ui->chat_.Send(text);
  });
  GameObject& leave = menu::Button("LeaveButton", room, {-270, -370}, {380, 110}, "LEAVE", menu::ButtonStyle::Red, 48);
  lobby.leaveBTN = *leave.GetComponent<Button>();
  leave.GetComponent<Button>()->onClick.AddListener([self] {
    if (LobbyBrowserUI* ui = self.get()) ui->Leave();
  });
  GameObject& start = menu::Button("StartButton", room, {270, -370}, {380, 110}, "START", menu::ButtonStyle::Green, 52);
  lobby.startBTN = *start.GetComponent<Button>();
  start.GetComponent<Button>()->onClick.AddListener([self] {
    if (LobbyBrowserUI* ui = self.get()) ui->StartGame();
  });

  // Kept for later, since rows are built on each refresh, after Build has returned.
  lobby.roomItemTemplate = widgets.roomRow;
  lobby.playerItemTemplate = widgets.playerRow;
  // Both panels start hidden. Show fills them but activates neither.
  browser.SetActive(false);
  room.SetActive(false);
  lobby.FillMapSelector();
  return lobby;
}

void LobbyBrowserUI::Awake() {
  // Tolerates an unset selector, because Build assigns it only after the component has been added.
  if (mapSelector && mapSelector->items().empty()) FillMapSelector();
}

// The value of each item is the map's index in MapScriptable, which Create passes on as
// selectedMap. When the table cannot be loaded, the error is logged and the selector gets an empty
// list, so the rest of the lobby still works.
void LobbyBrowserUI::FillMapSelector() {
  shooter::OptionSelector* selector = mapSelector.get();
  if (!selector) return;
  std::vector<shooter::OptionItem> items;
  try {
    const auto& maps = MapScriptable::Instance().maps;
    for (std::size_t i = 0; i < maps.size(); ++i) items.push_back({maps[i].name, maps[i].icon, static_cast<int>(i)});
  } catch (const std::exception& error) {
    engine::Log::Error(kLog, "no maps to offer: {}", error.what());
  }
  selector->SetItems(std::move(items), 0);
}

// Prefers the connector the lobby registered with and falls back to the current one while it is
// not listening. The result may be null, also when the connector has no service yet, so callers
// check it.
net::RoomService* LobbyBrowserUI::Room() const {
  Connector* connector = listening_.get();
  if (!connector) connector = Connector::instance();
  return connector ? connector->service() : nullptr;
}

// Registering under the component makes a repeated Show replace the handlers instead of doubling
// them. It also ends the registrations with the component's life, which is why the handlers may
// capture `this`.
void LobbyBrowserUI::Listen(Connector& connector) {
  listening_ = connector;
  connector.onRoomListChange.Listen(*this, [this](int count) { OnRoomListUpdate(count); });
  connector.onCreateRoomFailed.Listen(*this, [] { shooter::MenuMessage::Set(CreateFailedText); });
  connector.onJoinRoom.Listen(*this, [this] { OnJoinedRoom(); });
  connector.onLeaveRoom.Listen(*this, [this] { OnLeftRoom(); });
  connector.onPlayerJoin.Listen(*this, [this](const net::Player& player) { OnPlayerJoined(player); });
  connector.onPlayerLeave.Listen(*this, [this](const net::Player& player) { OnPlayerLeft(player); });
  AttachChat(connector.service());
}

// The service may still be null here; Update attaches again once the connector has a different
// one. The handler holds a raw `this`, so the chat must be detached before the lobby goes, which
// OnDestroy does through StopListening.
void LobbyBrowserUI::AttachChat(net::RoomService* service) {
  chat_.Attach(service, [this](const std::string& sender, const std::string& text) {
    if (shooter::ChatBox* box = chatSystem.get()) box->AddLine({shooter::ChatLineKind::Player, sender, text});
  });
}

void LobbyBrowserUI::StopListening() {
  // Uses the remembered connector, not Connector::instance(), so that the handlers are removed
  // where they were registered. If that connector is gone, there is nothing to remove.
  if (Connector* connector = listening_.get()) {
    connector->onRoomListChange.Remove(*this);
    connector->onCreateRoomFailed.Remove(*this);
    connector->onJoinRoom.Remove(*this);
    connector->onLeaveRoom.Remove(*this);
    connector->onPlayerJoin.Remove(*this);
    connector->onPlayerLeave.Remove(*this);
  }
  listening_ = {};
  chat_.Attach(nullptr, {});
}

void LobbyBrowserUI::Show() {
  Connector* connector = Connector::instance();
  if (!connector) {
    engine::Log::Warning(kLog, "shown without a connector");
    return;
  }
  shown_ = true;
  // Must come before the refresh, which reads the room list through the connector stored by
  // Listen.
  Listen(*connector);
  RefreshBrowser();
  // A room joined before the lobby was shown raised its event when nobody here was listening, so
  // the joined state is drawn now.
  if (net::RoomService* room = Room(); room && room->InRoom()) OnJoinedRoom();
}

void LobbyBrowserUI::Hide() {
  // Stops the work in Update, which would otherwise attach the chat again or redraw players.
  shown_ = false;
  StopListening();
  if (GameObject* panel = browserPanel.get()) panel->SetActive(false);
  if (GameObject* panel = roomPanel.get()) panel->SetActive(false);
}

void LobbyBrowserUI::OnDestroy() { StopListening(); }

void LobbyBrowserUI::Update() {
  if (!shown_) return;
  // The connector finds its room connection when it wakes, which may come after the lobby was shown.
  if (Connector* connector = listening_.get(); connector && chat_.service() != connector->service())
    AttachChat(connector->service());
  if (Text* text = mapNameText.get()) {
    const shooter::OptionItem* map = mapSelector ? mapSelector->selected() : nullptr;
    text->SetText(map ? "Map: " + map->name : "Map");
  }
  net::RoomService* room = Room();
  if (room && room->InRoom()) {
    // A host who leaves hands the room to another player: redraw the rows and the start button then.
    if (room->MasterActor() != shownMaster_) RefreshPlayerList();
    // Recomputed each frame because the player count and the room properties that CanStart reads
    // may change between redraws.
    if (Button* start = startBTN.get()) start->interactable = CanStart();
  }
}

void LobbyBrowserUI::OnRoomListUpdate(int) { RefreshBrowser(); }

void LobbyBrowserUI::RefreshBrowser() {
  // The list is rebuilt from nothing on each change. Dropping the rows first means that the early
  // return for an empty list leaves no old rows behind.
  Drop(roomRows_);
  Connector* connector = listening_.get();
  // Gives the reference below an empty list to bind to when there is no connector.
  const std::vector<net::RoomInfo> none;
  const std::vector<net::RoomInfo>& rooms = connector ? connector->rooms() : none;
  Text* status = listStatusText.get();
  if (rooms.empty()) {
    if (status) status->SetText(NoGamesText);
    return;
  }
  if (status) status->SetText("");
  GameObject* handler = roomItemHandler.get();
  const net::RoomService* room = Room();
  const bool inRoom = room && room->InRoom();
  for (const net::RoomInfo& info : rooms) {
    const bool* matchmaking = net::Find<bool>(info.customProperties, Connector::Keys::isInMatchmaking);
    if (inRoom && matchmaking && *matchmaking) continue;
    if (!handler || !roomItemTemplate) continue;
    shooter::RoomRow& row = roomItemTemplate(*handler);
    row.Setup(info.name, info.playerCount, info.maxPlayers);
    // The name is copied into the handler because `info` belongs to a list that may have changed
    // by the time of the press.
    row.onJoin.AddListener([self = Ref<LobbyBrowserUI>(*this), name = info.name](const std::string&) {
      if (LobbyBrowserUI* ui = self.get()) ui->Join(name);
    });
    roomRows_.emplace_back(row);
  }
}

// Looks the room up again by name, so the connector gets the current entry and not the one from
// when the row was drawn. A room that has left the list meanwhile is ignored without a message.
void LobbyBrowserUI::Join(const std::string& roomName) {
  Connector* connector = listening_.get();
  if (!connector) return;
  for (const net::RoomInfo& info : connector->rooms()) {
    if (info.name == roomName) {
      connector->JoinCustomGame(info);
      return;
    }
  }
}

// Asks the connector to leave when the lobby is registered with one, and otherwise speaks to the
// room service directly. The rows are not touched here; OnLeftRoom clears them when the event
// arrives.
void LobbyBrowserUI::Leave() {
  net::RoomService* room = Room();
  if (!room || !room->InRoom()) return;
  if (Connector* connector = listening_.get()) {
    connector->CancelMatchmaking();
  } else {
    room->LeaveRoom();
  }
}

// Does nothing unless a connector, a map and a seat count are there; a missing toggle counts as
// off. The connector remembers the map by index, while the new room is given its name. A refusal
// comes back through onCreateRoomFailed.
void LobbyBrowserUI::Create() {
  Connector* connector = listening_.get();
  const shooter::OptionItem* map = mapSelector ? mapSelector->selected() : nullptr;
  const shooter::OptionItem* seats = playerNumberSelector ? playerNumberSelector->selected() : nullptr;
  if (!connector || !map || !seats) return;
  connector->selectedMap = map->value;
  connector->CreateCustomGame(map->name, seats->value, enableBotsOption && enableBotsOption->isOn(),
                              disableAi && disableAi->isOn(), false);
}

// A host alone in the room may start when customAllowBots is true, but not when it is false or
// missing. With two players the host may start whatever the property says. Other players get false
// in each case.
bool LobbyBrowserUI::CanStart() const {
  const net::RoomService* room = Room();
  if (!room || !room->InRoom() || !room->IsMasterClient()) return false;
  const bool* bots = net::Find<bool>(room->RoomProperties(), Connector::Keys::customAllowBots);
  return room->PlayerCount() > 1 || (bots && *bots);
}

void LobbyBrowserUI::StartGame() {
  Connector* connector = listening_.get();
  // The button is only usable on the host, but a press may race a hand-over: check again.
  if (!connector || !CanStart()) return;
  connector->StartCustomGame();
}

// Runs on the join event and also from Show when a room is already joined. The chat is cleared so
// that lines of an earlier room do not carry over.
void LobbyBrowserUI::OnJoinedRoom() {
  if (shooter::ChatBox* box = chatSystem.get()) box->Clear();
  RefreshPlayerList();
  const net::RoomService* room = Room();
  if (!room) return;
  const net::Properties& properties = room->RoomProperties();
  if (Text* text = chosenMapText.get()) {
    const std::string* map = net::Find<std::string>(properties, Connector::Keys::map);
    text->SetText(map ? *map : "");
  }
  if (Text* text = chosenPlayerNumberText.get()) text->SetText(std::to_string(room->MaxPlayers()));
  if (Text* text = enableBotsText.get()) {
    const bool* bots = net::Find<bool>(properties, Connector::Keys::customAllowBots);
    // A missing property shows a blank, to keep it apart from an explicit "No".
    text->SetText(bots ? (*bots ? "Yes" : "No") : "");
  }
}

void LobbyBrowserUI::OnLeftRoom() {
  Drop(playerRows_);
  if (shooter::ChatBox* box = chatSystem.get()) box->Clear();
  net::RoomService* room = Room();
  // The service may still report a room when the event arrives; it is then told to leave as well.
  // The browser is refreshed afterwards because the rows it draws depend on InRoom.
  if (room && room->InRoom()) room->LeaveRoom();
  RefreshBrowser();
}

void LobbyBrowserUI::RefreshPlayerList() {
  Drop(playerRows_);
  const net::RoomService* room = Room();
  if (!room || !room->InRoom()) return;
  // Recorded before the rows are built, since it decides which row is marked as host, and it is
  // also what Update compares with to notice a new host.
  shownMaster_ = room->MasterActor();
  if (GameObject* handler = playerItemHandler.get(); handler && playerItemTemplate) {
    for (const net::Player& player : room->Players()) {
      shooter::PlayerRow& row = playerItemTemplate(*handler);
      row.Setup(player.nickname, player.actorNumber == shownMaster_, player.isLocal);
      playerRows_.emplace_back(row);
    }
  }
  // Three players in a room for eight read "Players (3/8)".
  if (Text* text = currentNumberOfPlayersInRoomText.get())
    text->SetText("Players (" + std::to_string(room->PlayerCount()) + "/" + std::to_string(room->MaxPlayers()) + ")");
  if (Button* start = startBTN.get()) start->interactable = CanStart();
}

// The rows are rebuilt from the service's own player list; the event's player only supplies the
// name for the chat line.
void LobbyBrowserUI::OnPlayerJoined(const net::Player& player) {
  RefreshPlayerList();
  if (shooter::ChatBox* box = chatSystem.get())
    box->AddSystemLine(shooter::ChatLineKind::Join, player.nickname + " joined the game.");
}

void LobbyBrowserUI::OnPlayerLeft(const net::Player& player) {
  RefreshPlayerList();
  if (shooter::ChatBox* box = chatSystem.get())
    box->AddSystemLine(shooter::ChatLineKind::Leave, player.nickname + " left the game.");
}

// Returns the rows that still exist. The pointers are short-lived: the next RefreshBrowser
// destroys these rows, so callers should not keep them.
std::vector<shooter::RoomRow*> LobbyBrowserUI::roomRows() const {
  std::vector<shooter::RoomRow*> rows;
  for (const auto& row : roomRows_)
    if (auto* live = row.get()) rows.push_back(live);
  return rows;
}

// The same holds here, with RefreshPlayerList and OnLeftRoom as the calls that destroy the rows.
std::vector<shooter::PlayerRow*> LobbyBrowserUI::playerRows() const {
  std::vector<shooter::PlayerRow*> rows;
  for (const auto& row : playerRows_)
    if (auto* live = row.get()) rows.push_back(live);
  return rows;
}

}  // namespace bb
