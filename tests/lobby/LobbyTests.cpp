// The custom-games menu panel and lobby against a real room server in the process, over ENet on a local
// UDP port (the standalone server's core on a thread of its own). The panel's client runs in a fast frame
// loop with the network system; the other players are plain room clients serviced alongside it, which
// send and read chat lines the way any client does: through their own player properties.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/ProtoDataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/FocusNavigator.h"
#include "matchmaking/Connector.h"
#include "matchmaking/lobby/LobbyBrowserUI.h"
#include "matchmaking/lobby/LobbyChat.h"
#include "matchmaking/lobby/SampleMainMenu.h"
#include "meta/NameRules.h"
#include "meta/PlayerModel.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkSystem.h"
#include "platform/MenuMessage.h"
#include "scenes/CustomGamesScene.h"
#include "services/feedback/SafeArea.h"
#include "shooter/LobbyWidgetViews.h"
#include "startup/DataCarrier.h"
#include "support/ServedAppTest.h"

namespace {

using bb::Connector;
using bb::LobbyBrowserUI;
using bb::LobbyChat;
using bb::SampleMainMenu;

// Each test runs one app with the custom-games scene on the fixture's own room client, while the
// other players are separate clients on the same server. A test opens the scene, brings in those
// players and acts through the panel's widgets or methods. It then steps frames until a condition
// holds before it checks texts, rows and room state. Other players have to be handed to StepUntil
// and StepFor, or pumped, for their side of the network to move. The helpers that read rows, chat
// or the start button go through lobby_, so they need a scene opened first.
class LobbyTest : public ServedAppTest {
 protected:
  LobbyTest() : ServedAppTest(3.0, 6.0) {}

  void SetUp() override {
    ServedAppTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the setup would go on with a half-prepared fixture.
    if (HasFatalFailure()) return;

    auto text = engine::Resources::LoadText("ProtoData");
    ASSERT_TRUE(text);
    data_ = bb::ProtoDataLoader::ReadDocument(*text);
    bb::ProtoDataLoader::Instance().SetData(data_);
    // The player model and the data carrier are shared by the whole process, so they get fixed
    // values here and one test's choices do not reach the next.
    bb::PlayerModel::Instance().Trophies = 0;
    bb::DataCarrier::chosenCharacter = bb::HeroType::Rifler;
    bb::DataCarrier::chosenCharacterLevel = 2;
    bb::DataCarrier::chosenHat = -1;
    engine::Random::Seed(5);
    // The wipe comes before the name is stored; the other way round it would remove "Host", the
    // name that the room names and chat lines expected below depend on.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString(SampleMainMenu::NameKey, "Host");
    shooter::MenuMessage::Take();
    // The match scene is replaced by a counter: a test can see that the load happened, and how
    // often, without building a match. The builder captures the fixture, so it must not run after
    // the test has ended.
    engine::SceneManager::Register("Match", [this] { ++matchScenesBuilt_; });
  }
  void TearDown() override {
    ServedAppTest::TearDown();
    bb::ProtoDataLoader::Instance().SetData(nullptr);
    shooter::MenuMessage::Take();
  }

  // The developer scene's objects, its connector connected and in the lobby.
  void Open() {
    // Both pointers only borrow objects of the scene. They stay null until this runs or a test
    // sets them itself, as the status test does.
    panel_ = &bb::BuildCustomGamesScene();
    lobby_ = panel_->lobby.get();
    ASSERT_NE(lobby_, nullptr);
    ASSERT_TRUE(StepUntil([&] { return client_.InLobby(); })) << "no lobby";
    StepFor(3);
  }

  bool Connect(nettest::TestClient& other) {
    // Connect only starts the connection; Pump then services this client until it has reached the
    // master. The app is not stepped here, so the panel's client stands still meanwhile. A failure
    // at either stage gives false.
    return other.client.Connect(other.settings) &&
           nettest::Pump({&other}, [&] { return other.client.State() == net::ClientState::ConnectedToMaster; });
  }
  // Another player hosts a custom game as the connector would make it.
  bool HostElsewhere(nettest::TestClient& other, const std::string& map, int seats, bool bots) {
    // Map, bots and seats are the parts a test chooses. The room is named after the other player's
    // nickname, which is why tests can look for a row called "Bob" or provoke a clash with a
    // second "Host".
    const auto properties =
        Connector::CustomGameProperties(map, bots, false, false, false, Connector::GenerateRandomSpawnPoints());
    return Connect(other) &&
           other.client.CreateRoom(other.settings.nickname, Connector::CustomGameOptions(seats, properties)) &&
           nettest::Pump({&other}, [&] { return other.client.InRoom(); });
  }
  void Say(nettest::TestClient& other, const std::string& text, int sequence) {
    // A chat line is a pair of player properties, the text and a sequence number. The caller must
    // pass a new number for each line, so that the same words said again still count as a new
    // line. The player has to be in a room, since the local player's actor number is read here.
    other.client.SetPlayerProperties(
        other.client.LocalPlayer()->actorNumber,
        {{LobbyChat::LineKey, net::Value(text)}, {LobbyChat::SequenceKey, net::Value(sequence)}});
  }
  // The chat as its box shows it.
  std::string ChatText() const {
    // If the chat system is not a ChatBoxView, the placeholder text makes the expectation fail
    // with a readable message instead of a crash. It is not empty, so it cannot pass for a cleared
    // chat either.
    auto* box = dynamic_cast<shooter::ChatBoxView*>(lobby_->chatSystem.get());
    return box ? box->Render() : std::string("<no chat box>");
  }
  // This is a substring search over the whole box, so it tells that a line was shown at least once
  // but not how often or where.
  bool ChatHas(const std::string& line) const { return ChatText().find(line) != std::string::npos; }
  std::vector<std::string> RoomRowNames() const {
    std::vector<std::string> names;
    for (auto* row : lobby_->roomRows()) names.push_back(row->roomName());
    return names;
  }
  std::vector<std::string> PlayerRowTexts() const {
    std::vector<std::string> texts;
    // The cast is unchecked and relies on the scene building its player rows as PlayerRowView.
    for (auto* row : lobby_->playerRows()) texts.push_back(static_cast<shooter::PlayerRowView*>(row)->text());
    return texts;
  }
  bool StartUsable() const { return lobby_->startBTN && lobby_->startBTN->interactable; }
  // Lines another client received as chat from the player `actor`.
  std::vector<std::string> LinesSeenBy(const nettest::TestClient& other, int speaker) const {
    // The recorder keeps the property changes in order of arrival, and they are not cleared here,
    // so the result covers everything received so far. Changes without a text under the line key
    // are passed over, as are those of other players.
    std::vector<std::string> lines;
    for (const auto& [actor, changed] : other.recorder.playerChanges)
      if (const std::string* text = net::Find<std::string>(changed, LobbyChat::LineKey); text && actor == speaker)
        lines.push_back(*text);
    return lines;
  }

  std::shared_ptr<bb::ProtoData> data_;
  SampleMainMenu* panel_ = nullptr;
  LobbyBrowserUI* lobby_ = nullptr;
  int matchScenesBuilt_ = 0;
};

TEST(LobbyChatClean, KeepsPrintableTextAndBoundsIt) {
  const std::string longLine(300, 'a');
  // An empty optional means that nothing is left to say. Line breaks and tabs count as spaces and
  // runs of them shrink to one, so "break\r\nand" gives "break and". The escape byte is dropped
  // but the "[31m" after it stays as plain text. Invalid and overlong UTF-8 bytes vanish, and so
  // does the line separator U+2028, without leaving a space. Its literal is split in two because
  // the "a" that follows would otherwise be read as part of the hex escape.
  const struct {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {"hello there", "hello there"},
      {"  padded\t\tand   spaced  ", "padded and spaced"},
      {"line\nbreak\r\nand\x1b[31mescape", "line break and[31mescape"},
      {"bad \xff\xfe bytes \xc3", "bad bytes"},
      {"overlong \xc0\xaf slash", "overlong slash"},
      {"Grüße, 世界 🦦", "Grüße, 世界 🦦"},
      {"sep\xe2\x80\xa8"
       "arated",
       "separated"},
      {"", std::nullopt},
      {" \t\n ", std::nullopt},
      {"\x01\x02\x7f", std::nullopt},
      {longLine, std::string(LobbyChat::MaxChars, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(LobbyChat::Clean(c.in), c.out) << c.in;
  // Cut by characters, never inside one.
  std::string otters;
  // Each character here takes two bytes, 200 characters in 400 bytes. A limit counted in
  // characters leaves 2 * MaxChars bytes, while one counted in bytes would leave half of that. The
  // check needs MaxChars to be no more than 200.
  for (int i = 0; i < 200; ++i) otters += "\xc3\xb6";
  const auto cut = LobbyChat::Clean(otters);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->size(), 2 * LobbyChat::MaxChars);
}

TEST_F(LobbyTest, StatusNameAndFrameRateFollowTheConnection) {
  // SetUp stored "Host"; without a stored name the panel has to draw one. The scene is built by
  // hand instead of through Open, which would wait for the lobby and miss the unconnected state
  // checked below.
  engine::PlayerPrefs::DeleteKey(SampleMainMenu::NameKey);
  panel_ = &bb::BuildCustomGamesScene();
  lobby_ = panel_->lobby.get();
  StepFor(2);
  // No stored name: a drawn one from the name lists, stored and used as the nickname.
  const std::string drawn = engine::PlayerPrefs::GetString(SampleMainMenu::NameKey);
  // The name is split at its first space: the part before it must be a listed adjective and all
  // the rest a listed noun.
  const auto space = drawn.find(' ');
  ASSERT_NE(space, std::string::npos) << drawn;
  EXPECT_NE(std::find(bb::NameRules::Adjectives.begin(), bb::NameRules::Adjectives.end(), drawn.substr(0, space)),
            bb::NameRules::Adjectives.end());
  EXPECT_NE(std::find(bb::NameRules::Nouns.begin(), bb::NameRules::Nouns.end(), drawn.substr(space + 1)),
            bb::NameRules::Nouns.end());
  EXPECT_EQ(client_.Nickname(), drawn);
  EXPECT_EQ(panel_->playerNameInput->text(), drawn);

  EXPECT_EQ(panel_->connectionStatusText->text, "Finding network...");
  EXPECT_EQ(panel_->connectionStatusText->color, SampleMainMenu::NotReadyColor);
  EXPECT_FALSE(panel_->findMatchBTN->interactable);
  EXPECT_FALSE(panel_->customMatchBTN->interactable);

  ASSERT_TRUE(StepUntil([&] { return client_.InLobby(); }));
  StepFor(2);
  // The expected text is put together from the client's region and ping at the moment of the
  // check, as neither is known beforehand.
  EXPECT_EQ(panel_->connectionStatusText->text,
            "Connected! (" + client_.Region() + ") | Ping: " + std::to_string(client_.PingMs()));
  EXPECT_EQ(panel_->connectionStatusText->color, SampleMainMenu::ReadyColor);
  EXPECT_TRUE(panel_->findMatchBTN->interactable);
  EXPECT_EQ(panel_->matchmakingPlayerCountText->text, "Matchmaking...");

  // A typed name replaces it; a blank one is refused and the field gets the stored name back.
  panel_->playerNameInput->SetText("  Captain Mole ");
  // Without an argument the method goes by the text in the field, and the spaces around it are
  // trimmed before the name is stored and passed to the client.
  panel_->SetPlayerName();
  EXPECT_EQ(engine::PlayerPrefs::GetString(SampleMainMenu::NameKey), "Captain Mole");
  EXPECT_EQ(client_.Nickname(), "Captain Mole");
  panel_->SetPlayerName("   ");
  EXPECT_EQ(engine::PlayerPrefs::GetString(SampleMainMenu::NameKey), "Captain Mole");
  EXPECT_EQ(panel_->playerNameInput->text(), "Captain Mole");
  panel_->RandomizeName();
  // The drawn name cannot be predicted here, so the test asks only that field, stored name and
  // nickname agree.
  EXPECT_EQ(panel_->playerNameInput->text(), engine::PlayerPrefs::GetString(SampleMainMenu::NameKey));
  EXPECT_EQ(client_.Nickname(), panel_->playerNameInput->text());

  EXPECT_TRUE(panel_->frameRateSetting->isOn()) << "the app runs at 60";
  // The switch starts on, so it is turned off first; that way both directions are real changes, 60
  // to 30 and back to 60.
  panel_->frameRateSetting->SetIsOn(false);
  EXPECT_EQ(app_->targetFrameRate(), 30);
  panel_->frameRateSetting->SetIsOn(true);
  EXPECT_EQ(app_->targetFrameRate(), 60);
}

TEST_F(LobbyTest, ListShowsOpenCustomGamesOnly) {
  Open();
  EXPECT_EQ(lobby_->listStatusText->text, LobbyBrowserUI::NoGamesText);
  EXPECT_TRUE(lobby_->roomRows().empty());
  EXPECT_TRUE(lobby_->browserPanel->activeSelf());
  EXPECT_FALSE(lobby_->roomPanel->activeSelf());

  nettest::TestClient bob(server_.Port(), "Bob");
  nettest::TestClient searcher(server_.Port(), "Searcher");
  ASSERT_TRUE(HostElsewhere(bob, "Canyon", 4, false));
  ASSERT_TRUE(Connect(searcher));
  net::RoomOptions matchmaking;
  matchmaking.maxPlayers = 8;
  // This room is put together by hand with isInMatchmaking set, in contrast to Bob's, which comes
  // from the connector's custom-game options.
  matchmaking.customProperties = {{"isInMatchmaking", net::Value(true)}, {"map", net::Value(std::string("Meadow"))}};
  matchmaking.lobbyProperties = {"isInMatchmaking", "map"};
  ASSERT_TRUE(searcher.client.CreateRoom("", matchmaking));
  ASSERT_TRUE(StepUntil([&] { return !lobby_->roomRows().empty(); }, {&bob, &searcher}));
  // The wait above ends with the first row. The extra frames give the searcher's room time to turn
  // up; without them the list might hold Bob alone just because the other room had not arrived
  // yet.
  StepFor(30, {&bob, &searcher});
  EXPECT_EQ(RoomRowNames(), std::vector<std::string>{"Bob"}) << "the matchmaking room is not a custom game";
  EXPECT_EQ(lobby_->listStatusText->text, "");
  auto* row = static_cast<shooter::RoomRowView*>(lobby_->roomRows().front());
  EXPECT_EQ(row->label->text, "Bob  1/4");

  bob.client.LeaveRoom();
  ASSERT_TRUE(StepUntil([&] { return lobby_->roomRows().empty(); }, {&bob, &searcher}));
  EXPECT_EQ(lobby_->listStatusText->text, LobbyBrowserUI::NoGamesText);
}

TEST_F(LobbyTest, ASecondPlayerJoinsChatsAndLeaves) {
  Open();
  lobby_->mapSelector->Select(2);
  lobby_->playerNumberSelector->Select(0);  // 2 seats
  lobby_->Create();
  // The status is asked for directly, before another frame runs, because joining is a passing
  // state that the panel's text could miss.
  const SampleMainMenu::Status joining = SampleMainMenu::StatusOf(&client_);
  EXPECT_EQ(joining.text, "Connecting...") << "on the way into a room";
  EXPECT_EQ(joining.color, SampleMainMenu::NotReadyColor);
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); }));
  StepFor(2);
  EXPECT_TRUE(lobby_->roomPanel->activeSelf());
  EXPECT_FALSE(lobby_->browserPanel->activeSelf());
  // The map's name is taken from the selector, so the test does not depend on which map stands at
  // index 2.
  const std::string map = lobby_->mapSelector->selected()->name;
  EXPECT_EQ(lobby_->chosenMapText->text, map);
  EXPECT_EQ(lobby_->chosenPlayerNumberText->text, "2");
  EXPECT_EQ(lobby_->enableBotsText->text, "No");
  EXPECT_EQ(lobby_->currentNumberOfPlayersInRoomText->text, "Players (1/2)");
  EXPECT_EQ(PlayerRowTexts(), std::vector<std::string>{"Host (host) (you)"});
  EXPECT_FALSE(StartUsable()) << "alone without bots the host cannot start";
  EXPECT_EQ(panel_->connectionStatusText->text, "Finding network...") << "in a room the menu is not ready";

  nettest::TestClient bob(server_.Port(), "Bob");
  ASSERT_TRUE(Connect(bob));
  bob.client.SetAutomaticallySyncScene(true);
  ASSERT_TRUE(bob.client.JoinRoom("Host"));
  ASSERT_TRUE(StepUntil([&] { return ChatHas("Bob joined the game."); }, {&bob}));
  EXPECT_EQ(PlayerRowTexts(), (std::vector<std::string>{"Host (host) (you)", "Bob"}));
  EXPECT_EQ(lobby_->currentNumberOfPlayersInRoomText->text, "Players (2/2)");
  StepFor(2, {&bob});
  EXPECT_TRUE(StartUsable());

  // Bob speaks; the host's box shows his line under his room name.
  Say(bob, "hi\nthere", 1);
  // Say writes the raw text into the properties without going through a chat box, so the line
  // break really travels to the host. That it shows as a space proves that incoming lines are
  // cleaned too.
  ASSERT_TRUE(StepUntil([&] { return ChatHas("Bob: hi there"); }, {&bob}));
  Say(bob, "hi\nthere", 2);
  // The first and the last match differ only once the line stands in the box twice; ChatHas would
  // already be satisfied by the first one.
  ASSERT_TRUE(StepUntil([&] { return ChatText().find("Bob: hi there") != ChatText().rfind("Bob: hi there"); }, {&bob}))
      << "the same words said twice are two lines";

  // The host speaks through the chat box; Bob gets it as the host's line, and so does the host.
  auto* box = static_cast<shooter::ChatBoxView*>(lobby_->chatSystem.get());
  box->Submit("  ready when you are  ");
  const int host = client_.LocalPlayer()->actorNumber;
  // Both ends are awaited, Bob's received properties and the host's own box, since they need not
  // update in the same frame.
  ASSERT_TRUE(
      StepUntil([&] { return !LinesSeenBy(bob, host).empty() && ChatHas("Host: ready when you are"); }, {&bob}));
  EXPECT_EQ(LinesSeenBy(bob, host), std::vector<std::string>{"ready when you are"});
  box->Submit("   ");
  // Nothing is expected to happen, so there is no condition to wait for; twenty frames give a
  // wrongly sent line the time to reach Bob. His count includes the earlier line, hence 1 and not
  // 0.
  StepFor(20, {&bob});
  EXPECT_EQ(LinesSeenBy(bob, host).size(), 1u) << "a blank line is not sent";

  bob.client.LeaveRoom();
  ASSERT_TRUE(StepUntil([&] { return ChatHas("Bob left the game."); }, {&bob}));
  EXPECT_EQ(PlayerRowTexts(), std::vector<std::string>{"Host (host) (you)"});
  EXPECT_FALSE(StartUsable());
  const std::vector<std::string> expectedOrder = {"Bob joined the game.", "Bob: hi there", "Bob: hi there",
                                                  "Host: ready when you are", "Bob left the game."};
  std::size_t at = 0;
  for (const auto& line : expectedOrder) {
    // Each search starts one character past the start of the previous hit. The second "Bob: hi
    // there" therefore has to match a later copy, and a line that stands too early in the box is
    // not found.
    at = ChatText().find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " out of order in:\n" << ChatText();
    ++at;
  }

  lobby_->Leave();
  // Leaving a room ends back in the lobby, and both are awaited because the browser panel is
  // checked next.
  ASSERT_TRUE(StepUntil([&] { return !client_.InRoom() && client_.InLobby(); }));
  StepFor(2);
  EXPECT_TRUE(lobby_->browserPanel->activeSelf());
  EXPECT_FALSE(lobby_->roomPanel->activeSelf());
  EXPECT_EQ(ChatText(), "") << "leaving forgets the chat";
}

TEST_F(LobbyTest, TheHostStartsAndTheMatchLoadsForTheRoom) {
  Open();
  lobby_->playerNumberSelector->Select(1);  // 3 seats
  lobby_->enableBotsOption->SetIsOn(true);
  lobby_->Create();
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); }));
  StepFor(2);
  EXPECT_EQ(lobby_->enableBotsText->text, "Yes");
  EXPECT_TRUE(StartUsable()) << "with bots allowed the host may start alone";

  nettest::TestClient bob(server_.Port(), "Bob");
  ASSERT_TRUE(Connect(bob));
  bob.client.SetAutomaticallySyncScene(true);
  ASSERT_TRUE(bob.client.JoinRoom("Host"));
  ASSERT_TRUE(StepUntil([&] { return lobby_->playerRows().size() == 2; }, {&bob}));

  lobby_->startBTN->Press();
  ASSERT_TRUE(StepUntil([&] { return matchScenesBuilt_ == 1; }, {&bob}));
  // Bots fill the seats that people leave free: three seats less Host and Bob make one.
  EXPECT_EQ(Connector::instance()->curBots().size(), 1u) << "one free seat, one bot";
  ASSERT_TRUE(StepUntil([&] { return !bob.recorder.scenes.empty(); }, {&bob}));
  EXPECT_EQ(bob.recorder.scenes.front(), "Match") << "the whole room follows";
  // The names are read from Bob's view of the room, which shows that the bots reach the other
  // players through the room's properties.
  const auto* names = net::Find<std::vector<std::string>>(bob.client.RoomProperties(), "botNames");
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->size(), 1u);
  EXPECT_FALSE(client_.IsOpen()) << "the room takes no one else";
}

TEST_F(LobbyTest, WhenTheHostLeavesBeforeTheStartTheNewMasterMayStart) {
  Open();
  nettest::TestClient bob(server_.Port(), "Bob");
  // The roles are turned round here: Bob owns the room and the panel's player comes in as a guest.
  ASSERT_TRUE(HostElsewhere(bob, "Meadow", 4, true));
  Say(bob, "anyone there?", 1);
  ASSERT_TRUE(StepUntil([&] { return !lobby_->roomRows().empty(); }, {&bob}));
  static_cast<shooter::RoomRowView*>(lobby_->roomRows().front())->Join();
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom() && lobby_->playerRows().size() == 2; }, {&bob}));
  StepFor(2, {&bob});
  EXPECT_EQ(PlayerRowTexts(), (std::vector<std::string>{"Bob (host)", "Host (you)"}));
  EXPECT_FALSE(ChatHas("anyone there?")) << "a player who joins sees only what is said after";
  EXPECT_EQ(lobby_->enableBotsText->text, "Yes");
  EXPECT_FALSE(StartUsable()) << "only the host starts";
  // This calls the method directly, past the disabled button, so the refusal has to come from the
  // start logic itself.
  lobby_->StartGame();
  StepFor(10, {&bob});
  EXPECT_FALSE(Connector::instance()->startCustomGameNow()) << "a guest's start does nothing";

  bob.client.LeaveRoom();
  // When Bob leaves, the remaining client becomes master, and the button must follow without the
  // room being opened again.
  ASSERT_TRUE(StepUntil([&] { return client_.IsMasterClient() && StartUsable(); }, {&bob}));
  EXPECT_EQ(PlayerRowTexts(), std::vector<std::string>{"Host (host) (you)"});
  EXPECT_TRUE(ChatHas("Bob left the game."));
  lobby_->startBTN->Press();
  ASSERT_TRUE(StepUntil([&] { return matchScenesBuilt_ == 1; }));
  // Four seats less the one remaining player make three bots; Bob's seat counts as free again.
  EXPECT_EQ(Connector::instance()->curBots().size(), 3u);
}

TEST_F(LobbyTest, AFailedCreationShowsTheMessagePopup) {
  Open();
  nettest::TestClient squatter(server_.Port(), "Host");  // a room already bears the host's name
  ASSERT_TRUE(HostElsewhere(squatter, "Meadow", 4, false));
  // The room would take the player's name "Host", which the squatter's room already holds on this
  // server, so the creation is refused.
  lobby_->Create();
  ASSERT_TRUE(StepUntil([&] { return panel_->messagePopupObj->activeSelf(); }, {&squatter}));
  EXPECT_EQ(panel_->messagePopupText->text, LobbyBrowserUI::CreateFailedText);
  EXPECT_FALSE(client_.InRoom());
  panel_->CloseMessagePopup();
  EXPECT_FALSE(panel_->messagePopupObj->activeSelf());
}

TEST_F(LobbyTest, FindMatchShowsTheFindingPanelAndCountsTheRoom) {
  Open();
  panel_->findMatchBTN->Press();
  // The panel is up at once, with no frame between the press and this check.
  EXPECT_TRUE(panel_->findingMatchPanel->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); })) << "no open room: the connector makes its own";
  StepFor(3);
  EXPECT_EQ(panel_->matchmakingPlayerCountText->text, "1/8");
  EXPECT_TRUE(panel_->findMatchCancelButtonObj->activeSelf());
  EXPECT_FALSE(lobby_->roomPanel->activeSelf()) << "the finding panel hides the room panel";
  // Cancelling also has to leave the room that the search created, so the test waits for that
  // before it looks at the panel.
  panel_->CancelFindMatch();
  ASSERT_TRUE(StepUntil([&] { return !client_.InRoom(); }));
  StepFor(2);
  EXPECT_FALSE(panel_->findingMatchPanel->activeSelf());
  EXPECT_EQ(panel_->matchmakingPlayerCountText->text, "Matchmaking...");
}

TEST_F(LobbyTest, EveryControlStaysInsideTheSafeAreaOfNarrowAndNotchedScreens) {
  engine::Graphics::Install(*app_, {false, false, false});
  const struct {
    const char* name;
    int width, height;
    // The rectangle is x, y, width, height in screen pixels with y counted from the bottom. On the
    // notched phone the usable width is 2340 - 264 = 2076 and the height 1080 - 63 = 1017.
    bb::SafeRect safe;
  } screens[] = {
      {"16:9", 1920, 1080, {0, 0, 1920, 1080}},
      // A landscape phone with its notch on the left and rounded corners: 132 px lost at each side, 63 below.
      {"notched 19.5:9", 2340, 1080, {132, 63, 2340 - 264, 1080 - 63}},
      {"4:3 tablet", 1440, 1080, {0, 0, 1440, 1080}},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    engine::Screen::SetSize(screen.width, screen.height);
    engine::Input::SetScreenSize(screen.width, screen.height);
    const bb::SafeRect safe = screen.safe;
    // The provider outlives this pass of the loop, so it holds its own copy of the rectangle.
    bb::SafeArea::SetProvider([safe] { return safe; });
    SampleMainMenu& built = bb::BuildCustomGamesScene();
    StepFor(3);
    // Show the room panel's controls as well as the list's, to measure them all.
    built.lobby->roomPanel->SetActive(true);
    built.lobby->Update();
    StepFor(1);
    // The panel's topmost ancestor carries the canvas. Its rectangle is the whole screen in canvas
    // units, while the panel's own rectangle is the area the controls must keep to.
    engine::Transform* top = &built.gameObject().transform();
    while (top->parent()) top = top->parent();
    const engine::UiRect canvas = top->gameObject().GetComponent<engine::RectTransform>()->canvasRect();
    const engine::UiRect area = built.gameObject().GetComponent<engine::RectTransform>()->canvasRect();
    // The panel spans the safe area (in canvas units, which the canvas scales from the screen's pixels).
    EXPECT_NEAR(area.x / canvas.width, safe.x / screen.width, 0.002);
    // Comparing shares of the whole removes the canvas scale. For the notched phone the panel must
    // start at 132 / 2340, about 0.056 of the width, and span 2076 / 2340, about 0.887.
    EXPECT_NEAR(area.width / canvas.width, safe.width / screen.width, 0.002);
    EXPECT_NEAR(area.y / canvas.height, safe.y / screen.height, 0.002);
    int measured = 0;
    for (engine::Selectable* control : built.gameObject().GetComponentsInChildren<engine::Selectable>(true)) {
      const engine::UiRect rect = control->GetComponent<engine::RectTransform>()->canvasRect();
      ++measured;
      // Half a canvas unit of slack on each side absorbs rounding in the layout.
      EXPECT_GE(rect.x, area.x - 0.5f) << control->gameObject().name;
      EXPECT_LE(rect.max().x, area.max().x + 0.5f) << control->gameObject().name;
      EXPECT_GE(rect.y, area.y - 0.5f) << control->gameObject().name;
      EXPECT_LE(rect.max().y, area.max().y + 0.5f) << control->gameObject().name;
    }
    // With no controls found, the loop above would pass without checking anything; this makes sure
    // that a real set was measured.
    EXPECT_GT(measured, 10);
    // The whole scene goes from its root, so the next screen size is measured on a newly built one
    // and not beside the old.
    engine::GameObject::Destroy(top->gameObject());
    StepFor(1);
  }
  // The provider is shared state that would carry the last screen's rectangle into later tests.
  // The loop uses no fatal assertions, so this is reached even when a screen fails.
  bb::SafeArea::ClearProvider();
  engine::Graphics::Uninstall(*app_);
}

TEST_F(LobbyTest, TheLobbyAnswersATapAndTheKeyboard) {
  engine::Graphics::Install(*app_, {false, false, false});
  // The tap below is given in pixels of exactly this size, and both the screen and the input must
  // know it.
  engine::Screen::SetSize(1920, 1080);
  engine::Input::SetScreenSize(1920, 1080);
  Open();
  nettest::TestClient bob(server_.Port(), "Bob");
  ASSERT_TRUE(HostElsewhere(bob, "Meadow", 4, false));
  ASSERT_TRUE(StepUntil([&] { return lobby_->roomRows().size() == 1; }, {&bob}));
  StepFor(3, {&bob});

  // Tab and Return reach the row's join button, between the list and the form.
  std::vector<engine::Selectable*> reachable = engine::FocusNavigator::Candidates();
  // The button is found by its object's name. The wait for exactly one room row keeps that
  // unambiguous, as the loop would otherwise end on the last match.
  engine::Selectable* join = nullptr;
  for (engine::Selectable* candidate : reachable)
    if (candidate->gameObject().name == "Join") join = candidate;
  ASSERT_NE(join, nullptr) << "the join button takes keyboard focus";
  EXPECT_NE(std::find(reachable.begin(), reachable.end(), lobby_->createBTN.get()), reachable.end());
  EXPECT_NE(std::find(reachable.begin(), reachable.end(), panel_->findMatchBTN.get()), reachable.end());
  // Focusing the button and submitting stands for tabbing to it and pressing Return; the outcome
  // is checked by the room that was joined, named after Bob.
  engine::FocusNavigator::SetFocused(join);
  EXPECT_TRUE(engine::FocusNavigator::Submit());
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom() && client_.RoomName() == "Bob"; }, {&bob}));

  // A tap on LEAVE (its centre: 270 left of the panel's middle at x 300, 410 below the screen's middle).
  StepFor(3, {&bob});
  // The events go straight to the input system without passing through SDL's queue. Mouse
  // coordinates count from the top left with y downwards, so "below the middle" is added to 540.
  auto mouse = [](Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    engine::Input::HandleEvent(event);
  };
  // The point works out as x = 960 + 300 - 270 = 990 and y = 540 + 410 = 950.
  mouse(SDL_MOUSEBUTTONDOWN, 960 + 300 - 270, 540 + 410);
  // A frame runs between press and release so that the interface sees the button held down; the
  // release then comes at the same point to count as a tap.
  StepFor(1, {&bob});
  mouse(SDL_MOUSEBUTTONUP, 960 + 300 - 270, 540 + 410);
  ASSERT_TRUE(StepUntil([&] { return !client_.InRoom(); }, {&bob})) << "the tap left the room";
  StepFor(3, {&bob});
  engine::Graphics::Uninstall(*app_);
}

}  // namespace
