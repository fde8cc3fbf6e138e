// The master client carries every bot's traffic. A battle-royale match of one human and seven bots, over a
// link with a 200 ms round trip, stays well below the server's per-peer message limit in every second, and
// the master's repeated rankings cost at most one write a round trip while it waits for their echo.
#include <algorithm>
#include <cstdio>

#include "MatchFixture.h"
#include "net/server/ServerConfig.h"

namespace {

class TrafficTest : public MatchTest {};

TEST_F(TrafficTest, TheMasterOfABotMatchStaysFarBelowTheServersMessageLimit) {
  net::LinkConditions link;
  link.latencySeconds = 0.1;
  StartServer(false, link);
  Side& host = AddSide("Host");
  Enter(host, "QuickRoyale");
  SeatBots(host, 7);
  bb::GameManager& manager = StartMatch(host);

  // Messages the server took from its one peer, per second of room time.
  const net::RoomServer& server = embedded->Server();
  std::uint64_t windowStartCount = server.Stats().messagesIn;
  double windowStart = RoomTime(host);
  std::uint64_t peak = 0;
  std::uint64_t total = 0;
  double seconds = 0;
  auto sample = [&] {
    const double now = RoomTime(host);
    if (now - windowStart < 1.0) return;
    const std::uint64_t count = server.Stats().messagesIn;
    peak = std::max(peak, count - windowStartCount);
    total += count - windowStartCount;
    seconds += 1;
    windowStartCount = count;
    windowStart = now;
  };
  // The bots fall one after the other in the match time, every death a call, a score upload and a
  // "botScores" write; the last leaves the human alone, so the master publishes the rankings and waits
  // for their echo over the slow link.
  ASSERT_TRUE(StepUntil([&] {
    sample();
    return manager.GameStarted() && manager.TimeElapsed() > 1;
  }));
  for (bb::MatchCharacter* bot : Living(host, true)) {
    bot->Die(bot->PlayerId());
    const double next = RoomTime(host) + 0.3;
    ASSERT_TRUE(StepUntil([&] {
      sample();
      return RoomTime(host) >= next;
    }));
  }
  ASSERT_TRUE(StepUntil([&] {
    sample();
    return manager.IsGameOver();
  }));
  ASSERT_FALSE(manager.PlayerRankings().empty());
  const int limit = net::ServerConfig{}.maxMessagesPerSecond;
  std::printf(
      "master traffic: peak %llu messages in one second, %.1f a second on average over %.0f s (limit %d); "
      "rankings written %d times at a %d ms round trip\n",
      static_cast<unsigned long long>(peak), seconds > 0 ? static_cast<double>(total) / seconds : 0.0, seconds, limit,
      manager.RankingWrites(), host.client->PingMs());
  EXPECT_LT(peak, static_cast<std::uint64_t>(limit / 4));
  EXPECT_LE(manager.RankingWrites(), 2);
}

}  // namespace
