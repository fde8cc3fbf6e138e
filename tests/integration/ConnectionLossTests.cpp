// A client finds out by itself when its server stops answering. The server here is serviced by the test,
// so "stops answering" is simply no longer servicing it; the client runs on a virtual clock, so its timeout
// passes long before the transport's own (wall-clock) one could end the connection.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "net/NetHarness.h"

namespace {

using nettest::TestClient;

TEST(ConnectionLoss, AClientNoticesASilentServerWithinItsTimeoutAndSaysSo) {
  net::RoomServer server(nettest::TestServerConfig(), engine::SystemClock::Shared());
  ASSERT_TRUE(server.Start());
  engine::VirtualClock clientClock(10.0);
  TestClient a(server.Port(), "a", "0.1", clientClock);
  a.settings.peerTimeoutSeconds = 2.0;
  // One frame of the client, `step` seconds of its clock; the server answers while `serverAlive`.
  const auto frame = [&](bool serverAlive, double step) {
    if (serverAlive) server.Service(0);
    a.client.Service();
    clientClock.Advance(step);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  ASSERT_TRUE(a.client.Connect(a.settings));
  for (int i = 0; i < 3000 && a.client.State() != net::ClientState::ConnectedToMaster; ++i) frame(true, 0.0005);
  ASSERT_EQ(a.client.State(), net::ClientState::ConnectedToMaster);

  // A server that answers keeps the client connected however long it runs ...
  for (int i = 0; i < 200; ++i) frame(true, 0.05);
  EXPECT_TRUE(a.client.IsConnectedAndReady());
  // ... and so does a frame that took longer than the timeout: the client was away, not the server.
  clientClock.Advance(5.0);
  for (int i = 0; i < 40; ++i) frame(true, 0.05);
  EXPECT_TRUE(a.client.IsConnectedAndReady());

  // Silence: noticed within the timeout, with a reason that says what happened.
  const double silentSince = clientClock.Now();
  while (a.client.State() != net::ClientState::Disconnected && clientClock.Now() < silentSince + 4.0)
    frame(false, 0.05);
  EXPECT_EQ(a.client.State(), net::ClientState::Disconnected);
  EXPECT_LE(clientClock.Now() - silentSince, a.settings.peerTimeoutSeconds + 0.1);
  EXPECT_EQ(a.client.DisconnectReason(), "the server stopped answering");
  EXPECT_TRUE(a.recorder.Saw("disconnected:the server stopped answering"));
}

// A game running ahead of real time on its virtual clock (a fast unattended run) hears a server across the
// network at the server's real pace: measured on the system clock, a busy server that answers late in game
// time is not taken for a dead one, and a server that really stops is still noticed.
TEST(ConnectionLoss, AFastClientMeasuresTheServersSilenceInRealTime) {
  net::RoomServer server(nettest::TestServerConfig(), engine::SystemClock::Shared());
  ASSERT_TRUE(server.Start());
  engine::VirtualClock clientClock(10.0);
  TestClient a(server.Port(), "a", "0.1", clientClock);
  a.settings.peerTimeoutSeconds = 1.0;
  a.client.SetTimeoutClock(engine::SystemClock::Shared());
  int frames = 0;
  const auto frame = [&](bool serverAlive, double step) {
    if (serverAlive && ++frames % 10 == 0) server.Service(0);  // the server takes its turn now and then
    a.client.Service();
    clientClock.Advance(step);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  ASSERT_TRUE(a.client.Connect(a.settings));
  for (int i = 0; i < 3000 && a.client.State() != net::ClientState::ConnectedToMaster; ++i) frame(true, 0.0005);
  ASSERT_EQ(a.client.State(), net::ClientState::ConnectedToMaster);

  // Half a second of game time a frame: the server answers only every 5 s of game time, but within
  // milliseconds of real time.
  for (int i = 0; i < 200; ++i) frame(true, 0.5);
  EXPECT_TRUE(a.client.IsConnectedAndReady()) << a.client.DisconnectReason();

  const auto silentSince = std::chrono::steady_clock::now();
  while (a.client.State() != net::ClientState::Disconnected &&
         std::chrono::steady_clock::now() - silentSince < std::chrono::seconds(5))
    frame(false, 0.5);
  EXPECT_EQ(a.client.State(), net::ClientState::Disconnected);
  EXPECT_EQ(a.client.DisconnectReason(), "the server stopped answering");
}

}  // namespace
