// burrowbrawl-server: the standalone room server, for friends meeting on one machine or a LAN.
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "net/server/RoomServer.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) { stopRequested.store(true); }

constexpr std::string_view kUsage =
    "usage: burrowbrawl-server [options]\n"
    "  --port N                   UDP port to listen on (default 27500; 0 picks a free one)\n"
    "  --host ADDRESS             address to listen on (default 0.0.0.0)\n"
    "  --region NAME              region name the clients show (default local)\n"
    "  --max-rooms N              most rooms at once (default 1000)\n"
    "  --max-peers N              most connected clients (default 4096)\n"
    "  --max-players N            most seats in one room (default 16)\n"
    "  --max-messages-per-second N  per client, before it is disconnected (default 400)\n"
    "  --max-buffered-calls N     buffered remote calls kept per room (default 60000)\n"
    "  --peer-timeout SECONDS     silence after which a client counts as gone (default 10)\n"
    "  --stream-batch-ms MS       how long a room's state streams are gathered before relaying (default 0.5)\n"
    "  --help                     this text\n";

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      std::size_t used = 0;
      out = static_cast<T>(std::stod(std::string(text), &used));
      return used == text.size();
    } catch (const std::exception&) {
      return false;
    }
  } else {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  net::ServerConfig config;
  double streamBatchMs = config.streamBatchSeconds * 1000.0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "missing value for %s\n%s", argv[i], kUsage.data());
      return 2;
    }
    const std::string_view value = argv[++i];
    bool ok = true;
    if (option == "--port") ok = ParseNumber(value, config.port);
    else if (option == "--host") config.host = value;
    else if (option == "--region") config.region = value;
    else if (option == "--max-rooms") ok = ParseNumber(value, config.maxRooms) && config.maxRooms > 0;
    else if (option == "--max-peers") ok = ParseNumber(value, config.maxPeers) && config.maxPeers > 0;
    else if (option == "--max-players") ok = ParseNumber(value, config.maxPlayersPerRoom) && config.maxPlayersPerRoom > 0;
    else if (option == "--max-messages-per-second") ok = ParseNumber(value, config.maxMessagesPerSecond);
    else if (option == "--max-buffered-calls") ok = ParseNumber(value, config.maxBufferedCalls);
    else if (option == "--peer-timeout") ok = ParseNumber(value, config.peerTimeoutSeconds);
    else if (option == "--stream-batch-ms") ok = ParseNumber(value, streamBatchMs) && streamBatchMs >= 0;
    else {
      std::fprintf(stderr, "unknown option %s\n%s", argv[i - 1], kUsage.data());
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "bad value \"%s\" for %s\n", argv[i], argv[i - 1]);
      return 2;
    }
  }
  config.streamBatchSeconds = streamBatchMs / 1000.0;

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  net::RoomServer server(config, engine::SystemClock::Shared());
  if (!server.Start()) return 1;
  // Scripts that start the server on port 0 read the chosen port from this line.
  std::printf("listening on port %u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  server.Run(stopRequested);
  engine::Log::Info("RoomServer", "stopped");
  return 0;
}
