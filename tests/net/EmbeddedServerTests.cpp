#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "net/NetHarness.h"
#include "net/embedded/EmbeddedServer.h"
#include "net/engine/NetworkSystem.h"

namespace {

// Sockets this process holds, as the kernel lists them.
int OpenSockets() {
  int sockets = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    if (!error && target.string().rfind("socket:", 0) == 0) ++sockets;
  }
  return sockets;
}

// A client of the embedded server, with a recorder on it.
struct LocalPlayer {
  LocalPlayer(net::EmbeddedServer& server, engine::Clock& clock, const char* nickname)
      : client(clock, server.CreateClientTransport()) {
    client.AddCallbacks(&recorder);
    client.SetObjectSink(&recorder);
    settings.host = std::string(net::MemoryNetwork::kHost);
    settings.port = net::EmbeddedServer::kPort;
    settings.gameVersion = "0.1";
    settings.nickname = nickname;
  }
  net::RoomClient client;
  nettest::Recorder recorder;
  net::ConnectSettings settings;
};

// Frames as the application runs them, on a virtual clock: the server's turn, then the clients.
bool RunFrames(engine::VirtualClock& clock, net::EmbeddedServer& server, std::initializer_list<LocalPlayer*> players,
               int frames, const std::function<bool()>& done = [] { return false; }) {
  for (int i = 0; i < frames; ++i) {
    clock.Advance(1.0 / 60.0);
    server.Service();
    for (auto* p : players) p->client.Service();
    if (done()) return true;
  }
  return false;
}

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

// With no address set the game plays on a server of its own, inside the process: no socket is opened, and
// in fast runs the server keeps the engine's virtual time, so room times and the game's clock agree.
TEST(EmbeddedServer, WithoutAnAddressTheGamePlaysOnAServerInsideTheProcessOnItsClock) {
  engine::VirtualClock clock(50.0);
  const int socketsBefore = OpenSockets();
  std::unique_ptr<net::EmbeddedServer> embedded;
  net::ConnectSettings settings;
  ASSERT_TRUE(net::ResolveRoomServer("", clock, embedded, settings));
  ASSERT_NE(embedded, nullptr);
  LocalPlayer player(*embedded, clock, "solo");
  // As the game does it: the address chosen at startup, the version and nickname when connecting.
  player.client.SetAppSettings(settings);
  player.client.SetNickname("Hollin");
  ASSERT_TRUE(player.client.ConnectUsingSettings("0.1"));
  ASSERT_TRUE(RunFrames(clock, *embedded, {&player}, 10, [&] { return player.client.IsConnectedAndReady(); }));
  ASSERT_TRUE(player.client.CreateRoom("", {}));
  ASSERT_TRUE(RunFrames(clock, *embedded, {&player}, 10, [&] { return player.client.InRoom(); }));
  EXPECT_EQ(OpenSockets(), socketsBefore);
  clock.Advance(1000.0);
  RunFrames(clock, *embedded, {&player}, 20);
  // The server answers a frame after the client asks, all of the wait on the way up, so the symmetric ping
  // estimate is off by half a frame at most.
  EXPECT_NEAR(player.client.ServerTime(), clock.Now(), 0.5 / 60.0 + 1e-6);
  EXPECT_EQ(player.client.LocalPlayer()->nickname, "Hollin");

  net::ConnectSettings remote;
  std::unique_ptr<net::EmbeddedServer> none;
  ASSERT_TRUE(net::ResolveRoomServer("10.0.0.5:27500", clock, none, remote));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(remote.host, "10.0.0.5");
  EXPECT_FALSE(net::ResolveRoomServer("nonsense", clock, none, remote));
}

// The application gives the server its turn just before the room client's dispatch, so a request sent
// between two frames is answered within the next one.
TEST(EmbeddedServer, TheApplicationServicesTheServerJustBeforeTheClientsDispatch) {
  engine::ApplicationConfig config;
  config.createWindow = false;
  config.headless = true;
  config.fast = true;
  engine::Application app(config);
  net::EmbeddedServer embedded(app.clock());
  ASSERT_TRUE(embedded.Start());
  net::RoomClient client(app.clock(), embedded.CreateClientTransport());
  net::NetworkSystem network(client);
  app.AddSystem(&network);
  app.AddSystem(&embedded);
  net::ConnectSettings settings;
  settings.host = std::string(net::MemoryNetwork::kHost);
  settings.port = net::EmbeddedServer::kPort;
  settings.gameVersion = "0.1";
  ASSERT_TRUE(client.Connect(settings));
  for (int i = 0; i < 5 && !client.IsConnectedAndReady(); ++i) app.Step();
  ASSERT_TRUE(client.IsConnectedAndReady());
  ASSERT_TRUE(client.CreateRoom("Den", {}));
  app.Step();
  EXPECT_TRUE(client.InRoom());
  app.RemoveSystem(&embedded);
  app.RemoveSystem(&network);
}

// A peer that breaks the rules is told why before it is dropped, in process as over UDP.
TEST(EmbeddedServer, ARefusedPeerHearsWhyBeforeItsConnectionEnds) {
  struct Raw : net::TransportHandler {
    std::vector<std::string> seen;
    void OnPeerConnected(net::PeerId) override { seen.push_back("connected"); }
    void OnPeerDisconnected(net::PeerId) override { seen.push_back("disconnected"); }
    void OnPeerReceived(net::PeerId, net::Channel, std::string_view bytes) override {
      const auto decoded = net::DecodeServerMessage(bytes);
      const auto* refused = std::get_if<net::RefusedMsg>(&decoded.message);
      seen.push_back(refused ? "refused: " + refused->reason : "message");
    }
  } raw;
  engine::VirtualClock clock;
  net::EmbeddedServer server(clock, {0.030, 0.020, 0.5});
  ASSERT_TRUE(server.Start());
  auto endpoint = server.CreateClientTransport();
  const net::PeerId peer = endpoint->Connect(std::string(net::MemoryNetwork::kHost), net::EmbeddedServer::kPort, raw);
  ASSERT_NE(peer, 0u);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60.0);
      server.Service();
      endpoint->Service(0, 1000);
    }
  };
  frames(10);
  ASSERT_EQ(raw.seen, std::vector<std::string>{"connected"});
  endpoint->Send(peer, net::Channel::Reliable, "\xc1 not a message");
  frames(30);
  ASSERT_EQ(raw.seen.size(), 3u);
  EXPECT_EQ(raw.seen[1].rfind("refused: malformed message", 0), 0u) << raw.seen[1];
  EXPECT_EQ(raw.seen[2], "disconnected");
  EXPECT_EQ(server.Server().PeerCount(), 0u);
  EXPECT_EQ(server.Server().Stats().peersRefused, 1u);
}

// Two players on a simulated link: what the owner sends reliably reaches the other player late but whole and
// in order; its streams arrive late and with gaps; and the same seed plays the same session again.
TEST(EmbeddedServer, ASimulatedLinkDelaysAndLosesOnlyWhatItMayAndRepeatsWithItsSeed) {
  struct Trace {
    std::vector<std::string> calls;   // method and argument, in arrival order
    std::vector<int> streamSeqs;      // stream values that arrived
    std::vector<double> callDelays;   // arrival minus send time, on the shared clock
    bool operator==(const Trace&) const = default;
  };
  auto play = [](std::uint64_t seed) {
    engine::VirtualClock clock(10.0);
    net::EmbeddedServer server(clock, {0.040, 0.010, 0.25}, seed);
    EXPECT_TRUE(server.Start());
    LocalPlayer owner(server, clock, "owner");
    LocalPlayer other(server, clock, "other");
    for (auto* p : {&owner, &other}) EXPECT_TRUE(p->client.Connect(p->settings));
    EXPECT_TRUE(RunFrames(clock, server, {&owner, &other}, 120, [&] {
      return owner.client.IsConnectedAndReady() && other.client.IsConnectedAndReady();
    }));
    owner.client.CreateRoom("Den", {});
    EXPECT_TRUE(RunFrames(clock, server, {&owner, &other}, 120, [&] { return owner.client.InRoom(); }));
    other.client.JoinRoom("Den");
    EXPECT_TRUE(RunFrames(clock, server, {&owner, &other}, 120, [&] { return other.client.InRoom(); }));
    const int view = owner.client.CreateObject("Ball", {}, 0, {}, false);
    Trace trace;
    std::vector<double> sentAt;
    for (int frame = 0; frame < 360; ++frame) {
      owner.recorder.toStream = {{view, {std::int32_t{frame}}}};
      if (frame < 300 && frame % 5 == 0) {
        sentAt.push_back(clock.Now());
        owner.client.SendCall(view, "Hit", net::CallTarget::Others, {std::int32_t{frame / 5}});
      }
      const auto callsBefore = other.recorder.calls.size();
      RunFrames(clock, server, {&owner, &other}, 1);
      for (auto i = callsBefore; i < other.recorder.calls.size(); ++i) {
        const auto& call = other.recorder.calls[i];
        const int n = std::get<std::int32_t>(call.args.at(0));
        trace.calls.push_back(call.method + std::to_string(n));
        trace.callDelays.push_back(clock.Now() - sentAt.at(static_cast<std::size_t>(n)));
      }
    }
    for (const auto& [entry, time] : other.recorder.streams)
      trace.streamSeqs.push_back(std::get<std::int32_t>(entry.values.at(0)));
    return trace;
  };

  const Trace first = play(3);
  ASSERT_EQ(first.calls.size(), 60u);
  for (std::size_t i = 0; i < first.calls.size(); ++i) EXPECT_EQ(first.calls[i], "Hit" + std::to_string(i));
  // Two trips (owner to server, server to player), each at least latency minus jitter.
  for (double delay : first.callDelays) EXPECT_GE(delay, 2 * 0.030 - 1e-9);
  // 30 ticks a second for six seconds, a quarter lost each way or so (two legs): well short of all.
  EXPECT_GT(first.streamSeqs.size(), 40u);
  EXPECT_LT(first.streamSeqs.size(), 150u);
  for (std::size_t i = 1; i < first.streamSeqs.size(); ++i) EXPECT_LT(first.streamSeqs[i - 1], first.streamSeqs[i]);

  EXPECT_EQ(play(3), first);
  EXPECT_NE(play(4), first);
}

}  // namespace
