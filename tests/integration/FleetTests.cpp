// Several room servers sharing one room directory in Redis: rooms listed, found and joined across servers,
// names unique in the fleet, and a server that dies dropping out.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "integration/FleetHarness.h"

namespace {

using fleettest::FleetServer;
using fleettest::RedisProcess;
using nettest::Pump;
using nettest::TestClient;

constexpr double kTtlSeconds = 0.6;  // short, so a dead server drops out quickly

bool Lists(const TestClient& c, const std::string& room) {
  const auto& rooms = c.client.RoomList();
  return std::any_of(rooms.begin(), rooms.end(), [&](const net::RoomInfo& r) { return r.name == room; });
}

class FleetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RedisProcess::Installed())
      GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it from Debian)";
    redis_ = std::make_unique<RedisProcess>();
    ASSERT_TRUE(redis_->Ready()) << "redis-server did not start on port " << redis_->Port();
    a_ = std::make_unique<FleetServer>(*redis_, kTtlSeconds);
    b_ = std::make_unique<FleetServer>(*redis_, kTtlSeconds);
    ASSERT_TRUE(a_->Started() && b_->Started());
  }

  // A client of `server` that is connected and in the lobby.
  std::unique_ptr<TestClient> InLobby(const FleetServer& server, const std::string& nickname) {
    auto c = std::make_unique<TestClient>(server.Port(), nickname);
    c->settings.connectTimeoutSeconds = 1.0;
    EXPECT_TRUE(nettest::ConnectAll({c.get()}));
    EXPECT_TRUE(c->client.JoinLobby());
    return c;
  }

  // Creates a room and waits until the creator is in it.
  static bool Create(TestClient& c, const std::string& name, net::RoomOptions options = {}) {
    if (!c.client.CreateRoom(name, options)) return false;
    return Pump({&c}, [&] { return c.client.InRoom() || c.recorder.Saw("createFailed"); }) && c.client.InRoom();
  }

  std::unique_ptr<RedisProcess> redis_;
  std::unique_ptr<FleetServer> a_;
  std::unique_ptr<FleetServer> b_;
};

TEST_F(FleetTest, RoomOnOneServerIsListedOnTheOtherAndJoinedThroughAHop) {
  auto host = InLobby(*a_, "Host");
  net::RoomOptions options;
  options.customProperties = {{"map", std::string("Caves")}};
  options.lobbyProperties = {"map"};
  ASSERT_TRUE(Create(*host, "Otter Den", options));

  auto guest = InLobby(*b_, "Guest");
  ASSERT_TRUE(Pump({host.get(), guest.get()}, [&] { return Lists(*guest, "Otter Den"); }));
  const auto& listed = guest->client.RoomList();
  const auto room = std::find_if(listed.begin(), listed.end(), [](auto& r) { return r.name == "Otter Den"; });
  EXPECT_EQ(room->playerCount, 1);
  EXPECT_EQ(std::get<std::string>(room->customProperties.at("map")), "Caves");

  guest->recorder.events.clear();
  ASSERT_TRUE(guest->client.JoinRoom("Otter Den"));
  ASSERT_TRUE(
      Pump({host.get(), guest.get()}, [&] { return guest->client.InRoom() && host->recorder.Saw("entered:2"); }));
  // The hop is not the game's business: it sees a join, nothing of the connection it changed.
  EXPECT_EQ(guest->recorder.events, std::vector<std::string>{"joined"});
  EXPECT_EQ(guest->client.RoomName(), "Otter Den");
  EXPECT_EQ(guest->client.PlayerCount(), 2);
  EXPECT_EQ(std::get<std::string>(guest->client.RoomProperties().at("map")), "Caves");

  // Room traffic flows between the two as in any room.
  ASSERT_TRUE(guest->client.SetPlayerProperties(guest->client.LocalActor(), {{"hat", std::int32_t{3}}}));
  ASSERT_TRUE(Pump({host.get(), guest.get()}, [&] { return !host->recorder.playerChanges.empty(); }));
  EXPECT_EQ(host->recorder.playerChanges.back().first, 2);

  // Leaving, the guest is on the room's server's lobby side, which lists the fleet.
  ASSERT_TRUE(guest->client.LeaveRoom());
  ASSERT_TRUE(Pump({host.get(), guest.get()}, [&] {
    return guest->client.State() == net::ClientState::ConnectedToMaster && guest->recorder.Saw("left");
  }));
  const std::vector<std::string> tail(guest->recorder.events.end() - 2, guest->recorder.events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"left", "master"}));
  EXPECT_EQ(std::count(guest->recorder.events.begin(), guest->recorder.events.end(), "master"), 1);
}

TEST_F(FleetTest, RandomJoinOnOneServerLandsInTheOthersOpenRoom) {
  auto host = InLobby(*a_, "Host");
  net::RoomOptions options;
  options.maxPlayers = 4;
  options.customProperties = {{"mode", std::string("royale")}};
  options.lobbyProperties = {"mode"};
  ASSERT_TRUE(Create(*host, "", options));  // a generated name, claimed like any other
  const std::string name = host->client.RoomName();
  ASSERT_FALSE(name.empty());

  auto seeker = InLobby(*b_, "Seeker");
  ASSERT_TRUE(Pump({host.get(), seeker.get()}, [&] { return Lists(*seeker, name); }));
  const net::Properties wanted{{"mode", std::string("royale")}};

  // A filter no room of the fleet matches finds nothing, and the seeker stays on its server, in the lobby.
  ASSERT_TRUE(seeker->client.JoinRandomRoom({{"mode", std::string("timed")}}));
  ASSERT_TRUE(Pump({host.get(), seeker.get()}, [&] { return seeker->recorder.Saw("randomFailed"); }));
  EXPECT_EQ(seeker->recorder.lastError, net::ErrorCode::NoMatchFound);
  EXPECT_TRUE(seeker->client.InLobby());

  ASSERT_TRUE(seeker->client.JoinRandomRoom(wanted, 4));
  ASSERT_TRUE(
      Pump({host.get(), seeker.get()}, [&] { return seeker->client.InRoom() && host->recorder.Saw("entered:2"); }));
  EXPECT_EQ(seeker->client.RoomName(), name);
  EXPECT_FALSE(seeker->recorder.Saw("disconnected:the connection was closed"));
}

TEST_F(FleetTest, RoomNamesStayUniqueAcrossServers) {
  auto first = InLobby(*a_, "First");
  auto second = InLobby(*b_, "Second");
  net::RoomOptions options;
  options.emptyRoomTtlMs = 0;
  ASSERT_TRUE(Create(*first, "Badger", options));

  // The name is held in the directory at once, before any room list shows the room.
  ASSERT_TRUE(second->client.CreateRoom("Badger", options));
  ASSERT_TRUE(Pump({first.get(), second.get()}, [&] { return second->recorder.Saw("createFailed"); }));
  EXPECT_EQ(second->recorder.lastError, net::ErrorCode::NameTaken);
  EXPECT_EQ(second->client.State(), net::ClientState::ConnectedToMaster);

  // Two servers asked for one name at the same moment: one room gets it.
  auto third = InLobby(*a_, "Third");
  auto fourth = InLobby(*b_, "Fourth");
  ASSERT_TRUE(third->client.CreateRoom("Mole", options));
  ASSERT_TRUE(fourth->client.CreateRoom("Mole", options));
  const auto answered = [](TestClient& c) { return c.client.InRoom() || c.recorder.Saw("createFailed"); };
  ASSERT_TRUE(Pump({third.get(), fourth.get()}, [&] { return answered(*third) && answered(*fourth); }));
  EXPECT_NE(third->client.InRoom(), fourth->client.InRoom());

  // Generated names never meet either.
  auto fifth = InLobby(*a_, "Fifth");
  auto sixth = InLobby(*b_, "Sixth");
  ASSERT_TRUE(Create(*fifth, "") && Create(*sixth, ""));
  EXPECT_NE(fifth->client.RoomName(), sixth->client.RoomName());

  // A closed room gives its name back to the fleet.
  ASSERT_TRUE(first->client.LeaveRoom());
  ASSERT_TRUE(Pump({first.get()}, [&] { return first->recorder.Saw("left"); }));
  second->recorder.events.clear();
  bool created = false;
  Pump({first.get(), second.get()}, [&] {
    if (second->client.InRoom()) return created = true;
    if (second->client.State() == net::ClientState::ConnectedToMaster) second->client.CreateRoom("Badger", options);
    return false;
  });
  EXPECT_TRUE(created);
}

// The room's server refuses the join it was sent for: the game hears the refusal of the request it made
// and goes on from that server's lobby, which lists the same fleet.
TEST_F(FleetTest, RefusalOnTheRoomsServerReachesTheGameAsAJoinFailure) {
  auto host = InLobby(*a_, "Host");
  net::RoomOptions options;
  options.maxPlayers = 1;
  ASSERT_TRUE(Create(*host, "Snug Burrow", options));

  auto guest = InLobby(*b_, "Guest");
  ASSERT_TRUE(Pump({host.get(), guest.get()}, [&] { return Lists(*guest, "Snug Burrow"); }));
  guest->recorder.events.clear();
  ASSERT_TRUE(guest->client.JoinRoom("Snug Burrow"));
  ASSERT_TRUE(Pump({host.get(), guest.get()}, [&] { return guest->recorder.Saw("joinFailed"); }));
  EXPECT_EQ(guest->recorder.lastError, net::ErrorCode::RoomFull);
  EXPECT_EQ(guest->client.State(), net::ClientState::ConnectedToMaster);
  EXPECT_TRUE(guest->client.InLobby());
  // Still a working lobby: it lists the fleet and takes the next request.
  auto other = InLobby(*b_, "Other");
  ASSERT_TRUE(Create(*other, "Open Burrow"));
  EXPECT_TRUE(Pump({host.get(), guest.get(), other.get()}, [&] { return Lists(*guest, "Open Burrow"); }));
  EXPECT_EQ(guest->recorder.events.front(), "joinFailed");
}

// A server that cannot be reached though the directory still lists it: the client goes back to its own
// server and hears that the join failed, and is not disconnected.
TEST_F(FleetTest, JoinToAnUnreachableServerFailsAndTheClientStaysHome) {
  net::RedisRoomDirectory ghost(redis_->Settings(5.0));
  ghost.Start("127.0.0.1", fleettest::FreePort(SOCK_DGRAM));
  ghost.Publish({{"0.1", "Ghost Town", 1, 8, true, true, {}}});

  auto seeker = InLobby(*b_, "Seeker");
  ASSERT_TRUE(Pump({seeker.get()}, [&] { return Lists(*seeker, "Ghost Town"); }));
  seeker->recorder.events.clear();
  ASSERT_TRUE(seeker->client.JoinRoom("Ghost Town"));
  ASSERT_TRUE(Pump(
      {seeker.get()}, [&] { return seeker->recorder.Saw("joinFailed"); }, 6.0));
  EXPECT_EQ(seeker->recorder.lastError, net::ErrorCode::ServerFull);
  EXPECT_EQ(seeker->client.State(), net::ClientState::ConnectedToMaster);
  ASSERT_TRUE(Pump({seeker.get()}, [&] { return Lists(*seeker, "Ghost Town"); }));  // back in the lobby
  for (const auto& event : seeker->recorder.events) EXPECT_EQ(event.rfind("disconnected", 0), std::string::npos);
}

TEST_F(FleetTest, KilledServerDropsOutOfTheDirectoryWithItsRooms) {
  int out = -1;
  const pid_t doomed = fleettest::Spawn(
      {BB_ROOMSERVER_PATH, "--port", "0", "--host", "127.0.0.1", "--directory", redis_->Url(), "--directory-ttl", "1"},
      &out);
  ASSERT_GT(doomed, 0);
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int port = 0;
  while (port == 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(out, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    const auto at = text.find("listening on port ");
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) port = std::atoi(text.c_str() + at + 18);
  }
  close(out);
  ASSERT_GT(port, 0);

  TestClient owner(static_cast<std::uint16_t>(port), "Owner");
  ASSERT_TRUE(nettest::ConnectAll({&owner}));
  ASSERT_TRUE(Create(owner, "Vole Hole"));
  auto watcher = InLobby(*a_, "Watcher");
  ASSERT_TRUE(Pump({&owner, watcher.get()}, [&] { return Lists(*watcher, "Vole Hole"); }));

  fleettest::Stop(doomed, SIGKILL);  // no goodbye: only the expiry can take it out
  EXPECT_TRUE(Pump(
      {watcher.get()}, [&] { return !Lists(*watcher, "Vole Hole"); }, 4.0));
  // And its name is free for the rest of the fleet.
  auto heir = InLobby(*b_, "Heir");
  bool created = false;
  Pump({heir.get()}, [&] {
    if (heir->client.InRoom()) return created = true;
    if (heir->client.State() == net::ClientState::ConnectedToMaster) heir->client.CreateRoom("Vole Hole", {});
    return false;
  });
  EXPECT_TRUE(created);
}

// A directory behind a password: a server that has it makes rooms as usual; one that does not cannot
// claim names, so it refuses to make rooms rather than risk a name another server holds.
TEST(FleetDirectory, APasswordProtectedDirectoryTakesOnlyServersThatHaveThePassword) {
  if (!RedisProcess::Installed()) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
  RedisProcess redis({"--requirepass", "burrow-fleet-test"});
  ASSERT_TRUE(redis.Ready());
  auto right = redis.Settings(kTtlSeconds);
  right.password = "burrow-fleet-test";
  auto wrong = right;
  wrong.password = "not-it";
  FleetServer trusted(right);
  FleetServer stranger(wrong);
  ASSERT_TRUE(trusted.Started() && stranger.Started());

  struct Case {
    const FleetServer* server;
    bool created;
  };
  for (const Case& c : {Case{&trusted, true}, Case{&stranger, false}}) {
    TestClient host(c.server->Port(), "Host");
    ASSERT_TRUE(nettest::ConnectAll({&host}));
    ASSERT_TRUE(host.client.CreateRoom("Warren", {}));
    ASSERT_TRUE(Pump({&host}, [&] { return host.client.InRoom() || host.recorder.Saw("createFailed"); }));
    EXPECT_EQ(host.client.InRoom(), c.created);
    if (!c.created) {
      EXPECT_EQ(host.recorder.lastError, net::ErrorCode::ServerFull);
    }
  }
}

}  // namespace
