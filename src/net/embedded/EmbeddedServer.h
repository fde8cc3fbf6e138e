#pragma once
// The room server the game starts for itself when no server address is set: the same server core as the
// standalone one, inside the process, on an in-process transport (no socket, no thread). The application
// services it once a frame, in OnServerTurn, just before the room client's dispatch; it reads time from
// the clock it is given, so in fast runs it follows the engine's virtual clock and a run with the same seed
// and input goes the same way every time. Its link to the game's client can be given a latency, jitter and
// loss (see LinkConditions) to play as if over a real network.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "net/server/RoomServer.h"
#include "net/transport/MemoryNetwork.h"
#include "platform/RoomService.h"

namespace net {

class EmbeddedServer final : public engine::EngineSystem {
 public:
  // The in-process port the server listens on; clients connect to (MemoryNetwork::kHost, kPort).
  static constexpr std::uint16_t kPort = 27500;

  // `seed` drives the link's jitter and loss (nothing else draws from it).
  explicit EmbeddedServer(engine::Clock& clock, LinkConditions conditions = {}, std::uint64_t seed = 1,
                          ServerConfig config = DefaultConfig());
  ~EmbeddedServer() override;
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // Takes the server's side of the link; false (logged) when that fails.
  bool Start();
  // A transport for one client of this server: give it to RoomClient, which services it. It may outlive
  // the server (its connection then ends).
  std::unique_ptr<Transport> CreateClientTransport();
  // One server turn: handles what has arrived from its clients by now and relays what is due. Frame thread.
  void Service();
  const LinkConditions& Conditions() const { return network_.Conditions(); }
  const RoomServer& Server() const { return *server_; }
  static ServerConfig DefaultConfig();

  // EngineSystem
  void OnServerTurn() override { Service(); }

 private:
  MemoryNetwork network_;
  std::unique_ptr<Transport> endpoint_;
  std::unique_ptr<RoomServer> server_;
  bool started_ = false;
};

struct ServerAddress {
  std::string host;
  std::uint16_t port = 0;
};

// "HOST:PORT" (a host name, an IPv4 address) to an address; nullopt when it is not of that form.
std::optional<ServerAddress> ParseServerAddress(std::string_view text);

// Where the game connects: the address in `serverSetting` ("HOST:PORT", from --server or the setting), or,
// when it is empty, an embedded server started here (with `conditions` on its link and `seed` for them)
// and kept in `embedded`; its client then needs embedded->CreateClientTransport(). Fills host and port of
// `settings`; false (logged) when the setting is malformed or the embedded server cannot start.
bool ResolveRoomServer(std::string_view serverSetting, engine::Clock& clock, std::unique_ptr<EmbeddedServer>& embedded,
                       ConnectSettings& settings, LinkConditions conditions = {}, std::uint64_t seed = 1);

}  // namespace net
