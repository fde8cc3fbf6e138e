#include <gtest/gtest.h>

#include "net/NetHarness.h"
#include "net/embedded/EmbeddedServer.h"

namespace {

TEST(EmbeddedServer, ServerAddressesParseOnlyAsHostAndPort) {
  const struct {
    const char* text;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"127.0.0.1:27500", true, "127.0.0.1", 27500}, {"game.example:1", true, "game.example", 1},
      {"localhost", false, "", 0}, {":27500", false, "", 0}, {"host:", false, "", 0}, {"host:0", false, "", 0},
      {"host:65536", false, "", 0}, {"host:27x", false, "", 0},
  };
  for (const auto& c : cases) {
    const auto address = net::ParseServerAddress(c.text);
    ASSERT_EQ(address.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
  }
}

// With no address set the game plays on a server of its own; in fast runs that server keeps the engine's
// virtual time, so room times and the game's clock agree exactly.
TEST(EmbeddedServer, WithoutAnAddressTheGameGetsALocalServerOnItsOwnClock) {
  engine::VirtualClock clock(50.0);
  std::unique_ptr<net::EmbeddedServer> embedded;
  nettest::TestClient player(0, "solo", "0.1", clock);
  ASSERT_TRUE(net::ResolveRoomServer("", clock, embedded, player.settings));
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(player.settings.host, "127.0.0.1");
  EXPECT_NE(player.settings.port, 0);
  // As the game does it: the address chosen at startup, the version and nickname when connecting.
  player.client.SetAppSettings(player.settings);
  player.client.SetNickname("Hollin");
  ASSERT_TRUE(player.client.ConnectUsingSettings("0.1"));
  ASSERT_TRUE(nettest::Pump({&player}, [&] { return player.client.IsConnectedAndReady(); }));
  ASSERT_TRUE(player.client.CreateRoom("", {}));
  ASSERT_TRUE(nettest::Pump({&player}, [&] { return player.client.InRoom(); }));
  clock.Advance(1000.0);
  nettest::PumpFor({&player}, 0.3);
  EXPECT_NEAR(player.client.ServerTime(), clock.Now(), 0.001);
  EXPECT_EQ(player.client.LocalPlayer()->nickname, "Hollin");

  net::ConnectSettings remote;
  std::unique_ptr<net::EmbeddedServer> none;
  ASSERT_TRUE(net::ResolveRoomServer("10.0.0.5:27500", clock, none, remote));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(remote.host, "10.0.0.5");
  EXPECT_FALSE(net::ResolveRoomServer("nonsense", clock, none, remote));
}

}  // namespace
