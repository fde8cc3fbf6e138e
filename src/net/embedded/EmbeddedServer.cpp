/*
 * Runs a room server inside the game process over an in-memory network, and decides whether a
 * client uses it or a remote address. ResolveRoomServer writes the chosen host and port into the
 * settings; an empty server setting selects the embedded server, creating and starting it when
 * none exists. The server and its clients use endpoints of the same network, and the server does
 * its work only when Service is called after a successful Start.
 */
#include "net/embedded/EmbeddedServer.h"

#include <charconv>

#include "engine/log/Log.h"

namespace net {

ServerConfig EmbeddedServer::DefaultConfig() {
  ServerConfig config;
  config.host = std::string(MemoryNetwork::kHost);
  config.port = kPort;
  config.region = "local";
  config.maxPeers = 64;
  config.maxRooms = 16;
  // Serviced once a frame: streams are relayed in the turn they arrive, and a turn never sleeps.
  config.streamBatchSeconds = 0;
  config.turnPauseSeconds = 0;
  return config;
}

EmbeddedServer::EmbeddedServer(engine::Clock& clock, LinkConditions conditions, std::uint64_t seed,
                               ServerConfig config)
    : network_(clock, conditions, seed), endpoint_(network_.CreateEndpoint(kPort)) {
  server_ = std::make_unique<RoomServer>(std::move(config), clock, *endpoint_);
}

// The server was built on the endpoint, so it is destroyed explicitly before the endpoint and
// network go.
EmbeddedServer::~EmbeddedServer() { server_.reset(); }

bool EmbeddedServer::Start() {
  if (started_) return true;
  started_ = server_->Start();
  if (started_ && network_.Conditions().Any())
    engine::Log::Info("RoomService", "the embedded server's link simulates {}", Describe(network_.Conditions()));
  return started_;
}

std::unique_ptr<Transport> EmbeddedServer::CreateClientTransport() { return network_.CreateEndpoint(); }

void EmbeddedServer::Service() {
  if (started_) server_->Service(0);
}

std::optional<ServerAddress> ParseServerAddress(std::string_view text) {
  // Splitting at the last colon lets the host contain colons: "::1:7000" gives host "::1" and port
  // 7000.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
  const std::string_view portText = text.substr(colon + 1);
  unsigned port = 0;
  auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // The end check rejects trailing text such as "70x", which from_chars would otherwise accept as
  // 70.
  if (error != std::errc{} || end != portText.data() + portText.size() || port == 0 || port > 65535)
    return std::nullopt;
  return ServerAddress{std::string(text.substr(0, colon)), static_cast<std::uint16_t>(port)};
}

bool ResolveRoomServer(std::string_view serverSetting, engine::Clock& clock, std::unique_ptr<EmbeddedServer>& embedded,
                       ConnectSettings& settings, LinkConditions conditions, std::uint64_t seed) {
  if (!serverSetting.empty()) {
    const auto address = ParseServerAddress(serverSetting);
    if (!address) {
      engine::Log::Error("RoomService", "the server address \"{}\" is not HOST:PORT", serverSetting);
      return false;
    }
    settings.host = address->host;
    settings.port = address->port;
    if (conditions.Any())
      engine::Log::Warning("RoomService", "the simulated link ({}) applies to the embedded server only",
                           Describe(conditions));
    engine::Log::Info("RoomService", "using the room server at {}:{}", settings.host, settings.port);
    return true;
  }
  // An existing server is reused as it is, so conditions and seed matter only on the call that
  // creates it.
  if (!embedded) {
    embedded = std::make_unique<EmbeddedServer>(clock, conditions, seed);
    if (!embedded->Start()) {
      // Dropping the failed server lets a later call try again.
      embedded.reset();
      return false;
    }
  }
  settings.host = std::string(MemoryNetwork::kHost);
  settings.port = EmbeddedServer::kPort;
  engine::Log::Info("RoomService", "using the embedded room server, in process");
  return true;
}

}  // namespace net
