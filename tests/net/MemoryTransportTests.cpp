// The in-process link on a virtual clock: when packets arrive, that channel 0 keeps everything in order
// under jitter and loss, that channel 1 loses and drops stale packets, and that one seed gives one run.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "net/transport/MemoryNetwork.h"

namespace {

struct Arrival {
  double time;
  net::PeerId peer;
  std::string what;  // "connected", "disconnected" or the packet's bytes, prefixed by its channel
  bool operator==(const Arrival&) const = default;
};

class Recorder : public net::TransportHandler {
 public:
  explicit Recorder(const engine::Clock& clock) : clock_(clock) {}
  std::vector<Arrival> arrivals;
  void OnPeerConnected(net::PeerId peer) override { arrivals.push_back({clock_.Now(), peer, "connected"}); }
  void OnPeerDisconnected(net::PeerId peer) override { arrivals.push_back({clock_.Now(), peer, "disconnected"}); }
  void OnPeerReceived(net::PeerId peer, net::Channel channel, std::string_view bytes) override {
    arrivals.push_back({clock_.Now(), peer, (channel == net::Channel::Reliable ? "R" : "U") + std::string(bytes)});
  }
  std::vector<int> Packets(char channel) const {
    std::vector<int> numbers;
    for (const auto& a : arrivals)
      if (a.what[0] == channel && a.what != "connected") numbers.push_back(std::stoi(a.what.substr(1)));
    return numbers;
  }

 private:
  const engine::Clock& clock_;
};

// A client endpoint connected to a listening one, both serviced in 1 ms steps of a virtual clock.
struct Link {
  explicit Link(net::LinkConditions conditions = {}, std::uint64_t seed = 1)
      : network(clock, conditions, seed), server(network.CreateEndpoint(7)), client(network.CreateEndpoint()),
        serverSide(clock), clientSide(clock) {
    server->SetListener(&serverSide);
    peer = client->Connect(std::string(net::MemoryNetwork::kHost), 7, clientSide);
  }
  void Run(double seconds) {
    for (double end = clock.Now() + seconds; clock.Now() < end - 1e-9;) {
      clock.Advance(0.001);
      server->Service(0, 1 << 20);
      if (client) client->Service(0, 1 << 20);
    }
  }
  net::PeerId ServerPeer() const { return serverSide.arrivals.at(0).peer; }

  engine::VirtualClock clock;
  net::MemoryNetwork network;
  std::unique_ptr<net::Transport> server;
  std::unique_ptr<net::Transport> client;
  Recorder serverSide;
  Recorder clientSide;
  net::PeerId peer = 0;
};

TEST(MemoryTransport, PacketsArriveAfterTheLatencyAndTheHandshakeTakesARoundTrip) {
  Link link({0.050, 0, 0});
  ASSERT_NE(link.peer, 0u);
  link.Run(0.049);
  EXPECT_TRUE(link.serverSide.arrivals.empty());
  link.Run(0.002);
  ASSERT_EQ(link.serverSide.arrivals.size(), 1u);
  EXPECT_NEAR(link.serverSide.arrivals[0].time, 0.050, 1e-6);
  EXPECT_TRUE(link.clientSide.arrivals.empty());  // the answer is still on its way back
  link.Run(0.050);
  ASSERT_EQ(link.clientSide.arrivals.size(), 1u);
  EXPECT_NEAR(link.clientSide.arrivals[0].time, 0.100, 1e-6);

  const double sent = link.clock.Now();
  ASSERT_TRUE(link.client->Send(link.peer, net::Channel::Reliable, "1"));
  ASSERT_TRUE(link.client->Send(link.peer, net::Channel::Unreliable, "2"));
  link.Run(0.049);
  EXPECT_EQ(link.serverSide.arrivals.size(), 1u);
  link.Run(0.002);
  ASSERT_EQ(link.serverSide.arrivals.size(), 3u);
  for (int i : {1, 2}) EXPECT_NEAR(link.serverSide.arrivals[i].time - sent, 0.050, 0.0011);
  EXPECT_EQ(link.client->BytesSent(), 2u);
  EXPECT_EQ(link.server->BytesReceived(), 2u);

  // Nothing listens on another port or host.
  Recorder stray(link.clock);
  EXPECT_EQ(link.client->Connect(std::string(net::MemoryNetwork::kHost), 8, stray), 0u);
  EXPECT_EQ(link.client->Connect("127.0.0.1", 7, stray), 0u);
  EXPECT_EQ(link.network.CreateEndpoint(7), nullptr);
}

TEST(MemoryTransport, TheReliableChannelKeepsOrderAndLosesNothingUnderJitterAndLoss) {
  Link link({0.040, 0.030, 0.30});
  link.Run(0.2);
  std::vector<int> sent;
  for (int i = 0; i < 300; ++i) {
    link.client->Send(link.peer, net::Channel::Reliable, std::to_string(i));
    sent.push_back(i);
    link.Run(0.003);
  }
  link.Run(1.0);
  EXPECT_EQ(link.serverSide.Packets('R'), sent);
  // The delays did vary: not every packet took the same time.
  std::vector<double> times;
  for (const auto& a : link.serverSide.arrivals) times.push_back(a.time);
  int spacedUnlikeSent = 0;
  for (std::size_t i = 2; i < times.size(); ++i)
    if (std::abs((times[i] - times[i - 1]) - 0.003) > 0.0015) ++spacedUnlikeSent;
  EXPECT_GT(spacedUnlikeSent, 30);
}

TEST(MemoryTransport, TheUnreliableChannelLosesSomeAndDropsWhatANewerPacketOvertook) {
  struct Case {
    net::LinkConditions conditions;
    int minArrived, maxArrived;
  } cases[] = {
      {{0.030, 0, 0}, 1000, 1000},          // a clean link loses nothing
      {{0.030, 0, 0.25}, 680, 820},         // a quarter lost, near enough
      {{0.030, 0.020, 0}, 200, 990},        // jitter reorders; the overtaken ones are dropped
  };
  for (const auto& c : cases) {
    Link link(c.conditions);
    link.Run(0.2);
    for (int i = 0; i < 1000; ++i) {
      link.client->Send(link.peer, net::Channel::Unreliable, std::to_string(i));
      link.Run(0.002);
    }
    link.Run(0.5);
    const auto got = link.serverSide.Packets('U');
    const int arrived = static_cast<int>(got.size());
    EXPECT_GE(arrived, c.minArrived) << net::Describe(c.conditions);
    EXPECT_LE(arrived, c.maxArrived) << net::Describe(c.conditions);
    for (std::size_t i = 1; i < got.size(); ++i) ASSERT_LT(got[i - 1], got[i]) << net::Describe(c.conditions);
  }
}

TEST(MemoryTransport, OneSeedGivesOneRunAndAnotherSeedAnother) {
  auto trace = [](std::uint64_t seed) {
    Link link({0.030, 0.025, 0.2}, seed);
    link.Run(0.2);
    for (int i = 0; i < 200; ++i) {
      link.client->Send(link.peer, i % 3 == 0 ? net::Channel::Reliable : net::Channel::Unreliable, std::to_string(i));
      if (i % 10 == 0) link.server->Send(link.ServerPeer(), net::Channel::Unreliable, std::to_string(i));
      link.Run(0.004);
    }
    link.Run(0.5);
    auto all = link.serverSide.arrivals;
    all.insert(all.end(), link.clientSide.arrivals.begin(), link.clientSide.arrivals.end());
    return all;
  };
  const auto first = trace(11);
  EXPECT_EQ(trace(11), first);
  EXPECT_NE(trace(12), first);
}

TEST(MemoryTransport, DisconnectsFollowWhatWasSentAndReachTheOtherSide) {
  Link link({0.020, 0.015, 0});
  link.Run(0.1);
  const net::PeerId serverPeer = link.ServerPeer();
  for (int i = 0; i < 20; ++i) link.server->Send(serverPeer, net::Channel::Reliable, std::to_string(i));
  link.server->Disconnect(serverPeer, net::DisconnectMode::AfterQueued);
  EXPECT_FALSE(link.server->Send(serverPeer, net::Channel::Reliable, "late"));
  link.Run(0.3);
  // The client got every packet, then the notice; the server heard the answer.
  ASSERT_EQ(link.clientSide.arrivals.size(), 22u);
  EXPECT_EQ(link.clientSide.arrivals.back().what, "disconnected");
  EXPECT_EQ(link.serverSide.arrivals.back().what, "disconnected");
  EXPECT_FALSE(link.client->Send(link.peer, net::Channel::Reliable, "gone"));

  // Dropping an endpoint ends its connections on the other side; the immediate form tells only the far side.
  Link second;
  second.Run(0.01);
  second.client->Disconnect(second.peer, net::DisconnectMode::Immediately);
  second.Run(0.01);
  EXPECT_EQ(second.serverSide.arrivals.back().what, "disconnected");
  EXPECT_EQ(second.clientSide.arrivals.back().what, "connected");
  Link third;
  third.Run(0.01);
  third.client.reset();
  third.Run(0.01);
  EXPECT_EQ(third.serverSide.arrivals.back().what, "disconnected");
}

TEST(MemoryTransport, LinkConditionsParseFromTheOptionText) {
  struct Case {
    const char* text;
    bool ok;
    double latency, jitter, loss;
  } cases[] = {
      {"80", true, 0.080, 0, 0},        {"80:20", true, 0.080, 0.020, 0}, {"80:20:5", true, 0.080, 0.020, 0.05},
      {"0:0:100", true, 0, 0, 1.0},     {"12.5", true, 0.0125, 0, 0},     {"", false, 0, 0, 0},
      {"fast", false, 0, 0, 0},         {"80:", false, 0, 0, 0},          {":20", false, 0, 0, 0},
      {"80:20:5:1", false, 0, 0, 0},    {"-5", false, 0, 0, 0},           {"80:20:101", false, 0, 0, 0},
      {"10001", false, 0, 0, 0},        {"80ms", false, 0, 0, 0},         {"nan", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto parsed = net::ParseLinkConditions(c.text, error);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_DOUBLE_EQ(parsed->latencySeconds, c.latency) << c.text;
    EXPECT_DOUBLE_EQ(parsed->jitterSeconds, c.jitter) << c.text;
    EXPECT_DOUBLE_EQ(parsed->lossFraction, c.loss) << c.text;
  }
}

}  // namespace
