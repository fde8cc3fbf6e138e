// What the client refuses itself, and what the server does with forged, oversized, flooding or broken traffic.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "net/NetHarness.h"
#include "net/protocol/StreamCodec.h"
#include "RawPeer.h"

namespace {

using nettest::Pump;
using nettest::RawPeer;
using nettest::TestClient;

class Authority : public ::testing::Test {
 protected:
  static net::ServerConfig Config() {
    auto config = nettest::TestServerConfig();
    config.maxMessagesPerSecond = 200;
    config.maxCallBytes = 512;
    config.maxPropertyBytes = 512;
    return config;
  }
  nettest::ServerThread server{Config()};
  TestClient master{server.Port(), "master"};
  TestClient other{server.Port(), "other"};

  void SetUp() override {
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(nettest::ConnectAll({&master, &other}));
    ASSERT_TRUE(master.client.CreateRoom("arena", {}));
    ASSERT_TRUE(Pump({&master}, [&] { return master.client.InRoom(); }));
    ASSERT_TRUE(other.client.JoinRoom("arena"));
    ASSERT_TRUE(Pump({&master, &other}, [&] { return other.client.InRoom() && master.client.PlayerCount() == 2; }));
  }
  // The room still works for the honest clients: a property round trip and a call.
  void ExpectRoomWorks() {
    master.recorder.roomChanges.clear();
    ASSERT_TRUE(master.client.SetRoomProperties({{"started", true}}));
    ASSERT_TRUE(other.client.SendCall(1, "Ping", net::CallTarget::Others, {}));
    EXPECT_TRUE(Pump({&master, &other}, [&] {
      return !master.recorder.roomChanges.empty() && !master.recorder.calls.empty() &&
             net::Find<bool>(other.client.RoomProperties(), "started") != nullptr;
    }));
    EXPECT_TRUE(master.client.InRoom());
    EXPECT_TRUE(other.client.InRoom());
  }
};

TEST_F(Authority, ANonMasterClientRefusesRoomObjectsAndRoomPropertiesWithoutSending) {
  // Game code asks on every client (a thrown grenade, the match's room keys): expected, so no warning.
  const auto logStart = engine::Log::Snapshot().empty() ? 0 : engine::Log::Snapshot().back().sequence;
  EXPECT_EQ(other.client.CreateObject("Grenade", {}, 0, {}, true), 0);
  EXPECT_FALSE(other.client.SetRoomProperties({{"started", true}}));
  const auto logged = engine::Log::Since(logStart);
  EXPECT_TRUE(std::none_of(logged.begin(), logged.end(), [](const engine::LogEntry& e) {
    return e.level != engine::LogLevel::Info;
  })) << "the expected refusals are quiet";
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const engine::LogEntry& e) {
    return e.text.find("not the master") != std::string::npos;
  })) << "but still leave a line";
  EXPECT_FALSE(other.client.SetPlayerProperties(master.client.LocalActor(), {{"kills", std::int32_t{9}}}));
  EXPECT_FALSE(other.client.SetOpen(false));
  const int grenade = master.client.CreateObject("Grenade", {}, 0, {net::Vec2f{3, 4}}, true);
  EXPECT_NE(grenade, 0) << "the master's request creates it";
  EXPECT_TRUE(master.client.SetPlayerProperties(other.client.LocalActor(), {{"kills", std::int32_t{1}}}));
  ASSERT_TRUE(Pump({&master, &other}, [&] {
    return other.recorder.created.size() == 1 && other.client.LocalPlayer()->customProperties.count("kills") == 1;
  }));
  nettest::PumpFor({&master, &other}, 0.1);
  EXPECT_TRUE(other.client.InRoom()) << "nothing forged was sent, so nobody was thrown out";
  EXPECT_TRUE(master.recorder.roomChanges.empty());
}

TEST_F(Authority, TheServerDisconnectsForgersWithAReasonAndTheRoomGoesOn) {
  const int ownedByMaster = master.client.CreateObject("Player", {}, 0, {}, false);
  ASSERT_TRUE(Pump({&master, &other}, [&] { return other.recorder.created.size() == 1; }));
  std::string foreignStream;
  std::string values;
  net::AppendStreamValues(values, {std::int32_t{1}});
  net::AppendStreamEntry(foreignStream, ownedByMaster, values);
  std::string noViewStream;
  net::AppendStreamEntry(noViewStream, 0, values);

  struct Forgery {
    const char* what;
    std::function<void(RawPeer&, int actor)> send;
    const char* reason;
  } forgeries[] = {
      {"room properties from a non-master",
       [](RawPeer& p, int) { p.Send(net::SetRoomPropsMsg{{{"started", true}}}); }, "master client only"},
      {"another player's properties",
       [](RawPeer& p, int) { p.Send(net::SetPlayerPropsMsg{1, {{"kills", std::int32_t{99}}}}); }, "master client only"},
      {"a room object from a non-master",
       [](RawPeer& p, int actor) { p.Send(net::InstantiateMsg{{actor * net::kViewIdsPerActor + 1, 0, 0, "Crate", {}, 0, {}}}); },
       "master client only"},
      {"an object in another player's block",
       [](RawPeer& p, int actor) { p.Send(net::InstantiateMsg{{1005, actor, actor, "Player", {}, 0, {}}}); }, "block"},
      {"a stream for someone else's object",
       [&](RawPeer& p, int) { p.Send(net::StreamMsg{foreignStream}); }, "does not own"},
      {"destroying someone else's object",
       [&](RawPeer& p, int) { p.Send(net::DestroyMsg{ownedByMaster}); }, "does not own"},
      {"an oversized call",
       [](RawPeer& p, int) { p.Send(net::CallMsg{1, "Hurt", 0, {std::string(2000, 'x')}}); }, "too large"},
      {"a call for view id 0", [](RawPeer& p, int) { p.Send(net::CallMsg{0, "Hurt", 0, {}}); }, "no view has"},
      {"a stream for view id 0", [&](RawPeer& p, int) { p.Send(net::StreamMsg{noViewStream}); }, "no view has"},
      {"a scene load from a non-master", [](RawPeer& p, int) { p.Send(net::LoadSceneMsg{"Match"}); }, "master client only"},
      {"a flood",
       [](RawPeer& p, int) {
         for (int i = 0; i < 400; ++i) p.Send(net::PingMsg{0});
       },
       "too many messages"},
      {"garbage", [](RawPeer& p, int) { p.SendBytes("\xc1\xc1\xc1"); }, "malformed"},
  };
  for (const auto& forgery : forgeries) {
    RawPeer forger(server.Port());
    ASSERT_TRUE(forger.WaitConnected()) << forgery.what;
    const int actor = forger.Enter("arena", false);
    ASSERT_GT(actor, 0) << forgery.what;
    forgery.send(forger, actor);
    auto refused = forger.WaitFor<net::RefusedMsg>();
    ASSERT_TRUE(refused.has_value()) << forgery.what;
    EXPECT_NE(refused->reason.find(forgery.reason), std::string::npos) << forgery.what << ": " << refused->reason;
    EXPECT_TRUE(forger.WaitDisconnected()) << forgery.what;
    ASSERT_TRUE(Pump({&master, &other}, [&] { return master.client.PlayerCount() == 2; })) << forgery.what;
  }
  EXPECT_TRUE(master.client.RoomProperties().empty());
  EXPECT_EQ(other.client.PlayerByActor(1)->customProperties.count("kills"), 0u);
  EXPECT_NE(other.client.FindObject(ownedByMaster), nullptr);
  ExpectRoomWorks();
}

// The server does not rely on the client's own cleaning: at the handshake and on a change, the room sees
// the cleaned, bounded name.
TEST_F(Authority, TheServerCleansNicknamesWhateverThePeerSends) {
  RawPeer peer(server.Port());
  ASSERT_TRUE(peer.WaitConnected());
  const int actor = peer.Enter("arena", false, "\x1b\x1bWacky\r\nMole" + std::string(500, '!'));
  ASSERT_GT(actor, 0);
  const std::string bounded = "Wacky Mole" + std::string(22, '!');
  ASSERT_TRUE(Pump({&master}, [&] { return master.client.PlayerByActor(actor) != nullptr; }));
  EXPECT_EQ(master.client.PlayerByActor(actor)->nickname, bounded);
  peer.Send(net::SetNicknameMsg{"\u202Egoofy\tciVet\x07"});
  auto echoed = peer.WaitFor<net::PlayerNicknameMsg>();
  ASSERT_TRUE(echoed.has_value());
  EXPECT_EQ(echoed->nickname, "goofy ciVet");
  ASSERT_TRUE(Pump({&master, &other}, [&] {
    return other.recorder.Saw("nickname:" + std::to_string(actor) + ":" + bounded + "->goofy ciVet");
  }));
  EXPECT_EQ(master.client.PlayerByActor(actor)->nickname, "goofy ciVet");
}

TEST_F(Authority, RandomAndTruncatedPacketsNeverHurtTheServer) {
  std::mt19937 random(1234);
  std::vector<std::string> valid = {
      net::Encode(net::ClientMessage{net::HelloMsg{"0.1", "x"}}),
      net::Encode(net::ClientMessage{net::JoinRoomMsg{"arena"}}),
      net::Encode(net::ClientMessage{net::CallMsg{1, "Hurt", 2, {std::int32_t{1}, net::Vec3f{1, 2, 3}}}}),
      net::Encode(net::ClientMessage{net::SetPlayerPropsMsg{1, {{"a", std::vector<std::int32_t>{1, 2}}}}}),
  };
  for (int round = 0; round < 30; ++round) {
    RawPeer peer(server.Port());
    ASSERT_TRUE(peer.WaitConnected());
    if (round % 2 == 1) peer.Enter("arena", false);
    for (int i = 0; i < 20; ++i) {
      std::string bytes;
      if (i % 2 == 0) {
        bytes = valid[random() % valid.size()];
        bytes.resize(random() % bytes.size());
      } else {
        bytes.resize(random() % 200);
        for (auto& b : bytes) b = static_cast<char>(random());
      }
      peer.SendBytes(bytes, static_cast<std::uint8_t>(random() % 2));
    }
    peer.WaitDisconnected(1.0);
  }
  ASSERT_TRUE(Pump({&master, &other}, [&] { return master.client.PlayerCount() == 2; }));
  ExpectRoomWorks();
  TestClient fresh(server.Port(), "fresh");
  ASSERT_TRUE(nettest::ConnectAll({&fresh}));
  ASSERT_TRUE(fresh.client.JoinRoom("arena"));
  EXPECT_TRUE(Pump({&master, &fresh}, [&] { return fresh.client.InRoom(); }));
}

TEST(Limits, PeersAndRoomsBeyondTheLimitsAreRefusedWithAReason) {
  auto config = nettest::TestServerConfig();
  config.maxPeers = 2;
  config.maxRooms = 1;
  nettest::ServerThread server(config);
  ASSERT_TRUE(server.Started());
  TestClient a(server.Port(), "a"), b(server.Port(), "b"), c(server.Port(), "c");
  ASSERT_TRUE(nettest::ConnectAll({&a, &b}));
  ASSERT_TRUE(a.client.CreateRoom("one", {}));
  ASSERT_TRUE(Pump({&a, &b}, [&] { return a.client.InRoom(); }));
  ASSERT_TRUE(b.client.CreateRoom("two", {}));
  ASSERT_TRUE(Pump({&a, &b}, [&] { return b.recorder.Saw("createFailed"); }));
  EXPECT_EQ(b.recorder.lastError, net::ErrorCode::ServerFull);
  ASSERT_TRUE(c.client.Connect(c.settings));
  ASSERT_TRUE(Pump({&a, &b, &c}, [&] { return c.client.State() == net::ClientState::Disconnected; }));
  EXPECT_EQ(c.client.DisconnectReason(), "the server is full");
  EXPECT_TRUE(a.client.InRoom());
}

}  // namespace
