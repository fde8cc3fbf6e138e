/*
 * Builds and runs the menu around the custom-games lobby: player name, frame rate, match search
 * and the panels laid over them. Build wires the widgets to the methods, Start fills in the name
 * and the toggle, and Update then redraws everything from the room service's state each frame.
 * Button handlers mostly just ask the connector or the lobby to act, and the result shows up
 * through Update. Names from the field, the random button and the start all go through
 * SetPlayerName, which settles them with the room and the stored preferences.
 */
#include "matchmaking/lobby/SampleMainMenu.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "matchmaking/Connector.h"
#include "matchmaking/lobby/FitToParent.h"
#include "matchmaking/lobby/LobbyBrowserUI.h"
#include "meta/NameRules.h"
#include "meta/views/MenuStyle.h"
#include "platform/MenuMessage.h"

namespace bb {

using namespace engine;

namespace {

// Empty text counts as blank too, since nothing is found in it; " a" does not, as the search stops
// at index 1.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// The object must already carry a Button, as the component is dereferenced unchecked. The button
// is returned so that Build can keep a reference to it.
Button& Clicks(GameObject& object, UiEvent<>::Listener handler) {
  auto& button = *object.GetComponent<Button>();
  button.onClick.AddListener(std::move(handler));
  return button;
}

}  // namespace

// A null service makes connectedAndReady false, which ends the notReady test before the service is
// dereferenced. Color follows the connection alone while ready also demands being outside a room,
// so inside one the two can differ.
SampleMainMenu::Status SampleMainMenu::StatusOf(const net::RoomService* service) {
  const bool connectedAndReady = service && service->IsConnectedAndReady();
  const bool notReady = !connectedAndReady || service->IsConnectedToNameServerOnly() || service->InRoom();
  Status status;
  status.ready = !notReady;
  status.color = connectedAndReady ? ReadyColor : NotReadyColor;
  if (notReady) {
    status.text = service && service->State() == net::ClientState::Joining ? "Connecting..." : "Finding network...";
  } else {
    status.text = "Connected! (" + service->Region() + ") | Ping: " + std::to_string(service->PingMs());
  }
  return status;
}

std::string SampleMainMenu::GetRandomName() {
  const auto& adjectives = NameRules::Adjectives;
  const auto& nouns = NameRules::Nouns;
  // The list sizes are passed as upper ends, so this relies on Range leaving that end out and on
  // neither list being empty.
  return std::string(adjectives[static_cast<std::size_t>(Random::Range(0, static_cast<int>(adjectives.size())))]) +
         " " + std::string(nouns[static_cast<std::size_t>(Random::Range(0, static_cast<int>(nouns.size())))]);
}

// Uses the widgets installed by LobbyBrowserUI::SetDefaultWidgets, so those have to be set before
// this overload is called.
SampleMainMenu& SampleMainMenu::Build(GameObject& parent) { return Build(parent, LobbyBrowserUI::DefaultWidgets()); }

// Creates the whole tree in drawing order, with the three covering panels last and switched off.
// Handlers capture a Ref to the menu and check it, so an event that arrives after the menu is gone
// does nothing.
SampleMainMenu& SampleMainMenu::Build(GameObject& parent, const LobbyBrowserUI::Widgets& widgets) {
  GameObject& root = menu::ViewRoot("SampleMainMenu", parent);
  auto& panel = root.AddComponent<SampleMainMenu>();
  Ref<SampleMainMenu> self(panel);
  // Turns a member function into a click handler that looks the menu up at the moment of the
  // click.
  auto call = [self](void (SampleMainMenu::*method)()) {
    return [self, method] {
      if (SampleMainMenu* menu = self.get()) (menu->*method)();
    };
  };

  GameObject& status = menu::Label("ConnectionStatus", root, {}, {1100, 60}, "", 40, NotReadyColor, TextAlign::Left);
  menu::Pin(status, {0, 1}, {40, -24});
  panel.connectionStatusText = menu::TextOf(status);

  // The column and the lobby's panels side by side in a box that shrinks evenly to fit a narrow safe area.
  GameObject& layout = UiFactory::Node("Layout", root, {}, {1780, 1000});
  layout.AddComponent<FitToParent>();
  GameObject& column = menu::Panel("Column", layout, {-620, -40}, {540, 880}, true);
  menu::Label("NameCaption", column, {0, 370}, {500, 60}, "YOUR NAME", 44, menu::Gold);
  GameObject& field = UiFactory::InputField("NameField", column, {0, 280}, {500, 100}, "Your name");
  menu::SetPicture(field, "Slot", Color::FromBytes(250, 250, 250));
  // Both children must exist under the field, because the result of Find is dereferenced without a
  // check.
  for (const char* part : {"Text", "Placeholder"}) {
    Text& text = menu::TextOf(field.transform().Find(part)->gameObject());
    text.fontSize = 44;
    text.bold = std::string(part) == "Text";
    text.raycastTarget = false;
    text.gameObject().GetComponent<RectTransform>()->sizeDelta = {-40, 0};
  }
  panel.playerNameInput = *field.GetComponent<InputField>();
  panel.playerNameInput->characterLimit = static_cast<int>(NameRules::MaxLength);
  // The text handed to the listener is ignored: SetPlayerName reads the field itself.
  panel.playerNameInput->onEndEdit.AddListener([self](const std::string&) {
    if (SampleMainMenu* menu = self.get()) menu->SetPlayerName();
  });
  Clicks(menu::Button("RandomNameButton", column, {0, 170}, {320, 90}, "RANDOM", menu::ButtonStyle::Purple, 40),
         call(&SampleMainMenu::RandomizeName));

  GameObject& fps = UiFactory::Toggle("FrameRateToggle", column, {-150, 60}, "60 FPS", true);
  fps.GetComponent<RectTransform>()->sizeDelta = {76, 76};
  menu::SetPicture(fps, "Slot", Color::FromBytes(250, 250, 250));
  if (Transform* label = fps.transform().Find("Label")) {
    Text& text = menu::TextOf(label->gameObject());
    text.bold = true;
    text.fontSize = 38;
    text.outlineWidth = 3;
    text.outlineColor = menu::Ink;
    text.raycastTarget = false;
  }
  panel.frameRateSetting = *fps.GetComponent<Toggle>();
  panel.frameRateSetting->onValueChanged.AddListener([self](bool) {
    if (SampleMainMenu* menu = self.get()) menu->ToggleTargetFps();
  });

  panel.findMatchBTN =
      Clicks(menu::Button("FindMatchButton", column, {0, -70}, {460, 120}, "FIND MATCH", menu::ButtonStyle::Green, 50),
             call(&SampleMainMenu::FindMatch));
  panel.customMatchBTN = Clicks(
      menu::Button("CustomMatchButton", column, {0, -210}, {460, 120}, "CUSTOM GAMES", menu::ButtonStyle::Blue, 46),
      call(&SampleMainMenu::OpenCustomGames));
  panel.backBTN =
      Clicks(menu::Button("BackButton", column, {0, -355}, {300, 100}, "BACK", menu::ButtonStyle::Grey, 42), [self] {
        if (SampleMainMenu* menu = self.get()) menu->onBack.Invoke();
      });

  // Placed in the layout box rather than the root, so the lobby's panels shrink together with the
  // column.
  panel.lobby = LobbyBrowserUI::Build(layout, widgets);

  // Over the rest: the finding panel, the loading panel, the message popup.
  GameObject& finding = menu::Blocker("FindingMatchPanel", root);
  GameObject& findingWindow = menu::Panel("Window", finding, {0, 0}, {900, 520});
  GameObject& findingBanner = menu::Panel("Banner", findingWindow, {0, 220}, {640, 110}, true);
  menu::Label("Title", findingBanner, {}, {600, 96}, "FINDING MATCH", 52, menu::Gold);
  panel.matchmakingPlayerCountText =
      menu::TextOf(menu::InkLabel("PlayerCount", findingWindow, {0, 40}, {800, 90}, "Matchmaking...", 60));
  GameObject& cancel =
      menu::Button("CancelButton", findingWindow, {0, -160}, {380, 110}, "CANCEL", menu::ButtonStyle::Red, 48);
  Clicks(cancel, call(&SampleMainMenu::CancelFindMatch));
  // Kept as an object, not a button, because Update hides it altogether outside a room.
  panel.findMatchCancelButtonObj = cancel;
  panel.findingMatchPanel = finding;
  finding.SetActive(false);

  GameObject& loading = menu::Blocker("LoadingPanel", root);
  menu::Label("Text", loading, {}, {900, 120}, "LOADING...", 72, menu::Cream);
  panel.loadingPanel = loading;
  loading.SetActive(false);

  GameObject& popup = menu::Blocker("MessagePopup", root);
  GameObject& window = menu::Panel("Window", popup, {0, 0}, {1000, 460});
  GameObject& message = menu::InkLabel("Message", window, {0, 60}, {900, 220}, "", 44);
  menu::TextOf(message).wrap = true;
  panel.messagePopupText = menu::TextOf(message);
  Clicks(menu::Button("OkButton", window, {0, -150}, {300, 110}, "OK", menu::ButtonStyle::Green, 50),
         call(&SampleMainMenu::CloseMessagePopup));
  panel.messagePopupObj = popup;
  popup.SetActive(false);
  return panel;
}

net::RoomService* SampleMainMenu::Room() const {
  Connector* connector = Connector::instance();
  return connector ? connector->service() : nullptr;
}

// Picks the name in rising order of preference: a random one when all else is blank, the stored
// one, then the profile's. With "Ann" stored and a profile name of spaces, "Ann" stays. The toggle
// is then set from the frame rate already in force, not the other way round.
void SampleMainMenu::Start() {
  // The screen may sleep as the device's own setting says: nothing to change here.
  std::string stored = PlayerPrefs::HasKey(NameKey) ? PlayerPrefs::GetString(NameKey) : std::string();
  if (profileName)
    if (std::optional<std::string> owned = profileName(); owned && !Blank(*owned)) stored = *owned;
  const std::string name = Blank(stored) ? GetRandomName() : stored;
  if (InputField* field = playerNameInput.get()) field->SetText(name);
  // Goes through the normal path so that the room gets the nickname and a freshly drawn random
  // name is stored for the next start.
  SetPlayerName(name);
  if (Toggle* toggle = frameRateSetting.get(); toggle && Application::HasCurrent())
    toggle->SetIsOn(Application::Current().targetFrameRate() == 60, false);
}

void SampleMainMenu::Show() {
  gameObject().SetActive(true);
  OpenCustomGames();
}

// The lobby is hidden first so that it stops following the connector; switching off the menu
// object alone does not call its Hide.
void SampleMainMenu::Hide() {
  if (LobbyBrowserUI* browser = lobby.get()) browser->Hide();
  gameObject().SetActive(false);
}

void SampleMainMenu::SetPlayerName() {
  if (InputField* field = playerNameInput.get()) SetPlayerName(field->text());
}

// Settles a name in stages: blank input is turned away, acceptName may refuse or change it, and
// the room may change it again. Only the final form is stored. A refused name leaves both the room
// and the preferences as they were, and just the field is put back.
void SampleMainMenu::SetPlayerName(const std::string& name) {
  if (Blank(name)) {
    // An empty nickname would leave the player nameless to others and a created room without its name.
    if (InputField* field = playerNameInput.get()) field->SetText(PlayerPrefs::GetString(NameKey));
    return;
  }
  std::string chosen = NameRules::Trim(name);
  if (acceptName) {
    std::optional<std::string> accepted = acceptName(chosen);
    if (!accepted) {
      if (InputField* field = playerNameInput.get()) {
        net::RoomService* room = Room();
        // Shows the name the player still goes by: the room's nickname, or the stored name when
        // there is no room service or its nickname is empty.
        field->SetText(room && !room->Nickname().empty() ? room->Nickname() : PlayerPrefs::GetString(NameKey));
      }
      return;
    }
    chosen = *accepted;
  }
  if (net::RoomService* room = Room()) {
    room->SetNickname(chosen);
    // Read back because the room may keep a different form from the one given. An empty answer is
    // ignored, so it cannot overwrite the stored name.
    if (!room->Nickname().empty()) chosen = room->Nickname();
  }
  PlayerPrefs::SetString(NameKey, chosen);
  PlayerPrefs::Save();
  // A focused field is left alone, so the text is not replaced under the player's cursor.
  if (InputField* field = playerNameInput.get(); field && field->text() != chosen && !field->isFocused())
    field->SetText(chosen);
}

void SampleMainMenu::RandomizeName() {
  const std::string name = GetRandomName();
  if (InputField* field = playerNameInput.get()) field->SetText(name);
  // Runs after the field is filled, so that if the name is refused or altered, the correction is
  // what remains visible.
  SetPlayerName(name);
}

void SampleMainMenu::FindMatch() {
  Connector* connector = Connector::instance();
  // Without a connector the finding panel must stay closed, as no search would be running behind
  // it.
  if (!connector) return;
  if (GameObject* finding = findingMatchPanel.get()) finding->SetActive(true);
  // No failure hook of this panel's own: a failed search makes the connector's fallback room.
  connector->FindMatch();
}

// Closes the panel even when there is no connector, so the player is never stuck behind it.
void SampleMainMenu::CancelFindMatch() {
  if (Connector* connector = Connector::instance()) connector->CancelMatchmaking();
  if (GameObject* finding = findingMatchPanel.get()) finding->SetActive(false);
}

void SampleMainMenu::OpenCustomGames() {
  // The shown check keeps repeated calls, from the button, Show or Update, from starting the lobby
  // twice.
  if (LobbyBrowserUI* browser = lobby.get(); browser && !browser->shown()) browser->Show();
}

void SampleMainMenu::ToggleTargetFps() {
  if (!Application::HasCurrent()) return;
  // A missing toggle counts as off and gives 30.
  const bool on = frameRateSetting && frameRateSetting->isOn();
  Application::Current().SetTargetFrameRate(on ? 60 : 30);
}

void SampleMainMenu::CloseMessagePopup() {
  if (GameObject* popup = messagePopupObj.get()) popup->SetActive(false);
}

// Derives what is visible from the current state each frame, so no event has to be caught for the
// panels to be right. A room reached by a search stays behind the finding panel; one reached
// otherwise opens the lobby's room panel.
void SampleMainMenu::Update() {
  net::RoomService* room = Room();
  const Status status = StatusOf(room);
  if (Text* text = connectionStatusText.get()) {
    text->SetText(status.text);
    text->color = status.color;
  }
  const bool inRoom = room && room->InRoom();
  Connector* connector = Connector::instance();
  if (Text* count = matchmakingPlayerCountText.get()) {
    // Inside a room this reads like "1/4": the connector's total player count over the room's
    // maximum.
    count->SetText(inRoom && connector
                       ? std::to_string(connector->totalPlayerCount()) + "/" + std::to_string(room->MaxPlayers())
                       : "Matchmaking...");
  }
  if (Button* button = findMatchBTN.get()) button->interactable = status.ready;
  if (Button* button = customMatchBTN.get()) button->interactable = status.ready;
  // Cancelling is offered only once the search has landed in a room.
  if (GameObject* cancel = findMatchCancelButtonObj.get()) cancel->SetActive(inRoom);

  const bool finding = findingMatchPanel && findingMatchPanel->activeSelf();
  LobbyBrowserUI* browser = lobby.get();
  // Opens the lobby for a player who is in a room without it, since its room panel is otherwise
  // left untouched below.
  if (browser && inRoom && !finding && !browser->shown()) browser->Show();
  if (browser && browser->shown()) {
    // With no search on, exactly one of the two is active: the room panel inside a room, the
    // browser outside. During a search both are off.
    if (GameObject* panel = browser->roomPanel.get()) panel->SetActive(inRoom && !finding);
    if (GameObject* panel = browser->browserPanel.get()) panel->SetActive(!inRoom && !finding);
  }
  if (GameObject* loading = loadingPanel.get()) {
    // With no service the state counts as Disconnected, which keeps the loading panel hidden.
    const net::ClientState state = room ? room->State() : net::ClientState::Disconnected;
    // The finding panel already covers the screen during a search, so the loading panel gives way
    // to it.
    loading->SetActive(!finding && (state == net::ClientState::Joining || state == net::ClientState::Leaving));
  }
  if (shooter::MenuMessage::HasPending()) {
    // Taken at most once per frame. A message arriving while the popup is open replaces its text,
    // and the popup stays until OK is pressed.
    if (std::optional<std::string> message = shooter::MenuMessage::Take()) {
      if (Text* text = messagePopupText.get()) text->SetText(*message);
      if (GameObject* popup = messagePopupObj.get()) popup->SetActive(true);
    }
  }
}

}  // namespace bb
