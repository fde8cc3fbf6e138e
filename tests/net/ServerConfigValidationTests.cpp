// The allowed ranges of the room server's settings, as the standalone server and the tests use them.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "net/NetHarness.h"
#include "net/server/ServerConfigValidation.h"

namespace {

// NaN compares false with every number, so a check that only asks whether a value is below the
// minimum or above the maximum would let it through. The cases using it make sure it is refused.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ServerConfigValidation, DefaultsAndTheTestConfigurationAreServed) {
  EXPECT_TRUE(net::Validate(net::ServerConfig{}).empty());
  EXPECT_TRUE(net::Validate(nettest::TestServerConfig()).empty());
}

// The same config is checked twice. The second pass moves peers and players from their upper edge
// to the lower one, and the batch time and peer timeout from the lower edge to the upper; the rest
// keep their first values.
TEST(ServerConfigValidation, EdgesOfEveryRangeAreAccepted) {
  net::ServerConfig config;
  config.port = 0;
  config.maxPeers = net::kMaxPeersPerHost;
  config.maxPlayersPerRoom = 255;
  config.maxMessagesPerSecond = 1;
  config.maxBufferedCalls = 1;
  config.peerTimeoutSeconds = 0.1;
  config.streamBatchSeconds = 0.0;
  config.roomListPeriodSeconds = 0.0;
  config.turnPauseSeconds = 0.0;
  config.maxEmptyRoomTtlSeconds = 0.0;
  config.maxRoomsPerPeer = 1;
  EXPECT_TRUE(net::Validate(config).empty());
  config.maxPeers = 1;
  config.maxPlayersPerRoom = 1;
  config.streamBatchSeconds = 0.1;
  config.peerTimeoutSeconds = 600;
  EXPECT_TRUE(net::Validate(config).empty());
}

TEST(ServerConfigValidation, NonsenseIsRefusedNamingTheSettingTheValueAndTheRange) {
  struct Case {
    // The name the error must carry: the command-line option for most settings, the field's own
    // name for those listed without dashes.
    const char* option;
    // Changes one setting of an otherwise default config, so exactly one error is due.
    std::function<void(net::ServerConfig&)> spoil;
    // Numbers appear in the unit of the option, not of the field: a streamBatchSeconds of -0.001
    // is reported as -1 because the option is in milliseconds. For 1e12 the number is left out, so
    // its printed form is not pinned.
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {"--max-messages-per-second", [](auto& c) { c.maxMessagesPerSecond = 0; }, "0 is out of range: allowed 1 to"},
      {"--max-messages-per-second", [](auto& c) { c.maxMessagesPerSecond = -3; }, "-3 is out of range"},
      {"--peer-timeout", [](auto& c) { c.peerTimeoutSeconds = kNaN; },
       "nan is out of range: allowed 0.1 to 600 seconds"},
      {"--peer-timeout", [](auto& c) { c.peerTimeoutSeconds = -1; }, "-1 is out of range"},
      {"--peer-timeout", [](auto& c) { c.peerTimeoutSeconds = 1e12; }, "is out of range"},
      {"--stream-batch-ms", [](auto& c) { c.streamBatchSeconds = kInf; }, "inf is out of range: allowed 0 to 100 ms"},
      {"--stream-batch-ms", [](auto& c) { c.streamBatchSeconds = -0.001; }, "-1 is out of range"},
      {"--max-players", [](auto& c) { c.maxPlayersPerRoom = 100000; }, "100000 is out of range: allowed 1 to 255"},
      {"--max-peers", [](auto& c) { c.maxPeers = 0; }, "0 is out of range"},
      {"--max-rooms", [](auto& c) { c.maxRooms = -1; }, "-1 is out of range"},
      {"--max-buffered-calls", [](auto& c) { c.maxBufferedCalls = 0; }, "0 is out of range"},
      {"--max-rooms-per-peer", [](auto& c) { c.maxRoomsPerPeer = 0; }, "0 is out of range: allowed 1 to 1000"},
      {"--max-empty-room-ttl", [](auto& c) { c.maxEmptyRoomTtlSeconds = kInf; },
       "inf is out of range: allowed 0 to 3600 seconds"},
      {"--max-empty-room-ttl", [](auto& c) { c.maxEmptyRoomTtlSeconds = -1; }, "-1 is out of range"},
      {"--max-room-properties-bytes", [](auto& c) { c.maxRoomPropertiesBytes = 0; }, "0 is out of range"},
      {"--max-player-properties-bytes", [](auto& c) { c.maxPlayerPropertiesBytes = 1 << 17; },
       "131072 is out of range: allowed 1 to 65536 bytes"},
      {"maxCallBytes", [](auto& c) { c.maxCallBytes = 0; }, "0 is out of range"},
      {"maxPropertyBytes", [](auto& c) { c.maxPropertyBytes = 1 << 20; }, "1048576 is out of range"},
      {"roomListPeriodSeconds", [](auto& c) { c.roomListPeriodSeconds = kNaN; }, "nan is out of range"},
      {"turnPauseSeconds", [](auto& c) { c.turnPauseSeconds = -kInf; }, "-inf is out of range"},
  };
  for (const Case& c : cases) {
    net::ServerConfig config;
    c.spoil(config);
    const auto errors = net::Validate(config);
    // Stops the test unless there is exactly one error, since the lines below read errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.option << " " << c.expected;
    EXPECT_EQ(errors[0].option, c.option);
    // A backward search from position 0 can match only at the start, so this requires the message
    // to begin with the option's name.
    EXPECT_EQ(errors[0].message.rfind(c.option, 0), 0u) << errors[0].message;
    EXPECT_NE(errors[0].message.find(c.expected), std::string::npos) << errors[0].message;
  }
}

TEST(ServerConfigValidation, MorePeersThanOneEnetHostServesAreRefusedWithTheReason) {
  net::ServerConfig config;
  config.maxPeers = net::kMaxPeersPerHost + 1;
  const auto errors = net::Validate(config);
  ASSERT_EQ(errors.size(), 1u);
  // The limit is written out here while the refused value is worked out from kMaxPeersPerHost, so
  // a change of that constant has to be followed here by hand.
  EXPECT_NE(errors[0].message.find("allowed 1 to 4095"), std::string::npos) << errors[0].message;
  EXPECT_NE(errors[0].message.find("one ENet host"), std::string::npos) << errors[0].message;
  EXPECT_NE(errors[0].message.find("one server process per core"), std::string::npos) << errors[0].message;
}

TEST(ServerConfigValidation, EveryBadSettingIsReportedNotOnlyTheFirst) {
  net::ServerConfig config;
  config.maxPeers = 100000;
  config.peerTimeoutSeconds = kNaN;
  config.streamBatchSeconds = kInf;
  const auto errors = net::Validate(config);
  ASSERT_EQ(errors.size(), 3u);
  // The order is checked as well as the number: peers, then timeout, then batch time. Reordering
  // the checks in Validate would fail here.
  EXPECT_EQ(errors[0].option, "--max-peers");
  EXPECT_EQ(errors[1].option, "--peer-timeout");
  EXPECT_EQ(errors[2].option, "--stream-batch-ms");
}

TEST(ServerConfigValidation, RangesAreFoundByOptionName) {
  const net::ServerSettingRange* players = net::FindServerSettingRange("--max-players");
  ASSERT_NE(players, nullptr);
  EXPECT_EQ(players->max, 255);
  // A name without a range gives null rather than some default range, so callers have to test the
  // pointer before using it.
  EXPECT_EQ(net::FindServerSettingRange("--host"), nullptr);
  // The value is passed as text and appears in the message as given, followed by the range and,
  // for this setting, the reason for its limit.
  EXPECT_EQ(net::DescribeOutOfRange(*players, "300"),
            "--max-players 300 is out of range: allowed 1 to 255 (the most seats a room can have)");
}

}  // namespace
