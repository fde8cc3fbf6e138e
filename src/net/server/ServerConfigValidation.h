#pragma once
// The allowed values of every numeric room-server setting, kept in one place: the standalone server refuses a
// command line outside them before it starts anything, and the embedded server and tests check their own
// configurations against the same ranges.
#include <string>
#include <string_view>
#include <vector>

#include "net/server/ServerConfig.h"

namespace net {

// ENet numbers the peers of one host in 12 bits, so one host, and so one server process, serves at most this
// many clients. Beyond it a machine runs one server process per core.
inline constexpr int kMaxPeersPerHost = 4095;

// The inclusive range of one numeric setting, in the unit its command-line option takes (`--stream-batch-ms`
// in milliseconds while ServerConfig holds seconds).
struct ServerSettingRange {
  std::string_view option;  // "--max-peers"; the ServerConfig field's name for a setting with no option
  double min = 0;
  double max = 0;
  std::string_view unit;    // said after the range ("seconds"); empty for counts
  std::string_view reason;  // why the range ends where it does, when that is not plain sense; may be empty
};

struct ServerConfigError {
  std::string option;   // as in ServerSettingRange::option
  std::string message;  // one sentence naming the setting, its value and the allowed range
};

// Every setting of `config` outside its range, in the order ServerConfig declares them; empty when the
// configuration can be served. NaN and the infinities are outside every range.
std::vector<ServerConfigError> Validate(const ServerConfig& config);

// The range of the setting named `option` ("--max-players"), or nullptr when there is no such numeric setting.
const ServerSettingRange* FindServerSettingRange(std::string_view option);

// "--max-players 100000 is out of range: allowed 1 to 255 (...)", with `value` written as given.
std::string DescribeOutOfRange(const ServerSettingRange& range, std::string_view value);

}  // namespace net
