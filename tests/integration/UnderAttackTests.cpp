// A room server under attack: one peer tries to exhaust the rooms, the lobby list, a room's state or the
// log, while a normal room keeps playing next to it. Every attack must leave that room's players relaying
// and connected.
#include <algorithm>
#include <climits>
#include <memory>

#include <gtest/gtest.h>

#include "RawPeer.h"
#include "engine/log/Log.h"
#include "net/NetHarness.h"

namespace {

using net::Properties;
using nettest::Pump;
using nettest::RawPeer;
using nettest::TestClient;

net::RoomOptions Listed(Properties properties, std::vector<std::string> listed) {
  net::RoomOptions options;
  options.customProperties = std::move(properties);
  options.lobbyProperties = std::move(listed);
  return options;
}

net::CreateRoomMsg Create(const std::string& name, std::int32_t ttlMs, bool visible = false, Properties properties = {},
                          std::vector<std::string> listed = {}) {
  return net::CreateRoomMsg{name, 8, visible, true, ttlMs, true, std::move(properties), std::move(listed)};
}

class UnderAttack : public ::testing::Test {
 protected:
  static net::ServerConfig Config() {
    auto config = nettest::TestServerConfig();
    config.maxRooms = 30;
    return config;
  }
  nettest::ServerThread server_{Config()};
  TestClient host_{server_.Port(), "host"};
  TestClient guest_{server_.Port(), "guest"};
  int hostPlayer_ = 0;

  void SetUp() override {
    ASSERT_TRUE(server_.Started());
    ASSERT_TRUE(nettest::ConnectAll({&host_, &guest_}));
    ASSERT_TRUE(host_.client.CreateRoom("arena", Listed({{"isInMatchmaking", true}}, {"isInMatchmaking"})));
    ASSERT_TRUE(Pump({&host_}, [&] { return host_.client.InRoom(); }));
    ASSERT_TRUE(guest_.client.JoinRoom("arena"));
    ASSERT_TRUE(Pump({&host_, &guest_}, [&] { return guest_.client.InRoom() && host_.client.PlayerCount() == 2; }));
    hostPlayer_ = host_.client.CreateObject("Player", {}, 0, {}, false);
    host_.recorder.toStream = {{hostPlayer_, {std::int32_t{7}, net::Vec2f{1, 2}}}};
    ASSERT_TRUE(Pump({&host_, &guest_}, [&] { return !guest_.recorder.streams.empty(); }));
  }

  // One frame of the normal room's two players.
  void Play() {
    host_.client.Service();
    guest_.client.Service();
  }

  // An attacker whose waits keep the normal room playing, already past the handshake.
  std::unique_ptr<RawPeer> Attacker(const std::string& nickname = "attacker") {
    auto peer = std::make_unique<RawPeer>(server_.Port());
    peer->idle = [this] { Play(); };
    EXPECT_TRUE(peer->WaitConnected());
    peer->Send(net::HelloMsg{"0.1", nickname});
    EXPECT_TRUE(peer->WaitFor<net::WelcomeMsg>().has_value());
    return peer;
  }

  // The normal room still relays both ways and nobody in it was thrown out.
  void ExpectStillPlaying() {
    guest_.recorder.streams.clear();
    host_.recorder.calls.clear();
    ASSERT_TRUE(guest_.client.SendCall(hostPlayer_, "Hit", net::CallTarget::Others, {std::int32_t{3}}));
    EXPECT_TRUE(
        Pump({&host_, &guest_}, [&] { return !guest_.recorder.streams.empty() && !host_.recorder.calls.empty(); }));
    EXPECT_TRUE(host_.client.InRoom());
    EXPECT_TRUE(guest_.client.InRoom());
    for (auto* c : {&host_, &guest_})
      for (const auto& e : c->recorder.events) EXPECT_EQ(e.rfind("disconnected", 0), std::string::npos) << e;
  }

  // Joins `room` with a fresh client; the error it got when that failed.
  net::ErrorCode TryJoin(const std::string& room) {
    TestClient probe(server_.Port(), "probe");
    EXPECT_TRUE(nettest::ConnectAll({&probe}));
    probe.client.JoinRoom(room);
    Pump({&probe, &host_, &guest_}, [&] { return probe.client.InRoom() || probe.recorder.Saw("joinFailed"); });
    return probe.client.InRoom() ? net::ErrorCode::Ok : probe.recorder.lastError;
  }
};

TEST_F(UnderAttack, OneConnectionCannotFillTheServerWithRoomsItLeftEmpty) {
  auto attacker = Attacker();
  for (int i = 0; i < 40; ++i) {
    attacker->Clear();
    attacker->Send(Create("spam-" + std::to_string(i), INT32_MAX));
    auto answer = attacker->WaitForAny<net::JoinedMsg, net::OpFailedMsg>();
    ASSERT_TRUE(answer.has_value()) << i;
    if (!std::holds_alternative<net::JoinedMsg>(*answer)) continue;
    attacker->Send(net::LeaveRoomMsg{});
    ASSERT_TRUE(attacker->WaitFor<net::LeftMsg>().has_value()) << i;
  }
  // Room for everybody else is left, and the attacker's older leftovers are gone.
  TestClient newcomer(server_.Port(), "newcomer");
  ASSERT_TRUE(nettest::ConnectAll({&newcomer}));
  ASSERT_TRUE(newcomer.client.CreateRoom("fresh", {}));
  ASSERT_TRUE(Pump({&newcomer, &host_, &guest_},
                   [&] { return newcomer.client.InRoom() || newcomer.recorder.Saw("createFailed"); }));
  EXPECT_TRUE(newcomer.client.InRoom());
  EXPECT_EQ(TryJoin("spam-0"), net::ErrorCode::RoomNotFound);
  EXPECT_EQ(TryJoin("spam-39"), net::ErrorCode::Ok) << "its newest rooms are kept while it is connected";
  // Once it is gone, so are the empty rooms it made.
  ASSERT_TRUE(attacker->Disconnect());
  EXPECT_EQ(TryJoin("spam-38"), net::ErrorCode::RoomNotFound);
  ExpectStillPlaying();
}

TEST(RoomLifetimeCap, AnEmptyRoomIsKeptNoLongerThanTheServerAllows) {
  engine::VirtualClock serverClock(100.0);
  auto config = nettest::TestServerConfig();
  config.maxEmptyRoomTtlSeconds = 30;
  nettest::ServerThread server(config, serverClock);
  ASSERT_TRUE(server.Started());
  TestClient a(server.Port(), "a");
  ASSERT_TRUE(nettest::ConnectAll({&a}));
  net::RoomOptions options;
  options.emptyRoomTtlMs = INT_MAX;
  ASSERT_TRUE(a.client.CreateRoom("forever", options));
  ASSERT_TRUE(Pump({&a}, [&] { return a.client.InRoom(); }));
  ASSERT_TRUE(a.client.LeaveRoom());
  ASSERT_TRUE(Pump({&a}, [&] { return a.client.State() == net::ClientState::ConnectedToMaster; }));
  serverClock.Advance(31.0);
  nettest::PumpFor({&a}, 0.05);  // the server notices on its next turn
  ASSERT_TRUE(a.client.JoinRoom("forever"));
  ASSERT_TRUE(Pump({&a}, [&] { return a.client.InRoom() || a.recorder.Saw("joinFailed"); }));
  EXPECT_EQ(a.recorder.lastError, net::ErrorCode::RoomNotFound);
}

TEST_F(UnderAttack, RoomsWithHugeListedPropertiesDoNotEmptyTheLobby) {
  TestClient browser(server_.Port(), "browser");
  ASSERT_TRUE(nettest::ConnectAll({&browser}));
  // Twenty rooms, each within every per-message limit, together far beyond what one packet may carry.
  std::vector<std::unique_ptr<RawPeer>> attackers;
  for (int i = 0; i < 20; ++i) {
    auto attacker = Attacker("lister");
    attacker->Send(Create("big-" + std::to_string(i), 0, true,
                          {{"a", std::string(3000, 'a')}, {"b", std::string(3000, 'b')}}, {"a", "b"}));
    auto answer = attacker->WaitForAny<net::JoinedMsg, net::OpFailedMsg>();
    ASSERT_TRUE(answer.has_value()) << i;
    attackers.push_back(std::move(attacker));
  }
  ASSERT_TRUE(browser.client.JoinLobby());
  const auto listsArena = [&] {
    const auto& rooms = browser.client.RoomList();
    return std::any_of(rooms.begin(), rooms.end(), [](const net::RoomInfo& r) { return r.name == "arena"; });
  };
  // The attackers stay connected and in their rooms meanwhile.
  ASSERT_TRUE(Pump({&browser, &host_, &guest_}, [&] {
    for (auto& attacker : attackers) attacker->Poll();
    return listsArena();
  }));
  EXPECT_GT(browser.client.RoomList().size(), 1u) << "as many of the big rooms as fit are listed too";
  for (const auto& room : browser.client.RoomList()) {
    if (room.name != "arena") {
      EXPECT_EQ(room.customProperties.size(), 2u) << room.name;
    }
  }
  ExpectStillPlaying();
}

// Each attack grows properties with updates that are each within the per-message limits; the update that
// would take the room past what a joining player reads is refused, its writer told why, and a player who
// joins afterwards is seated.
TEST_F(UnderAttack, PropertiesCannotGrowPastWhatAJoiningPlayerReads) {
  const auto manyKeys = [](int round) {
    Properties changes;
    for (int k = 0; k < 100; ++k) changes["k" + std::to_string(round) + "_" + std::to_string(k)] = std::int32_t{k};
    return changes;
  };
  const auto bigValues = [](int round) {
    return Properties{{"s" + std::to_string(round) + "a", std::string(3500, 'x')},
                      {"s" + std::to_string(round) + "b", std::string(3500, 'y')}};
  };
  struct Case {
    const char* what;
    bool ownRoom;  // the attacker writes the properties of a room of its own; otherwise its player's in the arena
    std::function<Properties(int)> update;
    int rounds;
  } cases[] = {
      {"room keys", true, manyKeys, 4},
      {"room bytes", true, bigValues, 12},
      {"player keys", false, manyKeys, 4},
      {"player bytes", false, bigValues, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto attacker = Attacker("grower");
    const std::string room = c.ownRoom ? std::string("grown-") + c.what : "arena";
    attacker->Send(c.ownRoom ? net::ClientMessage{Create(room, 0)} : net::ClientMessage{net::JoinRoomMsg{room}});
    auto joined = attacker->WaitFor<net::JoinedMsg>();
    ASSERT_TRUE(joined.has_value());
    for (int round = 0; round < c.rounds; ++round) {
      if (c.ownRoom) {
        attacker->Send(net::SetRoomPropsMsg{c.update(round)});
      } else {
        attacker->Send(net::SetPlayerPropsMsg{joined->actor, c.update(round)});
      }
    }
    auto refused = attacker->WaitFor<net::OpFailedMsg>();
    ASSERT_TRUE(refused.has_value()) << "the writer is told";
    EXPECT_NE(refused->message.find("properties"), std::string::npos) << refused->message;
    EXPECT_FALSE(attacker->WaitDisconnected(0.05)) << "a refused update is not a reason to throw the writer out";
    EXPECT_EQ(TryJoin(room), net::ErrorCode::Ok);
    attacker.reset();
    ASSERT_TRUE(Pump({&host_, &guest_}, [&] { return host_.client.PlayerCount() == 2; }));
  }
  ExpectStillPlaying();
}

TEST_F(UnderAttack, TheLogGetsOneCleanLinePerJoinAndLeave) {
  const auto start = engine::Log::Snapshot().empty() ? 0 : engine::Log::Snapshot().back().sequence;
  {
    auto attacker = std::make_unique<RawPeer>(server_.Port());
    attacker->idle = [this] { Play(); };
    ASSERT_TRUE(attacker->WaitConnected());
    attacker->Send(net::HelloMsg{"0.1", "\x1b[2J\nEvil\r\n[RoomServer] Mole"});
    ASSERT_TRUE(attacker->WaitFor<net::WelcomeMsg>().has_value());
    for (int i = 0; i < 30; ++i) attacker->Send(net::JoinRoomMsg{"nowhere"});  // refused requests
    attacker->Send(Create("den\n[RoomServer] forged line\x1b[31m", 0));
    ASSERT_TRUE(attacker->WaitFor<net::JoinedMsg>().has_value());
    attacker->Send(net::LeaveRoomMsg{});
    ASSERT_TRUE(attacker->WaitFor<net::LeftMsg>().has_value());
    attacker->Send(net::JoinRoomMsg{"arena"});
    ASSERT_TRUE(attacker->WaitFor<net::JoinedMsg>().has_value());
    ASSERT_TRUE(Pump({&host_, &guest_}, [&] { return host_.client.PlayerCount() == 3; }));
  }  // disconnects while in the arena
  ASSERT_TRUE(Pump({&host_, &guest_}, [&] { return host_.client.PlayerCount() == 2; }));
  std::vector<std::string> lines;
  for (const auto& entry : engine::Log::Since(start)) {
    if (entry.module != "RoomServer") continue;
    for (unsigned char ch : entry.text) EXPECT_FALSE(ch < 0x20 || ch == 0x7f) << "control character in: " << entry.text;
    if (entry.text.find("Mole") != std::string::npos) lines.push_back(entry.text);
  }
  // Connected; created and joined "den"; left it; joined the arena; disconnected (leaving the arena).
  EXPECT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
  ExpectStillPlaying();
}

}  // namespace
