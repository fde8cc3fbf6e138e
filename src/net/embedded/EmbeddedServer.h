#pragma once
// The room server the game starts for itself when no server address is set: the same server core, on a
// thread of its own, on 127.0.0.1 with a port the system picks. It reads time from the clock it is given,
// so in fast runs it follows the engine's virtual clock and every timer agrees.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Clock.h"
#include "net/server/RoomServer.h"
#include "platform/RoomService.h"

namespace net {

class EmbeddedServer {
 public:
  explicit EmbeddedServer(engine::Clock& clock, ServerConfig config = DefaultConfig());
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // Binds and starts the thread; false (logged) when no port could be bound.
  bool Start();
  std::uint16_t Port() const { return server_.Port(); }
  static ServerConfig DefaultConfig();

 private:
  RoomServer server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct ServerAddress {
  std::string host;
  std::uint16_t port = 0;
};

// "HOST:PORT" (a host name, an IPv4 address) to an address; nullopt when it is not of that form.
std::optional<ServerAddress> ParseServerAddress(std::string_view text);

// Where the game connects: the address in `serverSetting` ("HOST:PORT", from --server or the setting), or,
// when it is empty, an embedded server started here and kept in `embedded`. Fills host and port of
// `settings`; false (logged) when the setting is malformed or the embedded server cannot start.
bool ResolveRoomServer(std::string_view serverSetting, engine::Clock& clock, std::unique_ptr<EmbeddedServer>& embedded,
                       ConnectSettings& settings);

}  // namespace net
