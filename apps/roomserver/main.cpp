// burrowbrawl-server: the standalone room server, for friends meeting on one machine or a LAN.
#include <atomic>
#include <cassert>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "net/server/RoomServer.h"
#include "net/server/ServerConfigValidation.h"

namespace {

// File scope is what lets the handler reach this flag, since a signal handler is passed nothing
// but the signal number. An atomic cannot be copied, so server.Run sees this very object and a
// store made while it runs is visible to it.
std::atomic<bool> stopRequested{false};

// A signal can interrupt the program between any two instructions, even inside an allocation or a
// log call, so the handler does no more than store to the atomic. Logging the stop is left to
// main, after Run has returned.
void OnSignal(int) { stopRequested.store(true); }

// The text is printed through data(), which needs a terminating zero: a view of a whole string
// literal has one behind it, a view of part of a string would not. The defaults quoted here are
// plain text, so a changed default in the configuration has to be changed here too.
constexpr std::string_view kUsage =
    "usage: burrowbrawl-server [options]\n"
    "  --port N                   UDP port to listen on (default 27500; 0 picks a free one)\n"
    "  --host ADDRESS             address to listen on (default 0.0.0.0)\n"
    "  --region NAME              region name the clients show (default local)\n"
    "  --max-rooms N              most rooms at once (default 1000)\n"
    "  --max-rooms-per-peer N     rooms one client may have made that still exist, empty ones included;\n"
    "                             past it its oldest empty room is freed (default 4)\n"
    "  --max-empty-room-ttl SECONDS  longest an empty room is kept, whatever its creator asked (default 60)\n"
    "  --max-peers N              most connected clients (default 4095; one ENet host has 4095 slots and\n"
    "                             keeps 16 to tell newcomers the server is full, so it serves at most 4079)\n"
    "  --max-players N            most seats in one room (default 16)\n"
    "  --max-messages-per-second N  per client, before it is disconnected (default 400)\n"
    "  --max-buffered-calls N     buffered remote calls kept per room (default 60000)\n"
    "  --max-room-properties-bytes N    all of one room's properties, encoded (default 16384)\n"
    "  --max-player-properties-bytes N  all of one player's properties, encoded (default 2048)\n"
    "  --peer-timeout SECONDS     silence after which a client counts as gone (default 10)\n"
    "  --max-half-open-per-address N  connection requests from one address still in their handshake;\n"
    "                             further ones are dropped until one finishes (default 16)\n"
    "  --max-half-open N          handshakes in progress in all; past it the oldest is let go (default 256)\n"
    "  --half-open-timeout SECONDS  longest a handshake may take (default 3)\n"
    "  --stream-batch-ms MS       how long a room's state streams are gathered before relaying (default 0.5)\n"
    "  --help                     this text\n";

// Reads a whole number for `option` into `out`. Returns what is wrong: not a whole number, or outside the
// option's range (checked before narrowing, so a huge value cannot wrap into a plausible one).
template <typename T>
std::optional<std::string> ParseWholeNumber(std::string_view option, std::string_view text, T& out) {
  // The option's spelling, dashes included, is the key, so a new whole-number option needs an
  // entry under that same spelling.
  const net::ServerSettingRange* range = net::FindServerSettingRange(option);
  assert(range && "every numeric option has its range in ServerConfigValidation.cpp");
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // On overflow from_chars still moves past all the digits, so 99999999999999999999 gets through
  // here and is answered with the range message below. "12x" stops at the x, and "+5" and an empty
  // text match nothing, so those are refused here.
  if (end != text.data() + text.size() || (error != std::errc{} && error != std::errc::result_out_of_range))
    return "bad value \"" + std::string(text) + "\" for " + std::string(option) + ": expected a whole number";
  // The overflow test has to stand beside the range test: from_chars leaves value at 0 on
  // overflow, and 0 may be within the range. Comparing as long long matters too: cut to 16 bits,
  // 70000 would turn into 4464.
  if (error == std::errc::result_out_of_range || value < range->min || value > range->max)
    return net::DescribeOutOfRange(*range, text);
  out = static_cast<T>(value);
  return std::nullopt;
}

// Reads a decimal number; NaN and the infinities are read too and refused by the range check after parsing.
std::optional<std::string> ParseDecimal(std::string_view option, std::string_view text, double& out) {
  // strtod reads up to a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  // Unlike ParseWholeNumber, this writes to `out` before knowing whether the text is good: "5s"
  // leaves 5 there and still returns an error.
  out = std::strtod(copy.c_str(), &end);
  // An empty text has to be tested by itself, because there the end pointer equals both the start
  // and the end of the copy.
  if (copy.empty() || end != copy.c_str() + copy.size())
    return "bad value \"" + copy + "\" for " + std::string(option) + ": expected a number";
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  net::ServerConfig config;
  // The option is in milliseconds and the configuration in seconds. Starting from the configured
  // value keeps the default when the option is absent.
  double streamBatchMs = config.streamBatchSeconds * 1000.0;
  std::vector<std::string> errors;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Help is the one option without a value, so it is tested before a value is demanded. It also
    // wins over bad values already collected, which are printed only after the loop.
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    // This comes before the name is looked at, so a misspelt option in last place is reported as
    // missing its value, not as unknown.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "missing value for %s\n%s", argv[i], kUsage.data());
      return 2;
    }
    // The next argument is taken whatever it looks like: "--host --port" makes "--port" the host.
    const std::string_view value = argv[++i];
    std::optional<std::string> error;
    if (option == "--port") error = ParseWholeNumber(option, value, config.port);
    else if (option == "--host") config.host = value;
    else if (option == "--region") config.region = value;
    else if (option == "--max-rooms") error = ParseWholeNumber(option, value, config.maxRooms);
    else if (option == "--max-rooms-per-peer") error = ParseWholeNumber(option, value, config.maxRoomsPerPeer);
    else if (option == "--max-empty-room-ttl") error = ParseDecimal(option, value, config.maxEmptyRoomTtlSeconds);
    else if (option == "--max-room-properties-bytes")
      error = ParseWholeNumber(option, value, config.maxRoomPropertiesBytes);
    else if (option == "--max-player-properties-bytes")
      error = ParseWholeNumber(option, value, config.maxPlayerPropertiesBytes);
    else if (option == "--max-peers") error = ParseWholeNumber(option, value, config.maxPeers);
    else if (option == "--max-players") error = ParseWholeNumber(option, value, config.maxPlayersPerRoom);
    else if (option == "--max-messages-per-second") error = ParseWholeNumber(option, value, config.maxMessagesPerSecond);
    else if (option == "--max-buffered-calls") error = ParseWholeNumber(option, value, config.maxBufferedCalls);
    else if (option == "--peer-timeout") error = ParseDecimal(option, value, config.peerTimeoutSeconds);
    else if (option == "--max-half-open-per-address")
      error = ParseWholeNumber(option, value, config.maxHalfOpenPerAddress);
    else if (option == "--max-half-open") error = ParseWholeNumber(option, value, config.maxHalfOpen);
    else if (option == "--half-open-timeout") error = ParseDecimal(option, value, config.halfOpenTimeoutSeconds);
    else if (option == "--stream-batch-ms") error = ParseDecimal(option, value, streamBatchMs);
    else {
      // The index already stands on the value here, so the option's name is one back. An unknown
      // name ends the run at once, while a bad value lets the loop go on.
      std::fprintf(stderr, "unknown option %s\n%s", argv[i - 1], kUsage.data());
      return 2;
    }
    if (error) errors.push_back(std::move(*error));
  }
  // This has to come before Validate, which sees the configuration and not the local milliseconds.
  // A value of 2 ms is stored as 0.002.
  config.streamBatchSeconds = streamBatchMs / 1000.0;
  // Nothing starts on settings that make no sense, and every one of them is named, not only the first. A
  // refused whole number left its default in the configuration, so it is not reported twice.
  for (auto& e : net::Validate(config)) errors.push_back(std::move(e.message));
  // Exit code 2 means the settings were refused, 1 below that the server could not start.
  if (!errors.empty()) {
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 2;
  }

  // The handlers go in before Start, so a signal that arrives during start-up is recorded in the
  // flag instead of ending the process by its default action.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  net::RoomServer server(config, engine::SystemClock::Shared());
  if (!server.Start()) return 1;
  // Scripts that start the server on port 0 read the chosen port from this line.
  std::printf("listening on port %u\n", static_cast<unsigned>(server.Port()));
  // Standard output into a pipe is normally buffered in full, so without the flush a waiting
  // script might not see the port while the server runs.
  std::fflush(stdout);
  server.Run(stopRequested);
  engine::Log::Info("RoomServer", "stopped");
  return 0;
}
