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

}  // namespace
