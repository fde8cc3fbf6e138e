// The connector against a real room server in the process: the connector's client runs in a fast frame
// loop (game time on a virtual clock, so the 2-second reconnection turns pass quickly), other players are
// plain room clients serviced alongside it.
#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "data/ProtoDataLoader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "matchmaking/Connector.h"
#include "matchmaking/MapPoolScriptable.h"
#include "meta/PlayerModel.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkSystem.h"
#include "platform/HatDatabase.h"
#include "platform/MenuMessage.h"
#include "startup/DataCarrier.h"

namespace {

using bb::Connector;
using bb::MatchSearch;
using bb::MatchmakingRule;

// A player the test drives by hand, recording room changes and scene loads in one ordered list.
struct Observer {
  // The body runs once both members exist, so the pointer handed to the client refers to a
  // finished recorder. Connecting is left to ConnectorTest::Connect.
  Observer(std::uint16_t port, const char* name) : player(port, name) {
    player.client.AddCallbacks(&order);
    // With scene sync on, a scene load by the room's master reaches this player too; several tests
    // read it back from recorder.scenes.
    player.client.SetAutomaticallySyncScene(true);
  }
  // Adds one "room:" entry for each key of a change. TheMatchSceneLoadFollowsThePublishedBotArrays
  // appends "scene:" entries to the same vector, so positions in it tell which event came first.
  struct OrderRecorder : net::RoomCallbacks {
    std::vector<std::string> seen;
    void OnRoomPropertiesChanged(const net::Properties& changed) override {
      for (const auto& [key, value] : changed) seen.push_back("room:" + key);
    }
  };
  nettest::TestClient player;
  OrderRecorder order;
  net::RoomClient& client() { return player.client; }
};

// The fixture joins two loops. The server runs on its own thread, while the connector's client
// moves on only when a test steps the application. Nothing happens on the connector's side between
// two calls of StepUntil or StepFor.
class ConnectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Started());
    net::ConnectSettings settings;
    settings.port = server.Port();
    // Both limits are shorter than StepUntil's default wait of 5 seconds, so a timeout can show
    // its effect within a single wait.
    settings.peerTimeoutSeconds = 2.0;
    settings.connectTimeoutSeconds = 3.0;
    client.SetAppSettings(settings);
    client.SetNickname("Host");
    client.AddCallbacks(&seen);
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app = std::make_unique<engine::Application>(config);
    app->AddSystem(&network);

    auto text = engine::Resources::LoadText("ProtoData");
    ASSERT_TRUE(text);
    // The parsed data is shared between the singleton, which the connector's code reads, and the
    // fixture, whose tests compare published bots with the same profiles.
    data = bb::ProtoDataLoader::ReadDocument(*text);
    bb::ProtoDataLoader::Instance().SetData(data);
    // The player model and the DataCarrier fields are global to the process, so a value set by one
    // test would otherwise reach the next. Tests that need other trophies set them after this.
    bb::PlayerModel::Instance().Trophies = 0;
    bb::DataCarrier::chosenCharacter = bb::HeroType::Sniper;
    // These choices come back in the join test as "heroType" 2, "level" 4 and "cosmetics" {2};
    // changing them here changes what that test must expect.
    bb::DataCarrier::chosenCharacterLevel = 4;
    bb::DataCarrier::chosenHat = 2;
    // A fixed seed repeats the random sequence from run to run. The bot test relies on drawing at
    // least one hat, which an unlucky sequence could fail to give.
    engine::Random::Seed(11);
    // Counts builds instead of making a scene, so a match started twice shows up as 2 rather than
    // passing unnoticed.
    engine::SceneManager::Register("Match", [this] { ++matchScenesBuilt; });
  }
  // The application goes first, while the game data is still installed, so that nothing the engine
  // tears down finds the data gone.
  void TearDown() override {
    app.reset();
    bb::ProtoDataLoader::Instance().SetData(nullptr);
  }

  // The game object owns the component; the fixture only keeps a plain pointer, which is valid no
  // longer than that object.
  Connector& MakeConnector() {
    connector = &engine::GameObject::Create("Connector").AddComponent<Connector>();
    return *connector;
  }

  // Steps frames (and services the observers) until `done` holds; gives up after a few seconds of real time.
  template <typename Done>
  bool StepUntil(Done done, std::initializer_list<Observer*> others = {}, double seconds = 5.0) {
    // The limit is real time, because the answers come from a server thread that does not follow
    // the virtual clock. Game time meanwhile runs on with each step.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      // Observers are serviced before the frame, so what they send in this round has a chance to
      // reach the connector's client early. An observer left out of the list sends and receives
      // nothing during the wait.
      for (Observer* other : others) other->client().Service();
      app->Step();
      // The condition is tested after the step, so at least one frame normally runs even when it
      // already holds on entry.
      if (done()) return true;
      // The short pause gives the server thread time to answer; without it the loop would burn
      // through game time before a reply could arrive.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // A last look for a condition that came true as the time ran out. With a limit of zero or less
    // it is the only check made.
    return done();
  }
  // Meant for proving that something does not happen, where there is no condition to wait for. The
  // frame count has to be long enough for the unwanted event to have shown itself.
  void StepFor(int frames, std::initializer_list<Observer*> others = {}) {
    for (int i = 0; i < frames; ++i) {
      for (Observer* other : others) other->client().Service();
      app->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  // A started connector, connected and in the lobby.
  Connector& ConnectedConnector() {
    // The lobby is checked with EXPECT rather than ASSERT, since ASSERT returns without a value
    // and this function must return a reference. A test therefore goes on after a failed
    // connection.
    Connector& made = MakeConnector();
    EXPECT_TRUE(StepUntil([&] { return client.InLobby(); })) << "no lobby";
    return made;
  }
  // Pumps this one player and does not step the application, so game time stands still for the
  // connector meanwhile. It stops at the master server; a test that needs the room list must call
  // JoinLobby itself.
  bool Connect(Observer& other) {
    return other.client().Connect(other.player.settings) &&
           nettest::Pump({&other.player}, [&] { return other.client().State() == net::ClientState::ConnectedToMaster; });
  }
  // How many room updates the connector's client saw that carried `key`.
  int ChangesWith(const char* key) const {
    // Counts updates, not keys: an update carrying six bot arrays adds 1 for "botNames", and a
    // repeated publication would make it 2.
    return static_cast<int>(std::count_if(seen.roomChanges.begin(), seen.roomChanges.end(),
                                          [&](const net::Properties& change) { return change.contains(key); }));
  }

  // Members are destroyed from the bottom up, so the order matters: the network system refers to
  // the client, the application refers to the network system, and the server outlives them all.
  nettest::ServerThread server;
  net::RoomClient client{engine::SystemClock::Shared()};
  net::NetworkSystem network{client};
  nettest::Recorder seen;
  std::unique_ptr<engine::Application> app;  // destroyed first: the connector leaves the client before it goes
  std::shared_ptr<bb::ProtoData> data;
  Connector* connector = nullptr;
  int matchScenesBuilt = 0;
};

TEST_F(ConnectorTest, ConnectsTwoSecondsAfterStartJoinsTheLobbyAndReconnectsAfterADrop) {
  MakeConnector();
  StepFor(110);  // a little less than 2 s of game time
  EXPECT_EQ(client.State(), net::ClientState::Disconnected) << "the first attempt comes 2 s after start";
  ASSERT_TRUE(StepUntil([&] { return client.InLobby(); }));
  EXPECT_TRUE(connector->autoReconnect());

  client.Disconnect();
  // Waiting for the drop first matters, since the client could still count as being in the lobby
  // and the next wait would then pass without any reconnection.
  ASSERT_TRUE(StepUntil([&] { return client.State() == net::ClientState::Disconnected; }));
  ASSERT_TRUE(StepUntil([&] { return client.InLobby(); })) << "the next turn of the loop reconnects";

  connector->SetAutoReconnect(false);
  StepFor(10);  // lets the loop see the switch at its next turn
  client.Disconnect();
  // 110 frames are a little under 2 seconds, so 300 frames span more than two turns of the
  // reconnection loop, enough for an unwanted attempt to show.
  StepFor(300);
  EXPECT_FALSE(client.IsConnected()) << "no reconnection once switched off";
  connector->SetAutoReconnect(true);
  EXPECT_TRUE(StepUntil([&] { return client.InLobby(); })) << "switching it on again starts a new loop";
}

TEST_F(ConnectorTest, OneConnectorWorksAndSurvivesSceneLoads) {
  Connector& first = MakeConnector();
  // Created while the first is alive, so instance() must go on naming the first and EnsureExists
  // must return it rather than make a third.
  auto& second = engine::GameObject::Create("Connector again").AddComponent<Connector>();
  EXPECT_EQ(Connector::instance(), &first);
  EXPECT_EQ(&Connector::EnsureExists(), &first);
  // The Ref turns false once its component is gone, whereas the plain reference could not be
  // touched any more after the scene load.
  engine::Ref<Connector> secondRef(second);
  engine::SceneManager::Register("Elsewhere", [] {});
  engine::SceneManager::LoadScene("Elsewhere");
  StepFor(3);
  EXPECT_FALSE(secondRef) << "the later one destroys itself";
  EXPECT_EQ(Connector::instance(), &first) << "kept across the scene load";
  ASSERT_TRUE(StepUntil([&] { return client.InLobby(); }));
  // Leaves time for a full 2-second turn after the lobby is reached, in which a surviving second
  // connector would have connected too and recorded another "master" event.
  StepFor(200);
  EXPECT_EQ(std::count(seen.events.begin(), seen.events.end(), "master"), 1) << "one connection, not two";
}

TEST_F(ConnectorTest, CustomGamePropertiesAndOptionsFollowTheTable) {
  // After the map name the flags are, in order: bots allowed, AI disabled, in matchmaking, live.
  // The values alternate, so swapping two neighbouring flags breaks one of the checks below.
  const auto properties = Connector::CustomGameProperties("Canyon", true, false, true, false, {3, 1, 2, 0, 4, 5, 7, 6});
  std::vector<std::string> keys;
  for (const auto& entry : properties) keys.push_back(entry.first);
  // The returned properties keep the order in which they were added. The room listing in
  // CreateCustomGameMakesTheNamedRoomOthersSeeOnlyWhenConnected comes sorted by key instead.
  EXPECT_EQ(keys, (std::vector<std::string>{"started", "map", "customAllowBots", "customDisableAi", "isInMatchmaking",
                                            "randomSpawnPoints", "isLive"}));
  const net::RoomOptions options = Connector::CustomGameOptions(6, properties);
  // Only these three keys are shown to the lobby; "started", the bot settings and the spawn points
  // are known inside the room alone.
  EXPECT_EQ(options.lobbyProperties, (std::vector<std::string>{"map", "isInMatchmaking", "isLive"}));
  EXPECT_EQ(options.maxPlayers, 6);
  EXPECT_TRUE(options.isVisible);
  EXPECT_EQ(options.emptyRoomTtlMs, 0);
  EXPECT_TRUE(options.cleanupCacheOnLeave);
  EXPECT_EQ(options.customProperties.at("started"), net::Value(false));
  EXPECT_EQ(options.customProperties.at("map"), net::Value(std::string("Canyon")));
  EXPECT_EQ(options.customProperties.at("customAllowBots"), net::Value(true));
  EXPECT_EQ(options.customProperties.at("customDisableAi"), net::Value(false));
  EXPECT_EQ(options.customProperties.at("isInMatchmaking"), net::Value(true));
  EXPECT_EQ(options.customProperties.at("isLive"), net::Value(false));
  EXPECT_EQ(options.customProperties.at("randomSpawnPoints"), net::Value(std::vector<std::int32_t>{3, 1, 2, 0, 4, 5, 7, 6}));
  // 264 is 256 + 8, so keeping the low byte leaves 8. A caller that passes more than 255 seats
  // gets a smaller room and no error.
  EXPECT_EQ(Connector::CustomGameOptions(264, properties).maxPlayers, 8) << "the seat count is kept as one byte";
}

TEST_F(ConnectorTest, CreateCustomGameMakesTheNamedRoomOthersSeeOnlyWhenConnected) {
  Connector& made = MakeConnector();
  // The refusal is reported by the return value at once, and no request is queued: a room appears
  // only after the second call, made from the lobby.
  EXPECT_FALSE(made.CreateCustomGame("Meadow", 4, true, true, false)) << "not connected: nothing happens";
  ASSERT_TRUE(StepUntil([&] { return client.InLobby(); }));
  Observer other(server.Port(), "Other");
  ASSERT_TRUE(Connect(other));
  // Room lists go to clients in the lobby, so the observer has to enter it before the listing can
  // be checked.
  ASSERT_TRUE(other.client().JoinLobby());
  ASSERT_TRUE(made.CreateCustomGame("Meadow", 4, true, true, false));
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }, {&other}));
  // The room takes the creator's nickname, set to "Host" in SetUp. Other tests join by that name,
  // and two players with the same nickname collide.
  EXPECT_EQ(client.RoomName(), "Host");
  EXPECT_EQ(client.MaxPlayers(), 4);
  const net::Properties& room = client.RoomProperties();
  EXPECT_EQ(room.at("customDisableAi"), net::Value(true));
  const auto* points = net::Find<std::vector<std::int32_t>>(room, "randomSpawnPoints");
  ASSERT_NE(points, nullptr);
  EXPECT_TRUE(std::is_permutation(points->begin(), points->end(), std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}.begin()));

  // The lobby carries the listed keys only.
  ASSERT_TRUE(nettest::Pump({&other.player}, [&] {
    // The list is empty until the server's update arrives, so the wait asks for exactly one room
    // before the code below reads element 0.
    const auto& list = other.client().RoomList();
    return list.size() == 1 && list[0].name == "Host";
  }));
  std::vector<std::string> listed;
  for (const auto& entry : other.client().RoomList()[0].customProperties) listed.push_back(entry.first);
  EXPECT_EQ(listed, (std::vector<std::string>{"isInMatchmaking", "isLive", "map"}));
}

TEST(ConnectorSpawnPoints, AreAStablePermutationByRandomKeys) {
  engine::Random::Seed(5);
  std::set<std::vector<std::int32_t>> seenOrders;
  // Eight points have 40320 possible orders, so 50 draws should almost never repeat; asking for
  // more than 40 different ones leaves ample room while still catching an order that is fixed.
  for (int i = 0; i < 50; ++i) {
    std::vector<std::int32_t> points = Connector::GenerateRandomSpawnPoints();
    ASSERT_EQ(points.size(), 8u);
    std::vector<std::int32_t> sorted = points;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    seenOrders.insert(points);
  }
  EXPECT_GT(seenOrders.size(), 40u) << "the order is drawn";

  // Each point index gets one key, and the indices are then sorted by key with ties kept in order.
  // For keys 9,1,9,1,9,1,9,1 the indices with key 1 come first, giving 1,3,5,7, followed by
  // 0,2,4,6.
  struct Case {
    std::vector<int> keys;
    std::vector<std::int32_t> expected;
  };
  for (const Case& c : std::vector<Case>{
           {{4, 4, 4, 4, 4, 4, 4, 4}, {0, 1, 2, 3, 4, 5, 6, 7}},  // equal keys keep their order
           {{7, 6, 5, 4, 3, 2, 1, 0}, {7, 6, 5, 4, 3, 2, 1, 0}},
           {{9, 1, 9, 1, 9, 1, 9, 1}, {1, 3, 5, 7, 0, 2, 4, 6}},
       }) {
    std::size_t next = 0;
    std::vector<std::pair<int, int>> asked;
    // Stands in for the random source: it hands out the prepared keys one by one and notes the
    // bounds of each request.
    auto points = Connector::GenerateRandomSpawnPoints([&](int low, int high) {
      asked.emplace_back(low, high);
      return c.keys[next++];
    });
    EXPECT_EQ(points, c.expected);
    // Exactly eight requests, one for each point and all with the same bounds. A ninth would read
    // past the end of the prepared keys.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>(8, {0, 2147483647})));
  }
}

TEST_F(ConnectorTest, JoiningPublishesTheReadinessMarkerAndTheChoiceInOneUpdateAndTellsEachListenerOnce) {
  Connector& made = ConnectedConnector();
  Observer host(server.Port(), "Owner");
  ASSERT_TRUE(Connect(host));
  net::RoomOptions options;
  options.maxPlayers = 8;
  ASSERT_TRUE(host.client().CreateRoom("owned", options));
  ASSERT_TRUE(nettest::Pump({&host.player}, [&] { return host.client().InRoom(); }));

  // A screen shown twice registers twice under its own key; a second screen listens too.
  int firstCalls = 0, secondCalls = 0, replacedCalls = 0;
  auto& screen = engine::GameObject::Create("Screen").AddComponent<engine::Component>();
  // This registration and the next share the screen as key, so the second takes the place of the
  // first and replacedCalls has to stay 0.
  made.onJoinRoom.Listen(screen, [&] { ++replacedCalls; });
  made.onJoinRoom.Listen(screen, [&] { ++firstCalls; });
  // A key can be the address of any object, here a counter. Such a listener has no component whose
  // destruction would end it, so it still hears the second join.
  made.onJoinRoom.Listen(&secondCalls, [&] { ++secondCalls; });
  made.SetTryingToJoinCustom(true);

  ASSERT_TRUE(client.JoinRoom("owned"));
  ASSERT_TRUE(StepUntil([&] { return host.player.recorder.playerChanges.size() >= 1; }, {&host}));
  // Extra frames after the first update, so that a second update or a second call would have
  // arrived before the counts of 1 are checked.
  StepFor(20, {&host});
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_EQ(replacedCalls, 0) << "the later registration replaced the earlier";
  EXPECT_FALSE(made.tryingToJoinCustom());
  EXPECT_TRUE(made.isInCustomGame());
  EXPECT_EQ(made.totalPlayerCount(), 2);

  ASSERT_EQ(host.player.recorder.playerChanges.size(), 1u) << "one update";
  const auto& [actor, change] = host.player.recorder.playerChanges[0];
  EXPECT_EQ(actor, client.LocalActor());
  // A score of -1 is the readiness marker, which a real score of 0 could not express. The whole
  // map is compared, so an additional key in the update fails the test as well.
  EXPECT_EQ(change, (net::Properties{{"score", std::int32_t{-1}},
                                     {"kills", std::int32_t{0}},
                                     {"deaths", std::int32_t{0}},
                                     {"otherScore", std::int32_t{0}},
                                     {"heroType", std::int32_t{2}},
                                     {"level", std::int32_t{4}},
                                     {"cosmetics", std::vector<std::int32_t>{2}}}));
  EXPECT_EQ(host.client().PlayerByActor(actor)->Score(), -1);

  // A destroyed screen is not told again.
  engine::GameObject::Destroy(screen.gameObject());
  StepFor(1);
  // Leaves the room and returns to the lobby, from which the same room can be joined again while
  // its owner keeps it open.
  made.CancelMatchmaking();
  ASSERT_TRUE(StepUntil([&] { return client.InLobby(); }, {&host}));
  ASSERT_TRUE(client.JoinRoom("owned"));
  // The second listener serves as proof that the join event was raised again; only then does an
  // unchanged firstCalls mean anything.
  ASSERT_TRUE(StepUntil([&] { return secondCalls == 2; }, {&host}));
  EXPECT_EQ(firstCalls, 1);
}

TEST_F(ConnectorTest, AnOwnRoomGetsSevenBotsPublishedOnceAndStartsTheMatchOnce) {
  bb::PlayerModel::Instance().Trophies = 250;
  Connector& made = ConnectedConnector();
  ASSERT_TRUE(made.CreateCustomGame("Meadow", 8, true, false, false));
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }));
  EXPECT_EQ(made.totalPlayerCount(), 1);

  made.StartCustomGame();
  // The bots are drawn within the call, 8 seats less 1 human making 7, but they count towards the
  // total only when the room's echo returns. The total therefore goes from 1 straight to 8.
  ASSERT_EQ(made.curBots().size(), 7u);
  EXPECT_EQ(made.totalPlayerCount(), 1) << "the master counts its bots once the room has echoed them";
  ASSERT_TRUE(StepUntil([&] { return made.isLoadingGameScene(); }));
  EXPECT_EQ(made.totalPlayerCount(), 8);
  EXPECT_FALSE(client.IsOpen());
  EXPECT_FALSE(client.IsVisible());
  // The scene load has begun at this point; the added frames would let a second start build the
  // scene again.
  StepFor(60);
  EXPECT_EQ(matchScenesBuilt, 1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Match");
  EXPECT_EQ(Connector::instance(), &made) << "the connector lives on in the match";

  EXPECT_EQ(ChangesWith("botNames"), 1) << "published once";
  const net::Properties* published = nullptr;
  for (const auto& change : seen.roomChanges)
    if (change.contains("botNames")) published = &change;
  ASSERT_NE(published, nullptr);
  const auto& names = std::get<std::vector<std::string>>(published->at("botNames"));
  const auto& scores = std::get<std::vector<net::Vec3f>>(published->at("botScores"));
  const auto& heroes = std::get<std::vector<std::int32_t>>(published->at("botHeroTypes"));
  const auto& levels = std::get<std::vector<std::int32_t>>(published->at("botLevels"));
  const auto& profiles = std::get<std::vector<std::int32_t>>(published->at("botAiProfiles"));
  const auto& hats = std::get<std::vector<std::int32_t>>(published->at("botHats"));
  // The six arrays run in parallel: index i describes the same bot in each, so a difference in
  // length would give some bot another's values or none.
  for (std::size_t size : {names.size(), scores.size(), heroes.size(), levels.size(), profiles.size(), hats.size()})
    EXPECT_EQ(size, 7u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 7u);
  const int hatCount = shooter::HatDatabase::Instance().count();
  std::vector<int> ids;
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const bb::HollinAIProfile& profile = data->GetHollinAIProfile(profiles[i]);
    // The configuration for 250 trophies may list fewer profiles than there are bots, so the exact
    // profile is checked only for the seats it covers.
    if (i < static_cast<int>(data->GetHollinAIProfileConfig(250).AiProfileIds->size())) {
      EXPECT_EQ(profiles[i], data->GetHollinAiProfileId(250, i)) << "the seat's profile for the local trophies";
    }
    EXPECT_EQ(levels[i], profile.HeroLevel);
    // A profile may fix the hero; otherwise the hero is drawn, and only the range 0 to 2 can be
    // checked.
    if (profile.DefineHeroType) {
      EXPECT_EQ(heroes[i], static_cast<int>(profile.HeroType));
    }
    EXPECT_TRUE(heroes[i] >= 0 && heroes[i] <= 2);
    // A value of -1 stands for no hat, so the lower bound is one less than the first valid index.
    EXPECT_TRUE(hats[i] >= -1 && hats[i] < hatCount);
    EXPECT_EQ(scores[i], (net::Vec3f{0, 0, 0}));
    ids.push_back(Connector::BotPlayerId(client.MaxPlayers(), i));
  }
  // A bot's id is the seat count plus its index: with 8 seats, index 0 gives 8 and index 6 gives
  // 14.
  EXPECT_EQ(ids, (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));

  // The master keeps the bots it drew (hats included) rather than rebuilding them from the echo.
  ASSERT_TRUE(std::any_of(hats.begin(), hats.end(), [](int hat) { return hat != -1; }));
  // The check above first requires a hat other than -1, so this comparison cannot pass merely
  // because both lists hold nothing but defaults.
  std::vector<std::int32_t> keptHats;
  for (const auto& bot : made.curBots()) keptHats.push_back(bot.hat);
  EXPECT_EQ(keptHats, hats);
}

TEST_F(ConnectorTest, BotNamesAreRedrawnUntilUniqueInTheRoom) {
  Connector& made = ConnectedConnector();
  // Four bots use up all eight draws: Mole is kept, the second Mole dropped, Stoat kept, Mole and
  // Stoat dropped, Host kept, the second Host dropped, Otter kept.
  std::vector<std::string> draws{"Mole", "Mole", "Stoat", "Mole", "Stoat", "Host", "Host", "Otter"};
  std::size_t next = 0;
  // The index wraps round, so a redraw beyond the list starts again from its beginning instead of
  // reading past the end.
  made.nameSource = [&] { return draws[next++ % draws.size()]; };
  ASSERT_TRUE(made.CreateCustomGame("Meadow", 5, true, false, false));
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }));
  made.StartCustomGame();
  std::vector<std::string> names;
  for (const auto& bot : made.curBots()) names.push_back(bot.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Mole", "Stoat", "Host", "Otter"})) << "a bot may share a human's name";
}

TEST_F(ConnectorTest, WithoutBotsTheMatchStartsOnceWhenHumansFillTheSeatsAfterThePublication) {
  Connector& made = ConnectedConnector();
  ASSERT_TRUE(made.CreateCustomGame("Meadow", 2, false, false, false));
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }));
  made.StartCustomGame();
  EXPECT_TRUE(made.curBots().empty());
  // Starting only arms the connector here. The load itself waits until the seats are full, and
  // with one human in two seats and no bots that needs another player.
  EXPECT_TRUE(made.startCustomGameNow());
  StepFor(30);
  EXPECT_FALSE(made.isLoadingGameScene()) << "one seat is still free";

  Observer guest(server.Port(), "Guest");
  ASSERT_TRUE(Connect(guest));
  ASSERT_TRUE(guest.client().JoinRoom("Host"));
  ASSERT_TRUE(StepUntil([&] { return !guest.player.recorder.scenes.empty(); }, {&guest}));
  // The guest has already been told to load the scene; these frames give a repeated load the
  // chance to appear in its list.
  StepFor(60, {&guest});
  EXPECT_EQ(guest.player.recorder.scenes, std::vector<std::string>{"Match"}) << "loaded for the room, once";
  EXPECT_EQ(matchScenesBuilt, 1);
  EXPECT_FALSE(client.RoomProperties().contains("botNames")) << "a room without bots has no bot arrays";
}

TEST_F(ConnectorTest, TheMatchSceneLoadFollowsThePublishedBotArrays) {
  Connector& made = ConnectedConnector();
  made.gameSceneName = "Match";
  ASSERT_TRUE(made.CreateMatchmakingRoom(0));
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }));
  EXPECT_EQ(client.RoomProperties().at("isInMatchmaking"), net::Value(true));
  Observer guest(server.Port(), "Guest");
  ASSERT_TRUE(Connect(guest));
  // Writes scene loads into the vector that the guest's OrderRecorder fills with room changes,
  // which makes the order of the two kinds of event comparable.
  struct SceneOrder : nettest::Recorder {
    std::vector<std::string>* order = nullptr;
    void OnLoadScene(std::string_view scene) override { order->push_back("scene:" + std::string(scene)); }
  } sink;
  sink.order = &guest.order.seen;
  guest.client().SetObjectSink(&sink);
  ASSERT_TRUE(guest.client().JoinRoom("Host"));
  // Both humans must be counted before the start, since the bots fill what is left: 8 seats less 2
  // humans gives the 6 expected below.
  ASSERT_TRUE(StepUntil([&] { return made.totalPlayerCount() == 2; }, {&guest}));
  made.StartCustomGame();
  EXPECT_EQ(made.curBots().size(), 6u);
  ASSERT_TRUE(StepUntil([&] { return !guest.order.seen.empty() && guest.order.seen.back() == "scene:Match"; }, {&guest}));
  const auto& order = guest.order.seen;
  const auto botNames = std::find(order.begin(), order.end(), "room:botNames");
  ASSERT_NE(botNames, order.end());
  // Compares positions in the shared list: the guest must know the bots before it loads the match
  // that uses them.
  EXPECT_LT(botNames - order.begin(), std::find(order.begin(), order.end(), "scene:Match") - order.begin());
  EXPECT_EQ(std::count(order.begin(), order.end(), "scene:Match"), 1);
}

TEST_F(ConnectorTest, AClientThatBecomesMasterDuringTheMatchDoesNotStartItAgain) {
  Connector& made = ConnectedConnector();
  Observer host(server.Port(), "Owner"), watcher(server.Port(), "Watcher");
  ASSERT_TRUE(Connect(host));
  ASSERT_TRUE(Connect(watcher));
  net::RoomOptions options;
  options.maxPlayers = 3;
  ASSERT_TRUE(host.client().CreateRoom("hosted", options));
  ASSERT_TRUE(nettest::Pump({&host.player}, [&] { return host.client().InRoom(); }));
  ASSERT_TRUE(client.JoinRoom("hosted"));
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }, {&host}));
  ASSERT_TRUE(watcher.client().JoinRoom("hosted"));
  // All three seats are taken, so a lack of players cannot be what holds the start back; only the
  // missing master role remains as the reason.
  ASSERT_TRUE(StepUntil([&] { return made.totalPlayerCount() == 3; }, {&host, &watcher}));

  // Armed on a client that is not the master (a screen that still counts itself the creator).
  made.StartCustomGame();
  StepFor(5, {&host, &watcher});
  EXPECT_FALSE(made.isLoadingGameScene()) << "only the master loads";

  ASSERT_TRUE(host.client().SetOpen(false));
  ASSERT_TRUE(host.client().LoadScene("Match"));
  ASSERT_TRUE(StepUntil([&] { return matchScenesBuilt == 1 && !watcher.player.recorder.scenes.empty(); }, {&host, &watcher}));
  watcher.player.recorder.paused = false;
  // The owner's departure hands the master role to the connector's client, which was armed earlier
  // and now meets the conditions for a start, yet must not load the match a second time.
  ASSERT_TRUE(host.client().LeaveRoom());
  ASSERT_TRUE(StepUntil([&] { return client.IsMasterClient(); }, {&host, &watcher}));
  StepFor(60, {&host, &watcher});
  EXPECT_EQ(matchScenesBuilt, 1);
  EXPECT_EQ(watcher.player.recorder.scenes, std::vector<std::string>{"Match"});
}

TEST_F(ConnectorTest, AnotherClientCountsTheBotsFromTheRoomOnEveryChange) {
  Connector& made = ConnectedConnector();
  Observer host(server.Port(), "Owner");
  ASSERT_TRUE(Connect(host));
  net::RoomOptions options;
  options.maxPlayers = 8;
  ASSERT_TRUE(host.client().CreateRoom("hosted", options));
  ASSERT_TRUE(nettest::Pump({&host.player}, [&] { return host.client().InRoom(); }));
  ASSERT_TRUE(client.JoinRoom("hosted"));
  ASSERT_TRUE(StepUntil([&] { return made.totalPlayerCount() == 2; }, {&host}));
  EXPECT_FALSE(client.IsMasterClient());

  // The owner publishes the arrays by hand in place of another connector, so this client has to
  // rebuild its bots purely from the room's properties.
  ASSERT_TRUE(host.client().SetRoomProperties(
      {{"botNames", std::vector<std::string>{"Mole", "Stoat", "Otter"}},
       {"botScores", std::vector<net::Vec3f>{{1, 0, 0}, {0, 2, 0}, {0, 0, -1}}},
       {"botHeroTypes", std::vector<std::int32_t>{0, 1, 2}},
       {"botLevels", std::vector<std::int32_t>{3, 4, 5}},
       {"botAiProfiles", std::vector<std::int32_t>{10, 11, 12}},
       {"botHats", std::vector<std::int32_t>{1, -1, 0}}}));
  // Two humans and three bots read from the room make 5.
  ASSERT_TRUE(StepUntil([&] { return made.totalPlayerCount() == 5; }, {&host}));
  ASSERT_EQ(made.curBots().size(), 3u);
  const Connector::Bot& stoat = made.curBots()[1];
  EXPECT_EQ(stoat.name, "Stoat");
  EXPECT_EQ(stoat.scores, (net::Vec3f{0, 2, 0}));
  EXPECT_EQ(stoat.heroType, 1);
  EXPECT_EQ(stoat.level, 4);
  EXPECT_EQ(stoat.aiProfileId, 11);
  EXPECT_EQ(stoat.hat, -1) << "the hat is not read back";

  // Arrays that fall short of the names give defaults instead of reads past their end.
  ASSERT_TRUE(host.client().SetRoomProperties({{"botNames", std::vector<std::string>{"Mole", "Stoat", "Otter", "Civet"}},
                                               {"botLevels", std::vector<std::int32_t>{3}}}));
  // Two humans and four names make 6, so the names array alone sets the number of bots. Index 3
  // lies past the single level and the three profile ids, which is why both read as 0.
  ASSERT_TRUE(StepUntil([&] { return made.totalPlayerCount() == 6; }, {&host}));
  EXPECT_EQ(made.curBots()[3].name, "Civet");
  EXPECT_EQ(made.curBots()[3].level, 0);
  EXPECT_EQ(made.curBots()[3].aiProfileId, 0);

  Observer late(server.Port(), "Late");
  ASSERT_TRUE(Connect(late));
  ASSERT_TRUE(late.client().JoinRoom("hosted"));
  // Three humans and the same four bots make 7: the total is worked out again when a player
  // enters, not only when the room's properties change.
  EXPECT_TRUE(StepUntil([&] { return made.totalPlayerCount() == 7; }, {&host, &late})) << "a human entering counts";
}

TEST_F(ConnectorTest, AFailedRandomJoinGoesToTheHookOrElseToAFallbackMatchmakingRoom) {
  bb::MapPoolScriptable pools = bb::MapPoolScriptable::Parse(R"({"MapPools": [
      {"trophyTreshold": 0, "mapNames": ["Base"]},
      {"trophyTreshold": 100, "mapNames": ["Hundred"]},
      {"trophyTreshold": 300, "mapNames": ["ThreeHundred"]}]})");
  Connector& made = ConnectedConnector();
  // The connector gets a plain pointer, so the pools must live as long as it may still choose a
  // map.
  made.mapPools = &pools;
  made.requiredPlayers = 3;
  // Thresholds 0, 100 and 300 are all below 301, and the highest of them decides the map, which is
  // "ThreeHundred".
  bb::PlayerModel::Instance().Trophies = 301;

  std::vector<std::pair<std::int16_t, std::string>> hooked;
  auto& screen = engine::GameObject::Create("Screen").AddComponent<engine::Component>();
  made.CustomOnJoinRadomFailedAction.Listen(screen, [&](std::int16_t code, const std::string& message) {
    hooked.emplace_back(code, message);
  });
  ASSERT_TRUE(made.FindMatch());
  ASSERT_TRUE(StepUntil([&] { return !hooked.empty(); }));
  // Without a hook the connector would now create a room, so a few more frames are needed before
  // the absence of one proves that the hook took over.
  StepFor(20);
  EXPECT_EQ(hooked.size(), 1u);
  EXPECT_EQ(hooked[0].first, static_cast<std::int16_t>(net::ErrorCode::NoMatchFound));
  EXPECT_FALSE(client.InRoom()) << "the hook decides; the connector makes no room";

  // With no listener left, the same failure takes the other path, and the room gets
  // requiredPlayers as its seat count.
  made.CustomOnJoinRadomFailedAction.Remove(screen);
  ASSERT_TRUE(made.FindMatch());
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }));
  EXPECT_EQ(hooked.size(), 1u);
  EXPECT_EQ(client.MaxPlayers(), 3);
  // The whole map is compared, so a fallback room must not carry the custom-game keys for bots, AI
  // or spawn points.
  EXPECT_EQ(client.RoomProperties(), (net::Properties{{"started", false},
                                                      {"map", std::string("ThreeHundred")},
                                                      {"isInMatchmaking", true},
                                                      {"isLive", false}}));

  // A second searching player of the same build finds that room.
  Observer searcher(server.Port(), "Searcher");
  ASSERT_TRUE(Connect(searcher));
  ASSERT_TRUE(searcher.client().JoinRandomRoom({{"isInMatchmaking", true}, {"isLive", false}}));
  ASSERT_TRUE(StepUntil([&] { return searcher.client().InRoom(); }, {&searcher}));
  EXPECT_EQ(searcher.client().RoomName(), client.RoomName());
}

TEST_F(ConnectorTest, FailedJoinsAndCreationsAreReportedToTheMenu) {
  Connector& made = ConnectedConnector();
  Observer other(server.Port(), "Host");  // the same nickname as the connector's player
  ASSERT_TRUE(Connect(other));
  ASSERT_TRUE(other.client().CreateRoom("Host", {}));
  ASSERT_TRUE(nettest::Pump({&other.player}, [&] { return other.client().InRoom(); }));

  int createFailures = 0;
  made.onCreateRoomFailed.Listen(&createFailures, [&] { ++createFailures; });
  made.SetTryingToJoinCustom(true);
  // The call succeeds because the request could be sent. The server's refusal of the taken name
  // arrives later, through onCreateRoomFailed, and also clears the custom-join flag.
  ASSERT_TRUE(made.CreateCustomGame("Meadow", 8, true, false, false));
  ASSERT_TRUE(StepUntil([&] { return createFailures == 1; }, {&other})) << "a room already bears the nickname";
  EXPECT_FALSE(made.tryingToJoinCustom());

  // A custom game that is gone: the service's message waits for the menu, and nothing else is tried.
  shooter::MenuMessage::Take();
  ASSERT_TRUE(made.JoinCustomGame(net::RoomInfo{"gone"}));
  ASSERT_TRUE(StepUntil([&] { return shooter::MenuMessage::HasPending(); }, {&other}));
  EXPECT_FALSE(shooter::MenuMessage::Take()->empty());
  // The room "Host" is open all this time, so a fallback to a random join would have found it;
  // staying outside shows that none was tried.
  StepFor(20, {&other});
  EXPECT_FALSE(client.InRoom());

  // Any other failed join by name falls back to a random join of whatever room is open.
  made.SetTryingToJoinCustom(false);
  // Joins through the client directly, since JoinCustomGame would raise the custom-join flag again
  // and lead to the menu message instead of the fallback.
  ASSERT_TRUE(client.JoinRoom("also gone"));
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }, {&other}));
  EXPECT_EQ(client.RoomName(), "Host");
}

TEST_F(ConnectorTest, FindMatchJoinsOnlyOpenMatchmakingRoomsOfTheSameBuildKind) {
  Connector& made = ConnectedConnector();
  int failures = 0;
  made.CustomOnJoinRadomFailedAction.Listen(&failures, [&](std::int16_t, const std::string&) { ++failures; });
  Observer release(server.Port(), "Release"), custom(server.Port(), "Custom"), dev(server.Port(), "Dev");
  for (Observer* other : {&release, &custom, &dev}) ASSERT_TRUE(Connect(*other));
  // Opens a room named after the observer, with both search keys set as asked, so the room name
  // later tells which one the search picked. An ASSERT that fails in here leaves only the lambda,
  // not the test.
  auto create = [&](Observer& other, bool inMatchmaking, bool live) {
    const auto properties = Connector::CustomGameProperties("Meadow", true, false, inMatchmaking, live, {});
    ASSERT_TRUE(other.client().CreateRoom(other.client().Nickname(), Connector::CustomGameOptions(8, properties)));
    ASSERT_TRUE(nettest::Pump({&other.player}, [&] { return other.client().InRoom(); }));
  };
  create(release, true, true);
  // Neither room fits a search for matchmaking true and live false: the first differs in the build
  // kind and the second is not in matchmaking, so the random join must fail.
  create(custom, false, false);
  ASSERT_TRUE(made.FindMatch());
  ASSERT_TRUE(StepUntil([&] { return failures == 1; }, {&release, &custom}));
  EXPECT_FALSE(client.InRoom());

  create(dev, true, false);
  ASSERT_TRUE(made.FindMatch());
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }, {&release, &custom, &dev}));
  EXPECT_EQ(client.RoomName(), "Dev");
}

TEST_F(ConnectorTest, TheCustomGamesListKeepsRoomsOutOfMatchmakingAndReportsTheReceivedCount) {
  Connector& made = ConnectedConnector();
  std::vector<int> reported;
  made.onRoomListChange.Listen(&reported, [&](int count) { reported.push_back(count); });
  Observer a(server.Port(), "A"), b(server.Port(), "B"), c(server.Port(), "C");
  for (Observer* other : {&a, &b, &c}) ASSERT_TRUE(Connect(*other));
  net::RoomOptions custom = Connector::CustomGameOptions(4, Connector::CustomGameProperties("Meadow", true, false, false, false, {}));
  net::RoomOptions matchmaking = Connector::FallbackRoomOptions(8, "Meadow", false);
  // This room has no "isInMatchmaking" key at all. It is left out of the custom games as well, so
  // a missing key does not count as false.
  net::RoomOptions unmarked;
  unmarked.lobbyProperties = {"map"};
  unmarked.customProperties = {{"map", std::string("Arena")}};
  ASSERT_TRUE(a.client().CreateRoom("custom", custom));
  ASSERT_TRUE(b.client().CreateRoom("matchmaking", matchmaking));
  ASSERT_TRUE(c.client().CreateRoom("unmarked", unmarked));
  // The event passes on the number of rooms received, 3, while rooms() holds only the filtered
  // one. A listener that wants the number of custom games has to read rooms().
  ASSERT_TRUE(StepUntil([&] { return !reported.empty() && reported.back() == 3; }, {&a, &b, &c}));
  ASSERT_EQ(made.rooms().size(), 1u);
  EXPECT_EQ(made.rooms()[0].name, "custom");

  made.JoinCustomGame(made.rooms()[0]);
  // The flag is set as soon as the request goes out, because a failure that comes back later is
  // handled according to it. Entering the room clears it.
  EXPECT_TRUE(made.tryingToJoinCustom());
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }, {&a, &b, &c}));
  EXPECT_EQ(client.RoomName(), "custom");
  EXPECT_FALSE(made.tryingToJoinCustom());
}

TEST_F(ConnectorTest, TheTrophyRuleSearchesOnlyAboveTheThreshold) {
  EXPECT_EQ(MatchmakingRule::TrophyThreshold(), 30) << "the shipped game data";
  struct Case {
    int trophies;
    MatchSearch search;
  };
  for (const Case& c : std::vector<Case>{{0, MatchSearch::OwnRoomWithBots},
                                         {29, MatchSearch::OwnRoomWithBots},
                                         {30, MatchSearch::OwnRoomWithBots},
                                         {31, MatchSearch::SearchForPlayers},
                                         {5000, MatchSearch::SearchForPlayers}}) {
    SCOPED_TRACE(c.trophies);
    // The comparison is strict: with a threshold of 30, a player with 30 trophies still gets a
    // room of bots and one with 31 searches.
    EXPECT_EQ(MatchmakingRule::For(c.trophies, 30), c.search);
    EXPECT_EQ(MatchmakingRule::WaitsForPlayers(c.trophies, true, 30), c.search == MatchSearch::SearchForPlayers)
        << "the joined room follows the same rule as the search";
    EXPECT_FALSE(MatchmakingRule::WaitsForPlayers(c.trophies, false, 30)) << "tutorial first";
  }

  // At the threshold: a room of one's own that nobody else can find, on a map for those trophies.
  bb::MapPoolScriptable pools = bb::MapPoolScriptable::Parse(R"({"MapPools": [
      {"trophyTreshold": 0, "mapNames": ["Base"]}, {"trophyTreshold": 20, "mapNames": ["Twenty"]}]})");
  Connector& made = ConnectedConnector();
  made.mapPools = &pools;
  // The trophies passed in choose the map, not the stored ones: the player model holds 0, which
  // would give "Base", whereas 30 passes the threshold of 20 and gives "Twenty".
  EXPECT_EQ(made.StartMatchmaking(30), MatchSearch::OwnRoomWithBots);
  ASSERT_TRUE(StepUntil([&] { return client.InRoom(); }));
  EXPECT_EQ(client.MaxPlayers(), 8);
  EXPECT_EQ(client.RoomProperties().at("isInMatchmaking"), net::Value(false));
  EXPECT_EQ(client.RoomProperties().at("customAllowBots"), net::Value(true));
  EXPECT_EQ(client.RoomProperties().at("map"), net::Value(std::string("Twenty")));

  made.CancelMatchmaking();
  ASSERT_TRUE(StepUntil([&] { return client.InLobby(); }));
  int failures = 0;
  made.CustomOnJoinRadomFailedAction.Listen(&failures, [&](std::int16_t, const std::string&) { ++failures; });
  EXPECT_EQ(made.StartMatchmaking(31), MatchSearch::SearchForPlayers);
  EXPECT_TRUE(StepUntil([&] { return failures == 1; })) << "above it, a random join";
}

TEST(ConnectorEvent, ListenersAreKeyedLapseWithTheirOwnerAndMayRemoveThemselves) {
  bb::ConnectorEvent<int> event;
  std::vector<std::string> calls;
  int a = 0, b = 0;
  event.Listen(&a, [&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Listen(&a, [&](int v) { calls.push_back("A" + std::to_string(v)); });
  // The listener removes itself while the event is being raised, so Raise has to cope with its
  // list changing under it.
  event.Listen(&b, [&](int v) {
    calls.push_back("b" + std::to_string(v));
    event.Remove(&b);
  });
  event.Raise(1);
  event.Raise(2);
  // The first raise reaches the replacement for a and then b, in order of registration. By the
  // second raise b is gone, which leaves A2 alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"A1", "b1", "A2"}));

  calls.clear();
  // Now b removes a different listener, one that has already been called in this raise, so a's
  // call still appears and comes first.
  event.Listen(&b, [&](int) {
    calls.push_back("b removes a");
    event.Remove(&a);
  });
  event.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"A3", "b removes a"}));

  auto token = std::make_shared<const bool>(true);
  bb::ConnectorEvent<> lapsing;
  int told = 0;
  // The event does not keep the token alive: dropping the one pointer held here is enough to
  // silence the listener, with no call to Remove.
  lapsing.Listen(&told, [&] { ++told; }, token);
  EXPECT_TRUE(lapsing.HasListeners());
  token.reset();
  lapsing.Raise();
  EXPECT_EQ(told, 0);
  EXPECT_FALSE(lapsing.HasListeners());
}

}  // namespace
