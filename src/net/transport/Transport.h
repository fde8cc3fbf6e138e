#pragma once
// What the room server and client need from a network: peers that connect and disconnect, two channels,
// sends, a service call that hands out what arrived, and byte counters. ENet over UDP is one
// implementation (EnetTransport); the game's embedded server talks to its own client through another that
// never leaves the process (MemoryNetwork). Every call and every handler runs on the thread that services
// the transport.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace net {

// A connection as one transport names it; never 0, never reused while the transport lives.
using PeerId = std::uint32_t;

// Channel 0 is reliable and ordered: everything that must not be lost keeps its order end to end.
// Channel 1 is unreliable and sequenced: a packet may be lost, and one that arrives after a newer one on
// the same connection is dropped.
enum class Channel : std::uint8_t { Reliable = 0, Unreliable = 1 };

enum class DisconnectMode {
  Graceful,      // the other side is told; both sides get OnPeerDisconnected when it answers
  AfterQueued,   // as Graceful, once what was already sent to that peer has gone out
  Immediately,   // the other side is told; no event here, the peer is gone at once
};

// Receives the events of the peers it was given to. A handler may send, disconnect or connect from inside
// its calls.
class TransportHandler {
 public:
  virtual ~TransportHandler() = default;
  virtual void OnPeerConnected(PeerId peer) = 0;
  virtual void OnPeerDisconnected(PeerId peer) = 0;
  // `bytes` is valid only during the call.
  virtual void OnPeerReceived(PeerId peer, Channel channel, std::string_view bytes) = 0;
};

class Transport {
 public:
  virtual ~Transport() = default;

  // Starts a connection; its events go to `handler`. 0 when the address does not resolve, nothing listens
  // there (in-process) or no slot is free. The handler later gets OnPeerConnected, or OnPeerDisconnected
  // when the other side never answers.
  virtual PeerId Connect(const std::string& host, std::uint16_t port, TransportHandler& handler) = 0;
  // The handler of peers that connect to this transport (a server's); nullptr refuses nothing but drops
  // their events.
  virtual void SetListener(TransportHandler* handler) = 0;
  // Moves a peer's later events to another handler, or drops them (nullptr), e.g. when its owner goes away.
  virtual void SetHandler(PeerId peer, TransportHandler* handler) = 0;
  // Queues one packet; false when the peer is unknown or the packet could not be queued.
  virtual bool Send(PeerId peer, Channel channel, std::string_view bytes) = 0;
  // The same packet to several peers (encoded and copied once where the transport allows); returns how
  // many took it.
  virtual std::size_t SendToMany(const PeerId* peers, std::size_t count, Channel channel, std::string_view bytes) = 0;
  virtual void Disconnect(PeerId peer, DisconnectMode mode) = 0;
  // Silence after which a connection counts as lost (ignored where a link cannot go silent).
  virtual void SetPeerTimeout(PeerId peer, double seconds) = 0;
  // Hands out what has arrived, at most `maxEvents` events; a socket transport may wait up to
  // `waitSeconds` for the first one (the in-process one never waits). Returns the events handed out.
  virtual int Service(double waitSeconds, int maxEvents) = 0;
  // Sends what is queued now rather than at the next service.
  virtual void Flush() = 0;
  // Payload and protocol bytes as the transport counts them.
  virtual std::uint64_t BytesSent() const = 0;
  virtual std::uint64_t BytesReceived() const = 0;
};

}  // namespace net
