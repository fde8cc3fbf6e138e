#pragma once
// The room service over UDP: one ENet host with two channels (0 reliable and ordered, 1 unreliable and
// sequenced). A server listens on an address; a client host only connects out, and may carry many clients
// (the load generator puts hundreds on one host so a thousand-client run stays within the open-file limit).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "net/transport/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace net {

class EnetTransport : public Transport {
 public:
  // A host that only connects out, with room for `maxPeers` connections; check Valid().
  explicit EnetTransport(std::size_t maxPeers);
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  // A host listening on `host`:`port` (port 0 lets the system pick) for up to `maxPeers` peers (ENet's
  // own cap, 4095, holds above that); nullptr, logged, when the address does not resolve or cannot be
  // bound.
  static std::unique_ptr<EnetTransport> Listen(const std::string& host, std::uint16_t port, std::size_t maxPeers);

  bool Valid() const { return host_ != nullptr; }
  // The bound port of a listening host.
  std::uint16_t Port() const { return port_; }

  PeerId Connect(const std::string& host, std::uint16_t port, TransportHandler& handler) override;
  void SetListener(TransportHandler* handler) override { listener_ = handler; }
  void SetHandler(PeerId peer, TransportHandler* handler) override;
  bool Send(PeerId peer, Channel channel, std::string_view bytes) override;
  std::size_t SendToMany(const PeerId* peers, std::size_t count, Channel channel, std::string_view bytes) override;
  void Disconnect(PeerId peer, DisconnectMode mode) override;
  void SetPeerTimeout(PeerId peer, double seconds) override;
  int Service(double waitSeconds = 0, int maxEvents = 16384) override;
  void Flush() override;
  std::uint64_t BytesSent() const override;
  std::uint64_t BytesReceived() const override;

 private:
  struct Link {
    ENetPeer* peer = nullptr;
    TransportHandler* handler = nullptr;
  };
  EnetTransport() = default;
  Link* Find(PeerId id);
  PeerId Adopt(ENetPeer* peer, TransportHandler* handler);

  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  bool listening_ = false;
  TransportHandler* listener_ = nullptr;
  PeerId nextId_ = 1;
  std::unordered_map<PeerId, Link> links_;
};

}  // namespace net
