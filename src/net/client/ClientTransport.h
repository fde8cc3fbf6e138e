#pragma once
// The ENet host under one or more room clients. A game has one client on its own transport; the load
// generator puts hundreds of clients on each transport so a thousand-client run stays within the
// open-file limit. Frame thread only, like the clients on it.
#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace net {

class RoomClient;

class ClientTransport {
 public:
  explicit ClientTransport(std::size_t maxPeers = 1);
  ~ClientTransport();
  ClientTransport(const ClientTransport&) = delete;
  ClientTransport& operator=(const ClientTransport&) = delete;

  bool Valid() const { return host_ != nullptr; }
  // Starts a connection for `client`; nullptr when the address does not resolve or no slot is free.
  ENetPeer* Connect(const std::string& host, std::uint16_t port, RoomClient* client);
  // Hands every pending transport event to its client (bounded, so a flood cannot stall a frame).
  void Service();
  void Flush();
  std::uint64_t BytesReceived() const;
  std::uint64_t BytesSent() const;

 private:
  ENetHost* host_ = nullptr;
};

}  // namespace net
