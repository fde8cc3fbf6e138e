// Attacks below the room protocol, on ENet itself: floods of connection requests sent as bare UDP
// datagrams, packets far larger than any message, and a server at its last peer slot. A normal room keeps
// playing next to each.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "RawPeer.h"
#include "engine/log/Log.h"
#include "net/NetHarness.h"
#include "net/server/ServerConfigValidation.h"

extern char** environ;

namespace {

using nettest::Pump;
using nettest::TestClient;

// A room of two players that streams and calls, to show that an attack next to it changes nothing.
class PlayingRoom {
 public:
  explicit PlayingRoom(std::uint16_t port) : host(port, "host"), guest(port, "guest") {}
  TestClient host;
  TestClient guest;
  int player = 0;

  bool Start() {
    if (!nettest::ConnectAll({&host, &guest})) return false;
    if (!host.client.CreateRoom("arena", {}) || !Pump({&host}, [&] { return host.client.InRoom(); })) return false;
    if (!guest.client.JoinRoom("arena") ||
        !Pump({&host, &guest}, [&] { return guest.client.InRoom() && host.client.PlayerCount() == 2; }))
      return false;
    player = host.client.CreateObject("Player", {}, 0, {}, false);
    host.recorder.toStream = {{player, {std::int32_t{7}, net::Vec2f{1, 2}}}};
    return Pump({&host, &guest}, [&] { return !guest.recorder.streams.empty(); });
  }
  void Play() {
    host.client.Service();
    guest.client.Service();
  }
  void ExpectStillPlaying() {
    guest.recorder.streams.clear();
    host.recorder.calls.clear();
    ASSERT_TRUE(guest.client.SendCall(player, "Hit", net::CallTarget::Others, {std::int32_t{3}}));
    EXPECT_TRUE(Pump({&host, &guest}, [&] { return !guest.recorder.streams.empty() && !host.recorder.calls.empty(); }));
    EXPECT_TRUE(host.client.InRoom());
    EXPECT_TRUE(guest.client.InRoom());
  }
};

// ENet connection requests written by hand, each with a connection id of its own, from a UDP socket bound
// to `source` (any 127.x.y.z address reaches the loopback server). Sent in small batches with the room
// playing in between, so the kernel's receive buffer does not drop most of them.
void FloodConnectionRequests(std::uint16_t port, const std::string& source, int count, std::uint32_t firstId,
                             PlayingRoom& room) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0) << source;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  for (int i = 0; i < count; ++i) {
    struct {
      ENetProtocolHeader header;
      ENetProtocolConnect connect;
    } __attribute__((packed)) datagram{};
    datagram.header.peerID =
        htons(static_cast<enet_uint16>(int{ENET_PROTOCOL_MAXIMUM_PEER_ID} | int{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME}));
    datagram.header.sentTime = htons(static_cast<enet_uint16>(i));
    auto& c = datagram.connect;
    c.header.command =
        static_cast<enet_uint8>(int{ENET_PROTOCOL_COMMAND_CONNECT} | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE});
    c.header.channelID = 0xFF;
    c.header.reliableSequenceNumber = htons(1);
    c.outgoingPeerID = htons(0);
    c.incomingSessionID = 0xFF;
    c.outgoingSessionID = 0xFF;
    c.mtu = htonl(1392);
    c.windowSize = htonl(32768);
    c.channelCount = htonl(2);
    c.packetThrottleInterval = htonl(5000);
    c.packetThrottleAcceleration = htonl(2);
    c.packetThrottleDeceleration = htonl(2);
    c.connectID = htonl(firstId + static_cast<std::uint32_t>(i));
    sendto(fd, &datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (i % 40 == 39) {
      room.Play();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  close(fd);
}

std::vector<std::string> TransportWarningsSince(std::uint64_t start) {
  std::vector<std::string> lines;
  for (const auto& entry : engine::Log::Since(start))
    if (entry.module == "Transport" && entry.level == engine::LogLevel::Warning) lines.push_back(entry.text);
  return lines;
}

std::uint64_t LogMark() { return engine::Log::Snapshot().empty() ? 0 : engine::Log::Snapshot().back().sequence; }

TEST(ConnectionFlood, NewcomersStillGetInAndTheFloodIsLoggedOnce) {
  struct Case {
    const char* what;
    int addresses;
    int requestsEach;
  } cases[] = {
      {"thousands of requests from one address", 1, 3000},
      {"a few requests from each of many addresses", 40, 12},
  };
  std::uint32_t nextId = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto config = nettest::TestServerConfig();
    config.maxPeers = 64;  // 80 slots with the refusal reserve, far fewer than the requests
    nettest::ServerThread server(config);
    ASSERT_TRUE(server.Started());
    PlayingRoom room(server.Port());
    ASSERT_TRUE(room.Start());
    const auto mark = LogMark();
    for (int a = 0; a < c.addresses; ++a) {
      FloodConnectionRequests(server.Port(), "127.0.0." + std::to_string(2 + a), c.requestsEach, nextId, room);
      nextId += static_cast<std::uint32_t>(c.requestsEach);
    }
    // A newcomer right after the flood is seated, with the server's answer and not after a retry's wait.
    TestClient newcomer(server.Port(), "newcomer");
    ASSERT_TRUE(newcomer.client.Connect(newcomer.settings));
    EXPECT_TRUE(Pump(
        {&newcomer, &room.host, &room.guest},
        [&] { return newcomer.client.State() == net::ClientState::ConnectedToMaster; }, 3.0));
    ASSERT_TRUE(newcomer.client.JoinRoom("arena"));
    EXPECT_TRUE(Pump({&newcomer, &room.host, &room.guest}, [&] { return newcomer.client.InRoom(); }));
    const auto warnings = TransportWarningsSince(mark);
    EXPECT_EQ(warnings.size(), 1u) << "one line for the burst, not one per request: "
                                   << ::testing::PrintToString(warnings);
    room.ExpectStillPlaying();
  }
}

// The standalone server in a process of its own, so that its memory can be read from /proc.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> extra) {
    std::vector<std::string> args{BB_ROOMSERVER_PATH, "--port", "0", "--host", "127.0.0.1", "--peer-timeout", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && port_ == 0 && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      const auto at = text.find("listening on port ");
      if (at != std::string::npos && text.find('\n', at) != std::string::npos)
        port_ = static_cast<std::uint16_t>(std::atoi(text.c_str() + at + 18));
    }
    close(fds[0]);
  }
  ~ServerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  std::uint16_t Port() const { return port_; }
  // The most memory the server has held resident so far, in bytes.
  std::size_t PeakResidentBytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
      if (key == "VmHWM:") {
        std::size_t kilobytes = 0;
        status >> kilobytes;
        return kilobytes * 1024;
      }
      status.ignore(4096, '\n');
    }
    return 0;
  }

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

TEST(OversizedPackets, AreDroppedBeforeTheServerSetsMemoryAsideForThem) {
  ServerProcess server({});
  ASSERT_GT(server.Port(), 0);
  PlayingRoom room(server.Port());
  ASSERT_TRUE(room.Start());
  const std::size_t before = server.PeakResidentBytes();
  ASSERT_GT(before, 0u);

  // Eight attackers on one host, each sending one reliable 16 MB packet: far past anything the protocol
  // carries. An attacker whose packet is never acknowledged gives up after two seconds.
  constexpr int kAttackers = 8;
  constexpr std::size_t kPacketBytes = 16 * 1024 * 1024;
  enet_initialize();
  ENetHost* host = enet_host_create(nullptr, kAttackers, net::kChannelCount, 0, 0);
  ASSERT_NE(host, nullptr);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = server.Port();
  std::vector<ENetPeer*> peers;
  for (int i = 0; i < kAttackers; ++i) peers.push_back(enet_host_connect(host, &address, net::kChannelCount, 0));
  int connected = 0, gone = 0;
  const auto pumpUntil = [&](auto done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      ENetEvent event;
      while (enet_host_service(host, &event, 1) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) ++gone;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      }
      room.Play();
    }
  };
  pumpUntil([&] { return connected == kAttackers; }, 5.0);
  ASSERT_EQ(connected, kAttackers);
  const std::string junk(kPacketBytes, '\0');
  for (ENetPeer* peer : peers) {
    enet_peer_timeout(peer, 0, 2000, 2000);
    ASSERT_EQ(enet_peer_send(peer, net::kReliableChannel,
                             enet_packet_create(junk.data(), junk.size(), ENET_PACKET_FLAG_RELIABLE)),
              0);
  }
  // Either the server read each packet whole (and threw its sender out) or each sender gave up.
  pumpUntil([&] { return gone == kAttackers; }, 60.0);
  EXPECT_EQ(gone, kAttackers);
  enet_host_destroy(host);

  const std::size_t grown = server.PeakResidentBytes() - before;
  EXPECT_LT(grown, 32u * 1024 * 1024) << "the attackers sent " << kAttackers * kPacketBytes / (1024 * 1024) << " MB";
  room.ExpectStillPlaying();
}

// A packet over the limit never reaches a client's handler; one at the limit does.
TEST(OversizedPackets, AClientDropsThemToo) {
  enet_initialize();
  ENetAddress any{};
  any.host = ENET_HOST_ANY;
  any.port = 0;
  ENetHost* server = enet_host_create(&any, 1, net::kChannelCount, 0, 0);
  ASSERT_NE(server, nullptr);
  ENetAddress bound{};
  enet_socket_get_address(server->socket, &bound);

  struct Handler : net::TransportHandler {
    bool connected = false;
    std::vector<std::size_t> sizes;
    void OnPeerConnected(net::PeerId) override { connected = true; }
    void OnPeerDisconnected(net::PeerId) override {}
    void OnPeerReceived(net::PeerId, net::Channel, std::string_view bytes) override { sizes.push_back(bytes.size()); }
  } handler;
  net::ClientTransport client;
  ASSERT_NE(client.Connect("127.0.0.1", bound.port, handler), 0u);
  ENetPeer* toClient = nullptr;
  const auto pumpUntil = [&](auto done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      ENetEvent event;
      while (enet_host_service(server, &event, 1) > 0)
        if (event.type == ENET_EVENT_TYPE_CONNECT) toClient = event.peer;
      client.Service(0.001);
    }
  };
  pumpUntil([&] { return handler.connected && toClient != nullptr; });
  ASSERT_TRUE(handler.connected);
  const std::size_t limit = net::DecodeLimits{}.maxPacketBytes;
  const std::string big(limit + 1, 'x'), small(limit, 'y');
  // The small one first: the big one, never acknowledged, holds the sender's window shut behind it.
  enet_peer_send(toClient, net::kReliableChannel,
                 enet_packet_create(small.data(), small.size(), ENET_PACKET_FLAG_RELIABLE));
  enet_peer_send(toClient, net::kReliableChannel,
                 enet_packet_create(big.data(), big.size(), ENET_PACKET_FLAG_RELIABLE));
  pumpUntil([&] { return !handler.sizes.empty(); });
  // A little longer, in case the big one was only slower.
  const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  pumpUntil([&] { return std::chrono::steady_clock::now() > settle; });
  EXPECT_EQ(handler.sizes, std::vector<std::size_t>{limit});
  enet_host_destroy(server);
}

}  // namespace

namespace {

// Raw ENet peers that only hold a slot each, spread over hosts of up to 1024 (one host has at most 4095).
class SlotHolders {
 public:
  explicit SlotHolders(std::uint16_t port) {
    enet_initialize();
    enet_address_set_host(&address_, "127.0.0.1");
    address_.port = port;
  }
  ~SlotHolders() {
    for (ENetHost* host : hosts_) enet_host_destroy(host);
  }
  // Opens `count` more connections and services them until each has connected or been let go.
  void Add(int count, PlayingRoom& room) {
    for (int i = 0; i < count; ++i) {
      if (hosts_.empty() || onLast_ == kPerHost) {
        hosts_.push_back(enet_host_create(nullptr, kPerHost, net::kChannelCount, 0, 0));
        onLast_ = 0;
      }
      enet_host_connect(hosts_.back(), &address_, net::kChannelCount, 0);
      ++onLast_;
      ++opened_;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (connected_ + gone_ < opened_ && std::chrono::steady_clock::now() < deadline) Service(room);
  }
  // Connected and not let go since.
  int Held() const { return connected_ - gone_; }
  void Service(PlayingRoom& room) {
    for (ENetHost* host : hosts_) {
      ENetEvent event;
      while (enet_host_service(host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) ++connected_;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) ++gone_;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      }
    }
    room.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  static constexpr std::size_t kPerHost = 1024;
  ENetAddress address_{};
  std::vector<ENetHost*> hosts_;
  std::size_t onLast_ = 0;
  int opened_ = 0, connected_ = 0, gone_ = 0;
};

TEST(FullServer, AtTheHostsLastSlotANewcomerIsToldTheServerIsFullAndLetGo) {
  auto config = nettest::TestServerConfig();
  config.maxPeers = net::kMaxPeersPerHost;               // as many as ENet has slots: the default
  config.maxHalfOpenPerAddress = net::kMaxPeersPerHost;  // every holder connects from loopback
  config.maxHalfOpen = net::kMaxPeersPerHost;
  nettest::ServerThread server(config);
  ASSERT_TRUE(server.Started());
  PlayingRoom room(server.Port());
  ASSERT_TRUE(room.Start());
  // Every slot of the host taken but the room's two; those past what the server admits are let go again.
  SlotHolders holders(server.Port());
  for (int opened = 2; opened < net::kMaxPeersPerHost; opened += 256)
    holders.Add(std::min(256, net::kMaxPeersPerHost - opened), room);
  const int admitted = net::kMaxPeersPerHost - net::kRefusalSlots;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (holders.Held() + 2 != admitted && std::chrono::steady_clock::now() < deadline) holders.Service(room);
  EXPECT_EQ(holders.Held() + 2, admitted);

  nettest::RawPeer newcomer(server.Port());
  newcomer.idle = [&] { holders.Service(room); };
  ASSERT_TRUE(newcomer.WaitConnected()) << "a full server still answers";
  auto refused = newcomer.WaitFor<net::RefusedMsg>();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->reason, "the server is full");
  EXPECT_TRUE(newcomer.WaitDisconnected());
  room.ExpectStillPlaying();
}

}  // namespace
