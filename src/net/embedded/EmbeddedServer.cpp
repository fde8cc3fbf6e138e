#include "net/embedded/EmbeddedServer.h"

#include <charconv>

#include "engine/log/Log.h"

namespace net {

ServerConfig EmbeddedServer::DefaultConfig() {
  ServerConfig config;
  config.host = "127.0.0.1";
  config.port = 0;
  config.region = "local";
  config.maxPeers = 64;
  config.maxRooms = 16;
  return config;
}

EmbeddedServer::EmbeddedServer(engine::Clock& clock, ServerConfig config) : server_(std::move(config), clock) {}

EmbeddedServer::~EmbeddedServer() {
  stop_.store(true, std::memory_order_release);
  if (thread_.joinable()) thread_.join();
}

bool EmbeddedServer::Start() {
  if (thread_.joinable()) return true;
  if (!server_.Start()) return false;
  thread_ = std::thread([this] { server_.Run(stop_); });
  return true;
}

std::optional<ServerAddress> ParseServerAddress(std::string_view text) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
  const std::string_view portText = text.substr(colon + 1);
  unsigned port = 0;
  auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  if (error != std::errc{} || end != portText.data() + portText.size() || port == 0 || port > 65535)
    return std::nullopt;
  return ServerAddress{std::string(text.substr(0, colon)), static_cast<std::uint16_t>(port)};
}

bool ResolveRoomServer(std::string_view serverSetting, engine::Clock& clock, std::unique_ptr<EmbeddedServer>& embedded,
                       ConnectSettings& settings) {
  if (!serverSetting.empty()) {
    const auto address = ParseServerAddress(serverSetting);
    if (!address) {
      engine::Log::Error("RoomService", "the server address \"{}\" is not HOST:PORT", serverSetting);
      return false;
    }
    settings.host = address->host;
    settings.port = address->port;
    engine::Log::Info("RoomService", "using the room server at {}:{}", settings.host, settings.port);
    return true;
  }
  if (!embedded) {
    embedded = std::make_unique<EmbeddedServer>(clock);
    if (!embedded->Start()) {
      embedded.reset();
      return false;
    }
  }
  settings.host = "127.0.0.1";
  settings.port = embedded->Port();
  engine::Log::Info("RoomService", "using the embedded room server on port {}", settings.port);
  return true;
}

}  // namespace net
