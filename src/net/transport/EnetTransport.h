#pragma once
// The room service over UDP: one ENet host with two channels (0 reliable and ordered, 1 unreliable and
// sequenced). A server listens on an address; a client host only connects out, and may carry many clients
// (the load generator puts hundreds on one host so a thousand-client run stays within the open-file limit).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/transport/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace net {

// What a host lets the other side do before anything reaches a handler.
struct EnetLimits {
  // A packet larger than this is dropped as its first fragment arrives, before ENet sets memory aside to
  // reassemble it; sends larger than this are refused too. Set it to what the decoder takes at all.
  std::size_t maxPacketBytes = 64 * 1024;
  // Received but not yet handed out, per peer, packets still being reassembled included. Past it ENet takes
  // no more from that peer until it is serviced (reliable packets come again, unreliable ones are lost).
  std::size_t maxWaitingBytes = 1024 * 1024;
  // Listening hosts only. A half-open connection is one whose connection request was answered and whose
  // handshake has not finished; each holds a peer slot. A request from an address that already has this
  // many half-open is dropped (its client asks again half a second later)...
  std::size_t maxHalfOpenPerAddress = 16;
  // ...and when this many are half-open in all, or no slot is free, the oldest half-open one is let go to
  // make room, so a flood from many addresses cannot keep newcomers out either.
  std::size_t maxHalfOpen = 256;
  // A half-open connection is let go after this long; a real client finishes in one round trip.
  double halfOpenSeconds = 3.0;
};

class EnetTransport : public Transport {
 public:
  // A host that only connects out, with room for `maxPeers` connections; check Valid().
  explicit EnetTransport(std::size_t maxPeers, const EnetLimits& limits = {});
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  // A host listening on `host`:`port` (port 0 lets the system pick) for up to `maxPeers` peers (ENet's
  // own cap, 4095, holds above that); nullptr, logged, when the address does not resolve or cannot be
  // bound. A burst of refused or evicted connection requests is logged once, as it starts and as it ends
  // (five quiet seconds later), never per request.
  static std::unique_ptr<EnetTransport> Listen(const std::string& host, std::uint16_t port, std::size_t maxPeers,
                                               const EnetLimits& limits = {});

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
  // What the half-open watch knows of one peer slot: the connection it saw there and since when.
  struct HalfOpenStamp {
    std::uint32_t connectId = 0;
    std::uint32_t sinceMs = 0;
    bool halfOpen = false;
  };
  // Half-open connections as counted by one walk over the slots.
  struct HalfOpenCensus {
    std::size_t fromAddress = 0;
    std::size_t total = 0;
    std::size_t freeSlots = 0;
    ENetPeer* oldest = nullptr;
    bool repeated = false;  // the request is a repeat of one already half-open
  };
  // Refusals and evictions since the burst began; a burst ends after five quiet seconds.
  struct RequestBurst {
    bool active = false;
    bool refusedLogged = false;
    bool evictedLogged = false;
    std::uint32_t startMs = 0;
    std::uint32_t lastMs = 0;
    std::uint64_t refused = 0;
    std::uint64_t evicted = 0;
  };

  explicit EnetTransport(const EnetLimits& limits) : limits_(limits) {}
  void ApplyLimits();
  Link* Find(PeerId id);
  PeerId Adopt(ENetPeer* peer, TransportHandler* handler);
  friend struct EnetDatagramScreen;  // ENet's hook for each datagram read
  // Whether to drop the datagram ENet has just read: a connection request past the half-open limits.
  bool ScreenConnectionRequest();
  // A connection request being screened: where it comes from (as ENet keeps addresses) and its id.
  struct Request {
    std::uint32_t host = 0;
    std::uint16_t port = 0;
    std::uint32_t connectId = 0;
  };
  // Lets half-open connections past their time go and counts the rest, against `request` when given.
  HalfOpenCensus WalkHalfOpen(std::uint32_t nowMs, const Request* request);
  // Counts a refused (or evicted) request; true for the first of its kind in a burst, which is logged.
  bool NoteBurst(bool refused, std::uint32_t nowMs);
  void EndQuietBurst(std::uint32_t nowMs);

  EnetLimits limits_;
  std::vector<HalfOpenStamp> stamps_;  // by slot, listening hosts only
  RequestBurst burst_;
  std::uint32_t lastSweepMs_ = 0;

  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  bool listening_ = false;
  TransportHandler* listener_ = nullptr;
  PeerId nextId_ = 1;
  std::unordered_map<PeerId, Link> links_;
};

}  // namespace net
