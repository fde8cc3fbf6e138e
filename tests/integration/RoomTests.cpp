// Rooms, the lobby and properties, against a real server over loopback.
#include <algorithm>

#include <gtest/gtest.h>

#include "net/NetHarness.h"

namespace {

using nettest::Pump;
using nettest::TestClient;
using net::Properties;
using net::Value;

// Drives several clients against one server and checks who gets into which room, what each client
// then knows of it, and which error comes back when a request is refused. A request's return value
// only says whether the client accepted it; the outcome arrives later as an event or a change of
// state, so nearly every step is a request followed by a pump. Options builds the room settings,
// where `listed` names the properties that the lobby and random joins may see. The tests on room
// lifetime and reconnecting make their own server, because they must control its clock or stop it
// halfway.
net::RoomOptions Options(Properties properties = {}, std::vector<std::string> listed = {}, int seats = 8) {
  net::RoomOptions options;
  options.maxPlayers = seats;
  options.customProperties = std::move(properties);
  options.lobbyProperties = std::move(listed);
  return options;
}

bool Joined(TestClient& c) { return c.client.InRoom(); }

// The fixture is built anew for each test, so every test has a fresh server and can use the name
// "arena" again.
class Rooms : public ::testing::Test {
 protected:
  nettest::ServerThread server;
  // A fatal failure here makes gtest skip the test body, so no test runs against a server that did
  // not start.
  void SetUp() override { ASSERT_TRUE(server.Started()); }
  // Creates "arena" with `first` and lets the rest join it by name, in order.
  void Gather(std::initializer_list<TestClient*> clients, net::RoomOptions options = Options()) {
    ASSERT_TRUE(nettest::ConnectAll(clients));
    auto it = clients.begin();
    ASSERT_TRUE((*it)->client.CreateRoom("arena", options));
    ASSERT_TRUE(Pump(clients, [&] { return Joined(**it); }));
    // Each client must be inside before the next one asks, which makes actor numbers follow the
    // list: the first is 1 and master, the second 2, and so on.
    for (++it; it != clients.end(); ++it) {
      TestClient* c = *it;
      ASSERT_TRUE(c->client.JoinRoom("arena"));
      ASSERT_TRUE(Pump(clients, [&] { return Joined(*c); }));
    }
  }
};

TEST_F(Rooms, ActorNumbersAscendInJoinOrderAndEveryoneSeesTheSameList) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), c(server.Port(), "c");
  Gather({&a, &b, &c});
  // c is already in the room, but a and b may not have heard of it yet, so the count is awaited on
  // their side.
  ASSERT_TRUE(Pump({&a, &b, &c}, [&] { return a.client.PlayerCount() == 3 && b.client.PlayerCount() == 3; }));
  EXPECT_EQ(a.client.LocalActor(), 1);
  EXPECT_EQ(b.client.LocalActor(), 2);
  EXPECT_EQ(c.client.LocalActor(), 3);
  for (auto* client : {&a, &b, &c}) {
    // Players come in actor order, so index 0 is the creator and index 2 the last to join.
    const auto players = client->client.Players();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0].nickname, "a");
    EXPECT_EQ(players[2].nickname, "c");
    EXPECT_EQ(client->client.MasterActor(), 1);
  }
  EXPECT_TRUE(a.client.IsMasterClient());
  EXPECT_FALSE(b.client.IsMasterClient());
  EXPECT_TRUE(a.recorder.Saw("entered:2"));
  EXPECT_TRUE(a.recorder.Saw("entered:3"));
  // A leaver's number is never given out again.
  ASSERT_TRUE(b.client.LeaveRoom());
  ASSERT_TRUE(Pump({&a, &b, &c}, [&] { return b.recorder.Saw("left") && a.client.PlayerCount() == 2; }));
  // The first "master" event came with the connection, the second with the return from the room.
  EXPECT_EQ(std::count(b.recorder.events.begin(), b.recorder.events.end(), "master"), 2) << "back on the lobby side";
  ASSERT_TRUE(b.client.JoinRoom("arena"));
  ASSERT_TRUE(Pump({&a, &b, &c}, [&] { return Joined(b); }));
  // Numbers 1 to 3 have been used, so b comes back as 4 although its old number 2 is free.
  EXPECT_EQ(b.client.LocalActor(), 4);
}

TEST_F(Rooms, PropertyChangesEchoToTheWriterAndPersistForLateJoiners) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), late(server.Port(), "late");
  Gather({&a, &b}, Options({{"started", false}, {"map", std::string("Canyon")}}));
  ASSERT_TRUE(a.client.SetRoomProperties({{"botNames", std::vector<std::string>{"FalconWind"}},
                                          {"botScores", std::vector<net::Vec3f>{{1, 0, 0}}}}));
  // Nothing changes locally before the server's echo.
  EXPECT_EQ(net::Find<std::vector<std::string>>(a.client.RoomProperties(), "botNames"), nullptr);
  // Waits for both clients, as the writer learns of its own change by the same echo as everyone
  // else.
  ASSERT_TRUE(Pump({&a, &b}, [&] { return !a.recorder.roomChanges.empty() && !b.recorder.roomChanges.empty(); }));
  EXPECT_EQ(a.recorder.roomChanges[0].size(), 2u) << "only the given keys are reported";
  EXPECT_EQ(*net::Find<std::string>(a.client.RoomProperties(), "map"), "Canyon") << "other keys stay";

  ASSERT_TRUE(b.client.SetPlayerProperties(b.client.LocalActor(), {{"heroType", std::int32_t{2}},
                                                                   {"cosmetics", std::vector<std::int32_t>{-1}}}));
  ASSERT_TRUE(b.client.SetScore(b.client.LocalActor(), -1));
  // The properties and the score are separate requests and are reported as two changes, in the
  // order sent.
  ASSERT_TRUE(Pump({&a, &b}, [&] { return a.recorder.playerChanges.size() == 2 && b.recorder.playerChanges.size() == 2; }));
  EXPECT_EQ(b.recorder.playerChanges[0].first, 2);
  EXPECT_EQ(b.recorder.playerChanges[0].second.size(), 2u);
  // A negative score must survive the trip, here as seen by another player.
  EXPECT_EQ(a.client.PlayerByActor(2)->Score(), -1);

  // A null value removes the key.
  ASSERT_TRUE(a.client.SetRoomProperties({{"started", std::monostate{}}}));
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.roomChanges.size() == 2; }));
  // The key is gone altogether and is not kept with an empty value.
  EXPECT_EQ(b.client.RoomProperties().count("started"), 0u);

  ASSERT_TRUE(nettest::ConnectAll({&late}));
  ASSERT_TRUE(late.client.JoinRoom("arena"));
  ASSERT_TRUE(Pump({&a, &b, &late}, [&] { return Joined(late); }));
  // This client was not there for any of the changes, so what it holds can only come from the
  // state the server kept. Comparing the whole set also shows that the removed key stays away.
  EXPECT_EQ(late.client.RoomProperties(), a.client.RoomProperties());
  EXPECT_EQ(*net::Find<std::vector<net::Vec3f>>(late.client.RoomProperties(), "botScores"),
            (std::vector<net::Vec3f>{{1, 0, 0}}));
  EXPECT_EQ(late.client.PlayerByActor(2)->customProperties, b.client.LocalPlayer()->customProperties);
  EXPECT_EQ(late.client.PlayerByActor(2)->Score(), -1);
}

TEST_F(Rooms, MasterPassesToTheLowestActorAndCanBeHandedOver) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), c(server.Port(), "c");
  Gather({&a, &b, &c});
  ASSERT_TRUE(a.client.LeaveRoom());
  // Of the remaining actors 2 and 3 the lower takes over. Both must have heard of it, as the next
  // steps depend on what each believes.
  ASSERT_TRUE(Pump({&a, &b, &c}, [&] { return b.client.IsMasterClient() && c.recorder.Saw("master:2"); }));
  EXPECT_TRUE(b.recorder.Saw("leftPlayer:1"));
  EXPECT_EQ(c.client.MasterActor(), 2);
  // Refused by the client at once, without a pump: it knows that it is not the master.
  EXPECT_FALSE(c.client.SetMasterClient(3)) << "only the master hands over";
  // A handover may go to any player named, here 3, even though the lower number 2 is still in the
  // room.
  ASSERT_TRUE(b.client.SetMasterClient(3));
  ASSERT_TRUE(Pump({&b, &c}, [&] { return c.client.IsMasterClient() && b.recorder.Saw("master:3"); }));
  EXPECT_FALSE(b.client.IsMasterClient());
}

TEST_F(Rooms, CreateAndJoinFailuresGiveTheirCodes) {
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), c(server.Port(), "c");
  // Two seats, so a and b fill the room and the "full room" case below needs no more clients.
  Gather({&a, &b}, Options({}, {}, 2));
  ASSERT_TRUE(nettest::ConnectAll({&c}));
  struct Case {
    const char* what;
    std::function<bool()> request;
    const char* event;
    net::ErrorCode code;
  } cases[] = {
      {"name clash", [&] { return c.client.CreateRoom("arena", Options()); }, "createFailed", net::ErrorCode::NameTaken},
      {"unknown room", [&] { return c.client.JoinRoom("nowhere"); }, "joinFailed", net::ErrorCode::RoomNotFound},
      {"full room", [&] { return c.client.JoinRoom("arena"); }, "joinFailed", net::ErrorCode::RoomFull},
      {"no random match", [&] { return c.client.JoinRandomRoom({}); }, "randomFailed", net::ErrorCode::NoMatchFound},
  };
  for (const auto& test : cases) {
    // Two cases in a row end in "joinFailed"; with the old event still recorded the second wait
    // would be over before its answer came.
    c.recorder.events.clear();
    ASSERT_TRUE(test.request()) << test.what;
    // The state changes with the request itself. It has to be back at ConnectedToMaster after the
    // refusal, or the next case could not ask at all.
    EXPECT_EQ(c.client.State(), net::ClientState::Joining);
    ASSERT_TRUE(Pump({&a, &b, &c}, [&] { return c.recorder.Saw(test.event); })) << test.what;
    EXPECT_EQ(c.recorder.lastError, test.code) << test.what;
    EXPECT_EQ(c.client.State(), net::ClientState::ConnectedToMaster) << test.what;
  }
  // A closed room refuses joins too.
  ASSERT_TRUE(b.client.LeaveRoom());
  ASSERT_TRUE(a.client.SetOpen(false));
  // b's seat must be free first, so that the refusal that follows is due to the closed room and
  // not to a full one.
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.Saw("left") && a.client.PlayerCount() == 1; }));
  c.recorder.events.clear();
  ASSERT_TRUE(c.client.JoinRoom("arena"));
  ASSERT_TRUE(Pump({&a, &c}, [&] { return c.recorder.Saw("joinFailed"); }));
  EXPECT_EQ(c.recorder.lastError, net::ErrorCode::RoomClosed);
}

TEST_F(Rooms, RandomJoinMatchesListedPropertiesByEquality) {
  TestClient host1(server.Port(), "h1"), host2(server.Port(), "h2"), host3(server.Port(), "h3");
  ASSERT_TRUE(nettest::ConnectAll({&host1, &host2, &host3}));
  // "map" is listed although none of the rooms sets it, which lets the last case filter on a key
  // that is allowed but absent.
  const std::vector<std::string> listed = {"map", "isInMatchmaking", "isLive"};
  ASSERT_TRUE(host1.client.CreateRoom("", Options({{"isInMatchmaking", false}, {"isLive", false}}, listed)));
  // "hidden" is set on the room but left out of `listed`, so a search for it must find nothing.
  ASSERT_TRUE(host2.client.CreateRoom("", Options({{"isInMatchmaking", true}, {"isLive", false}, {"hidden", 1}}, listed)));
  auto seats4 = Options({{"isInMatchmaking", true}, {"isLive", true}}, listed, 4);
  ASSERT_TRUE(host3.client.CreateRoom("", seats4));
  ASSERT_TRUE(Pump({&host1, &host2, &host3}, [&] { return Joined(host1) && Joined(host2) && Joined(host3); }));
  EXPECT_NE(host1.client.RoomName(), host2.client.RoomName()) << "the server names unnamed rooms uniquely";

  // Every expected property must match, and a seat count of 0 means any. For {isInMatchmaking
  // true, isLive false} the first room fails on the first key and the third on the second, which
  // leaves host2.
  struct Case {
    const char* what;
    Properties expected;
    int seats;
    const TestClient* room;  // nullptr: no match
  } cases[] = {
      {"matchmaking, development build", {{"isInMatchmaking", true}, {"isLive", false}}, 0, &host2},
      {"matchmaking, release build", {{"isInMatchmaking", true}, {"isLive", true}}, 0, &host3},
      {"seat count filter", {{"isInMatchmaking", true}}, 4, &host3},
      {"no filter takes the oldest", {}, 0, &host1},
      {"a value of another kind is not equal", {{"isInMatchmaking", std::int32_t{1}}}, 0, nullptr},
      {"keys that are not listed cannot filter", {{"hidden", std::int32_t{1}}}, 0, nullptr},
      {"no room has it", {{"map", std::string("Canyon")}}, 0, nullptr},
  };
  for (const auto& test : cases) {
    // A new client for every case, since one that found a room would have to leave it before it
    // could search again.
    TestClient seeker(server.Port(), "seeker");
    ASSERT_TRUE(nettest::ConnectAll({&seeker}));
    ASSERT_TRUE(seeker.client.JoinRandomRoom(test.expected, test.seats));
    // Waits for either outcome, so a wrong answer fails right away at the checks below and not by
    // time-out.
    ASSERT_TRUE(Pump({&seeker}, [&] { return Joined(seeker) || seeker.recorder.Saw("randomFailed"); })) << test.what;
    if (test.room == nullptr) {
      EXPECT_TRUE(seeker.recorder.Saw("randomFailed")) << test.what;
      EXPECT_EQ(seeker.recorder.lastError, net::ErrorCode::NoMatchFound) << test.what;
    } else {
      // The rooms were created without names, so the names the server gave them tell which one was
      // found.
      EXPECT_EQ(seeker.client.RoomName(), test.room->client.RoomName()) << test.what;
    }
  }
}

TEST_F(Rooms, OnlyEqualGameVersionsMeet) {
  // The third argument is the game version, the one thing in which these two clients differ apart
  // from their nicknames.
  TestClient a(server.Port(), "a", "0.1"), other(server.Port(), "other", "0.2");
  ASSERT_TRUE(nettest::ConnectAll({&a, &other}));
  ASSERT_TRUE(a.client.CreateRoom("arena", Options()));
  ASSERT_TRUE(Pump({&a}, [&] { return Joined(a); }));
  ASSERT_TRUE(other.client.JoinRoom("arena"));
  ASSERT_TRUE(Pump({&a, &other}, [&] { return other.recorder.Saw("joinFailed"); }));
  // Across versions a room does not seem to exist: the error is the one for an unknown name.
  EXPECT_EQ(other.recorder.lastError, net::ErrorCode::RoomNotFound);
  ASSERT_TRUE(other.client.JoinRandomRoom({}));
  ASSERT_TRUE(Pump({&a, &other}, [&] { return other.recorder.Saw("randomFailed"); }));
  // The same name is free in the other version.
  ASSERT_TRUE(other.client.CreateRoom("arena", Options()));
  ASSERT_TRUE(Pump({&a, &other}, [&] { return Joined(other); }));
  // Actor 1 proves that this is a new room; in the one made by a the number would have been 2.
  EXPECT_EQ(other.client.LocalActor(), 1);
}

TEST_F(Rooms, TheLobbyListsVisibleRoomsWithTheirListedPropertiesOnly) {
  TestClient host(server.Port(), "host"), browser(server.Port(), "browser");
  ASSERT_TRUE(nettest::ConnectAll({&host, &browser}));
  // Joined before the room exists, so the list has to be updated while the browser is watching.
  ASSERT_TRUE(browser.client.JoinLobby());
  ASSERT_TRUE(host.client.CreateRoom("custom", Options({{"isInMatchmaking", false}, {"map", std::string("Canyon")}},
                                                       {"isInMatchmaking"})));
  // The lobby may list the room before its creator has heard that it joined (and so became its master).
  ASSERT_TRUE(Pump({&host, &browser}, [&] { return Joined(host) && browser.client.RoomList().size() == 1; }));
  const auto& listed = browser.client.RoomList()[0];
  EXPECT_EQ(listed.name, "custom");
  EXPECT_EQ(listed.playerCount, 1);
  EXPECT_EQ(listed.maxPlayers, 8);
  // Compares the whole set, so "map", which the room has but does not list, must be missing here.
  EXPECT_EQ(listed.customProperties, (Properties{{"isInMatchmaking", false}}));
  ASSERT_TRUE(host.client.SetVisible(false));
  // Hiding takes the room out of the list of a client already in the lobby, while the host stays
  // inside.
  ASSERT_TRUE(Pump({&host, &browser}, [&] { return browser.client.RoomList().empty(); }));
  EXPECT_TRUE(browser.recorder.Saw("rooms:0"));
}

TEST(RoomLifetime, AnEmptyRoomLivesForItsTimeToLiveOnTheServerClock) {
  // Time on the server moves only when the test advances this clock, so seconds of waiting cost no
  // real time. Declared before the server, it is destroyed after it.
  engine::VirtualClock serverClock(100.0);
  nettest::ServerThread server(nettest::TestServerConfig(), serverClock);
  ASSERT_TRUE(server.Started());
  TestClient a(server.Port(), "a");
  ASSERT_TRUE(nettest::ConnectAll({&a}));
  auto options = Options({{"map", std::string("Canyon")}});
  options.emptyRoomTtlMs = 5000;
  ASSERT_TRUE(a.client.CreateRoom("kept", options));
  ASSERT_TRUE(Pump({&a}, [&] { return Joined(a); }));
  ASSERT_TRUE(a.client.LeaveRoom());
  // The leave must be confirmed before the clock moves, or the room might not count as empty for
  // the time that is added.
  ASSERT_TRUE(Pump({&a}, [&] { return a.recorder.Saw("left"); }));
  // 4 of the 5 seconds have passed, so the room must still be there.
  serverClock.Advance(4.0);
  ASSERT_TRUE(a.client.JoinRoom("kept"));
  ASSERT_TRUE(Pump({&a}, [&] { return Joined(a) || a.recorder.Saw("joinFailed"); }));
  ASSERT_TRUE(Joined(a)) << "still inside its time to live";
  EXPECT_EQ(*net::Find<std::string>(a.client.RoomProperties(), "map"), "Canyon");
  ASSERT_TRUE(a.client.LeaveRoom());
  // Waits on the state and not on "left", because that event is still recorded from the first
  // leave and would end the wait at once.
  ASSERT_TRUE(Pump({&a}, [&] { return a.client.State() == net::ClientState::ConnectedToMaster; }));
  // The room has been empty anew since the second leave, and 6 seconds is past its 5.
  serverClock.Advance(6.0);
  nettest::PumpFor({&a}, 0.05);  // the server notices on its next turn
  ASSERT_TRUE(a.client.JoinRoom("kept"));
  ASSERT_TRUE(Pump({&a}, [&] { return Joined(a) || a.recorder.Saw("joinFailed"); }));
  EXPECT_EQ(a.recorder.lastError, net::ErrorCode::RoomNotFound);
}

TEST(Connection, ReconnectAfterTheServerGoesAwayAndReportTheReason) {
  // Held by pointer so that the test can destroy the server in the middle, while the client lives
  // on.
  auto server = std::make_unique<nettest::ServerThread>();
  ASSERT_TRUE(server->Started());
  const auto port = server->Port();
  TestClient a(port, "a");
  ASSERT_TRUE(nettest::ConnectAll({&a}));
  EXPECT_TRUE(a.client.IsConnectedAndReady());
  EXPECT_EQ(a.client.Region(), "local");
  EXPECT_FALSE(a.client.IsConnectedToNameServerOnly());
  server.reset();
  ASSERT_TRUE(Pump({&a}, [&] { return a.client.State() == net::ClientState::Disconnected; }, 8.0));
  EXPECT_FALSE(a.client.IsConnected());
  EXPECT_FALSE(a.client.DisconnectReason().empty());
  // A fresh server on the same port takes the client back.
  net::ServerConfig config = nettest::TestServerConfig();
  // Reconnect takes no address, so the new server has to listen where the old one did.
  config.port = port;
  nettest::ServerThread again(config);
  ASSERT_TRUE(again.Started());
  // The "master" event of the first connection must go, or the wait below would succeed without
  // any reconnect.
  a.recorder.events.clear();
  ASSERT_TRUE(a.client.Reconnect());
  ASSERT_TRUE(Pump({&a}, [&] { return a.recorder.Saw("master"); }));
}

}  // namespace
