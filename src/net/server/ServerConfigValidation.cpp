/*
 * Checks a room server's numeric settings against one table, whose rows pair an allowed range with
 * a function that reads the setting from a ServerConfig. Validate runs a whole configuration
 * through the table, while FindServerSettingRange picks a single row by its name.
 * DescribeOutOfRange turns a row and a value already written as text into the message, so it can
 * serve either path. The table is constant and no other state is kept between calls.
 */
#include "net/server/ServerConfigValidation.h"

#include <cmath>

#include <enet/enet.h>
#include <fmt/format.h>

namespace net {
namespace {

// Ties the header's plain number to ENet's own constant at compile time, so the header can give
// the limit without including ENet.
static_assert(kMaxPeersPerHost == ENET_PROTOCOL_MAXIMUM_PEER_ID, "ENet's peer limit per host has changed");

// One row of the table. Reading every setting as a double lets counts, bytes and seconds share one
// check; whole numbers up to 2^53 stay exact, far above the largest bound here.
struct Setting {
  ServerSettingRange range;
  double (*read)(const ServerConfig&);  // the value in the option's unit
};

// Upper bounds are where a setting stops making sense for this game, not tuning advice: a room server that
// runs with them is merely generous. Message and packet sizes stop at what the wire decoder takes at all.
constexpr double kMaxPacketBytes = 64 * 1024;

// Rows stand in ServerConfig's declaration order, which is the order Validate reports in. A
// setting without a row is neither checked nor found by name. Each reader must return the unit its
// range is written in: a streamBatchSeconds of 0.0005 is read as 0.5 and compared with 0 to 100
// ms.
const Setting kSettings[] = {
    {{"--port", 0, 65535, "", "0 picks a free port"}, [](const ServerConfig& c) { return double(c.port); }},
    {{"--max-peers", 1, kMaxPeersPerHost, "",
      "the most one ENet host serves; beyond it run one server process per core"},
     [](const ServerConfig& c) { return double(c.maxPeers); }},
    {{"--max-rooms", 1, 100000, "", ""}, [](const ServerConfig& c) { return double(c.maxRooms); }},
    {{"--max-rooms-per-peer", 1, 1000, "", ""}, [](const ServerConfig& c) { return double(c.maxRoomsPerPeer); }},
    {{"--max-empty-room-ttl", 0, 3600, "seconds", "an empty room longer than that only holds a seat of the server"},
     [](const ServerConfig& c) { return c.maxEmptyRoomTtlSeconds; }},
    {{"--max-players", 1, 255, "", "the most seats a room can have"},
     [](const ServerConfig& c) { return double(c.maxPlayersPerRoom); }},
    {{"maxPropertyBytes", 1, kMaxPacketBytes, "bytes", "the largest packet the server reads"},
     [](const ServerConfig& c) { return double(c.maxPropertyBytes); }},
    {{"--max-room-properties-bytes", 1, kMaxPacketBytes, "bytes", "the largest message a joining player reads"},
     [](const ServerConfig& c) { return double(c.maxRoomPropertiesBytes); }},
    {{"--max-player-properties-bytes", 1, kMaxPacketBytes, "bytes", "the largest message a joining player reads"},
     [](const ServerConfig& c) { return double(c.maxPlayerPropertiesBytes); }},
    {{"maxCallBytes", 1, kMaxPacketBytes, "bytes", "the largest packet the server reads"},
     [](const ServerConfig& c) { return double(c.maxCallBytes); }},
    {{"maxStreamBytes", 1, kMaxPacketBytes, "bytes", "the largest packet the server reads"},
     [](const ServerConfig& c) { return double(c.maxStreamBytes); }},
    {{"maxInstantiateBytes", 1, kMaxPacketBytes, "bytes", "the largest packet the server reads"},
     [](const ServerConfig& c) { return double(c.maxInstantiateBytes); }},
    {{"--max-messages-per-second", 1, 100000, "", ""},
     [](const ServerConfig& c) { return double(c.maxMessagesPerSecond); }},
    {{"--max-buffered-calls", 1, 1000000, "", ""}, [](const ServerConfig& c) { return double(c.maxBufferedCalls); }},
    {{"maxBufferedBytes", 1, 1024.0 * 1024 * 1024, "bytes", ""},
     [](const ServerConfig& c) { return double(c.maxBufferedBytes); }},
    {{"maxObjectsPerRoom", 1, 100000, "", ""}, [](const ServerConfig& c) { return double(c.maxObjectsPerRoom); }},
    {{"--peer-timeout", 0.1, 600, "seconds", ""}, [](const ServerConfig& c) { return c.peerTimeoutSeconds; }},
    {{"--max-half-open-per-address", 1, kMaxPeersPerHost, "", ""},
     [](const ServerConfig& c) { return double(c.maxHalfOpenPerAddress); }},
    {{"--max-half-open", 1, kMaxPeersPerHost, "", ""}, [](const ServerConfig& c) { return double(c.maxHalfOpen); }},
    {{"--half-open-timeout", 0.1, 60, "seconds", "a real client finishes its handshake in one round trip"},
     [](const ServerConfig& c) { return c.halfOpenTimeoutSeconds; }},
    {{"--stream-batch-ms", 0, 100, "ms", "a longer wait holds back every tick of the room"},
     [](const ServerConfig& c) { return c.streamBatchSeconds * 1000.0; }},
    {{"roomListPeriodSeconds", 0, 60, "seconds", ""}, [](const ServerConfig& c) { return c.roomListPeriodSeconds; }},
    {{"turnPauseSeconds", 0, 0.1, "seconds", ""}, [](const ServerConfig& c) { return c.turnPauseSeconds; }},
};

// Both ends are allowed: 255 passes for --max-players and 256 does not.
bool InRange(const ServerSettingRange& range, double value) {
  return std::isfinite(value) && value >= range.min && value <= range.max;
}

}  // namespace

// Goes on after a bad setting, so one call reports all of them.
std::vector<ServerConfigError> Validate(const ServerConfig& config) {
  std::vector<ServerConfigError> errors;
  for (const Setting& setting : kSettings) {
    const double value = setting.read(config);
    if (InRange(setting.range, value)) continue;
    errors.push_back({std::string(setting.range.option), DescribeOutOfRange(setting.range, fmt::format("{}", value))});
  }
  return errors;
}

// The name must match exactly, dashes included. The returned pointer leads into the constant
// table, so the caller must not free it and may keep it.
const ServerSettingRange* FindServerSettingRange(std::string_view option) {
  for (const Setting& setting : kSettings) {
    if (setting.range.option == option) return &setting.range;
  }
  return nullptr;
}

// A maxPlayersPerRoom of 300 gives "--max-players 300 is out of range: allowed 1 to 255 (the most
// seats a room can have)". Unit and reason are left out when empty, so no stray space or brackets
// appear.
std::string DescribeOutOfRange(const ServerSettingRange& range, std::string_view value) {
  std::string text = fmt::format("{} {} is out of range: allowed {} to {}", range.option, value, range.min, range.max);
  if (!range.unit.empty()) text += fmt::format(" {}", range.unit);
  if (!range.reason.empty()) text += fmt::format(" ({})", range.reason);
  return text;
}

}  // namespace net
