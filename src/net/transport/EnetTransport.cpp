/*
 * Carries peers' messages over one ENet host, either opened for outgoing connections or bound to a
 * port by Listen. Each announced or requested connection has an id, kept both in links_ and in the
 * ENet peer's data field, which lets calls go from id to peer and events from peer to handler.
 * Service drives it all: it reads the socket, sends what is queued and calls the handlers on the
 * calling thread. On a listening host it also ages half-open connections, and a hook inside ENet's
 * read screens connection requests before ENet gives them a slot.
 */
#include "net/transport/EnetTransport.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>

#include <enet/enet.h>
#include <fmt/format.h>

#include "engine/log/Log.h"

namespace net {
namespace {

constexpr std::string_view kLog = "Transport";
// Send uses the Channel value as ENet's channel number, and Service reads number 0 back as
// Reliable and the other as Unreliable.
constexpr std::size_t kChannels = 2;

// ENet keeps no global state on our platforms beyond this call; one call per process is enough.
void InitialiseEnet() {
  // Transports may be created on several threads; the others wait here until the first call has
  // finished.
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

// The data field holds the id itself, not a pointer to anything. A null field reads as id 0, which
// marks a peer that has not been adopted.
PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

// With no flag ENet sends the packet unreliably but in sequence: it may be lost, and one that
// arrives after a newer one is dropped.
enet_uint32 Flags(Channel channel) { return channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0; }

// The transport whose host is being serviced on this thread: ENet's datagram hook carries no user data.
thread_local EnetTransport* servicing = nullptr;

// A sweep visits every peer slot, so it runs on this period and not on every turn.
constexpr enet_uint32 kSweepPeriodMs = 100;
// Milliseconds from `then` to `now` on ENet's clock, which wraps.
enet_uint32 Elapsed(enet_uint32 now, enet_uint32 then) { return now - then; }
// How long no request may be refused and no half-open connection evicted before the burst counts
// as over.
constexpr enet_uint32 kQuietBurstMs = 5000;

// Gives the numeric address without a name lookup; "?" remains if ENet cannot write it.
std::string AddressText(const ENetAddress& address) {
  char text[64] = "?";
  enet_address_get_host_ip(&address, text, sizeof text);
  return text;
}

}  // namespace

// ENet's hook for each datagram it reads, before it handles the datagram.
struct EnetDatagramScreen {
  // Returning 1 tells ENet that the datagram is dealt with, so it is dropped; 0 lets ENet handle
  // it as usual. The host is compared because the hook must only use the transport that owns the
  // host being read.
  static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
    EnetTransport* self = servicing;
    if (self == nullptr || self->host_ != host) return 0;
    return self->ScreenConnectionRequest() ? 1 : 0;
  }
};

// With no address to bind, this host is for outgoing connections and gets neither the hook nor the
// stamps. If it cannot be opened, host_ stays null: Connect then returns 0 and Service does
// nothing.
EnetTransport::EnetTransport(std::size_t maxPeers, const EnetLimits& limits) : limits_(limits) {
  InitialiseEnet();
  host_ = enet_host_create(nullptr, std::max<std::size_t>(1, maxPeers), kChannels, 0, 0);
  if (host_ == nullptr) engine::Log::Error(kLog, "cannot open a UDP socket");
  else ApplyLimits();
}

// Must follow enet_host_create, which fills in ENet's defaults. The packet limit holds for sending
// too, so Send returns false for anything larger. The waiting limit is never set below one full
// packet.
void EnetTransport::ApplyLimits() {
  host_->maximumPacketSize = std::max<std::size_t>(1, limits_.maxPacketBytes);
  host_->maximumWaitingData = std::max<std::size_t>(limits_.maxPacketBytes, limits_.maxWaitingBytes);
}

std::unique_ptr<EnetTransport> EnetTransport::Listen(const std::string& host, std::uint16_t port, std::size_t maxPeers,
                                                     const EnetLimits& limits) {
  InitialiseEnet();
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    engine::Log::Error(kLog, "cannot resolve the listen address {}", host);
    return nullptr;
  }
  address.port = port;
  std::unique_ptr<EnetTransport> transport(new EnetTransport(limits));
  // enet_host_create fails above this maximum, so a request for 5000 slots is cut to 4095.
  const std::size_t slots = std::clamp<std::size_t>(maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
  transport->host_ = enet_host_create(&address, slots, kChannels, 0, 0);
  if (transport->host_ == nullptr) {
    engine::Log::Error(kLog, "cannot listen on {}:{}", host, port);
    return nullptr;
  }
  // Room ticks leave in bursts; the default socket buffers overflow at a few hundred rooms (the kernel caps
  // these at its own maximum).
  enet_socket_set_option(transport->host_->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
  enet_socket_set_option(transport->host_->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
  ENetAddress bound{};
  // Asks the socket for its real port, since with port 0 the system has chosen one.
  enet_socket_get_address(transport->host_->socket, &bound);
  transport->port_ = bound.port;
  transport->listening_ = true;
  transport->ApplyLimits();
  // One stamp per ENet slot, under the same index as host_->peers. The hook and the sweep index it
  // unchecked, so it must have its full size before the host is serviced.
  transport->stamps_.resize(transport->host_->peerCount);
  transport->host_->intercept = &EnetDatagramScreen::Intercept;
  return transport;
}

// Tells each linked peer of the disconnect without calling the handlers, which may already be
// gone.
EnetTransport::~EnetTransport() {
  if (host_ == nullptr) return;
  for (auto& [id, link] : links_) {
    link.peer->data = nullptr;
    enet_peer_disconnect_now(link.peer, 0);
  }
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

// Use the pointer at once: Disconnect and Service erase links.
EnetTransport::Link* EnetTransport::Find(PeerId id) {
  auto found = links_.find(id);
  return found == links_.end() ? nullptr : &found->second;
}

// Ids come from a counter, not from the slot, so an old id does not reach a later connection that
// reuses the same ENet peer.
PeerId EnetTransport::Adopt(ENetPeer* peer, TransportHandler* handler) {
  const PeerId id = nextId_++;
  peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
  links_.emplace(id, Link{peer, handler});
  return id;
}

// Returns the id while the handshake is still to come; Service later reports OnPeerConnected, or
// OnPeerDisconnected if it fails. 0 means that there is no host, the name does not resolve or no
// slot is free.
PeerId EnetTransport::Connect(const std::string& host, std::uint16_t port, TransportHandler& handler) {
  if (host_ == nullptr) return 0;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) return 0;
  address.port = port;
  ENetPeer* peer = enet_host_connect(host_, &address, kChannels, 0);
  if (peer == nullptr) return 0;
  return Adopt(peer, &handler);
}

// With a null handler the link stays, but its events are dropped by Service.
void EnetTransport::SetHandler(PeerId peer, TransportHandler* handler) {
  if (Link* link = Find(peer)) link->handler = handler;
}

bool EnetTransport::Send(PeerId peer, Channel channel, std::string_view bytes) {
  Link* link = Find(peer);
  if (link == nullptr) return false;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), Flags(channel));
  if (packet == nullptr) return false;
  // Success means queued, not delivered. From then on ENet owns the packet; after a failure it is
  // still ours and must be destroyed.
  if (enet_peer_send(link->peer, static_cast<enet_uint8>(channel), packet) == 0) return true;
  enet_packet_destroy(packet);
  return false;
}

// One packet for every recipient: ENet counts its references, so it is copied once.
std::size_t EnetTransport::SendToMany(const PeerId* peers, std::size_t count, Channel channel,
                                      std::string_view bytes) {
  if (count == 0) return 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), Flags(channel));
  if (packet == nullptr) return 0;
  std::size_t sent = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Link* link = Find(peers[i]);
    if (link != nullptr && enet_peer_send(link->peer, static_cast<enet_uint8>(channel), packet) == 0) ++sent;
  }
  // Each accepted send adds a reference, and ENet frees the packet with the last one. If no peer
  // took it, nobody else will free it. With three recipients of which one is unknown, the result
  // is 2 and ENet keeps the packet.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
  return sent;
}

// For a connected peer the first two modes keep the link until ENet's disconnect event reaches
// Service. Graceful discards what is still queued, AfterQueued sends it first.
void EnetTransport::Disconnect(PeerId peer, DisconnectMode mode) {
  Link* link = Find(peer);
  if (link == nullptr) return;
  switch (mode) {
    case DisconnectMode::Graceful: enet_peer_disconnect(link->peer, 0); break;
    case DisconnectMode::AfterQueued: enet_peer_disconnect_later(link->peer, 0); break;
    case DisconnectMode::Immediately:
      // ENet raises no event for this mode, so the link goes here and the handler is not called.
      // The data field is cleared because ENet leaves it when the slot is reused, and a newcomer
      // would carry the old id.
      link->peer->data = nullptr;
      enet_peer_disconnect_now(link->peer, 0);
      links_.erase(peer);
      break;
  }
}

void EnetTransport::SetPeerTimeout(PeerId peer, double seconds) {
  Link* link = Find(peer);
  if (link == nullptr) return;
  const auto timeoutMs = static_cast<enet_uint32>(std::max(100.0, seconds * 1000.0));
  // With minimum and maximum equal, only the time a reliable packet has gone unacknowledged
  // decides, not the number of resends; the 0 keeps ENet's default for that. 10 seconds becomes
  // 10000 ms, and anything under 0.1 becomes 100 ms.
  enet_peer_timeout(link->peer, 0, timeoutMs, timeoutMs);
}

// Returns true when the datagram is to be dropped. Whatever is not a well-formed connection
// request gets false and is left to ENet.
bool EnetTransport::ScreenConnectionRequest() {
  // A connection request is the one command of a datagram addressed to no peer, uncompressed (ENet drops
  // compressed ones itself, as this host has no compressor) and without a checksum (it has none either).
  const std::uint8_t* data = host_->receivedData;
  const std::size_t length = host_->receivedDataLength;
  if (data == nullptr || length < sizeof(enet_uint16)) return false;
  enet_uint16 field = 0;
  std::memcpy(&field, data, sizeof field);
  field = ntohs(field);
  // The field holds two flag bits, two session bits and a 12-bit peer id. 0x8FFF has the sent-time
  // flag and peer id 4095, the value for "no peer yet", and its header is 4 bytes long, not 2.
  const enet_uint16 flags = field & ENET_PROTOCOL_HEADER_FLAG_MASK;
  const enet_uint16 peerId = field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return false;
  const std::size_t headerSize = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
  if (length < headerSize + sizeof(ENetProtocolConnect)) return false;
  ENetProtocolConnect connect;
  std::memcpy(&connect, data + headerSize, sizeof connect);
  if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return false;

  const enet_uint32 now = enet_time_get();
  const Request request{host_->receivedAddress.host, host_->receivedAddress.port, connect.connectID};
  const HalfOpenCensus census = WalkHalfOpen(now, &request);
  // A client resends its request until it is answered. ENet recognises the repeat, so it must not
  // count as a new connection, which could get it refused or push out another.
  if (census.repeated) return false;
  // The limits act differently. Past the per-address one the newcomer is refused: with a limit of
  // 16, the 17th. Past the total, or with no slot free, the oldest half-open connection gives way,
  // so other addresses still get in.
  if (census.fromAddress >= limits_.maxHalfOpenPerAddress) {
    if (NoteBurst(true, now))
      engine::Log::Warning(kLog,
                           "connection requests from {} refused: {} of its connections are half-open (at most {})",
                           AddressText(host_->receivedAddress), census.fromAddress, limits_.maxHalfOpenPerAddress);
    return true;
  }
  if (census.oldest != nullptr && (census.total >= limits_.maxHalfOpen || census.freeSlots == 0)) {
    // The stamp is cleared together with the slot. The reset sends nothing and raises no event; a
    // half-open peer was never adopted, so there is no link to remove.
    stamps_[static_cast<std::size_t>(census.oldest - host_->peers)] = {};
    enet_peer_reset(census.oldest);
    if (NoteBurst(false, now))
      engine::Log::Warning(kLog, "{} connections half-open{}: the oldest are let go to admit new requests",
                           census.total, census.freeSlots == 0 ? " and no slot free" : "");
  }
  return false;
}

// One pass lets go of expired half-open connections, counts the rest and finds the oldest. With a
// request it also counts those from its address and notes whether it is a repeat. A connection's
// age runs from the first walk that saw it.
EnetTransport::HalfOpenCensus EnetTransport::WalkHalfOpen(std::uint32_t nowMs, const Request* request) {
  HalfOpenCensus census;
  const auto limitMs = static_cast<enet_uint32>(std::max(0.0, limits_.halfOpenSeconds) * 1000.0);
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* peer = &host_->peers[i];
    HalfOpenStamp& stamp = stamps_[i];
    if (peer->state == ENET_PEER_STATE_DISCONNECTED) {
      stamp = {};
      ++census.freeSlots;
      continue;
    }
    if (request != nullptr && peer->address.host == request->host && peer->address.port == request->port &&
        peer->connectID == request->connectId)
      census.repeated = true;
    if (peer->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
      stamp = {};
      continue;
    }
    // A different connect id means that the slot was reused since the last walk, so its age starts
    // again.
    if (!stamp.halfOpen || stamp.connectId != peer->connectID) stamp = {peer->connectID, nowMs, true};
    // Unsigned subtraction survives the clock's wrap: from 4294967290 to 10 is 16 ms.
    if (Elapsed(nowMs, stamp.sinceMs) >= limitMs) {
      // Nothing was announced for it, so it goes without an event.
      stamp = {};
      enet_peer_reset(peer);
      ++census.freeSlots;
      continue;
    }
    ++census.total;
    if (request != nullptr && peer->address.host == request->host) ++census.fromAddress;
    if (census.oldest == nullptr ||
        Elapsed(nowMs, stamp.sinceMs) >
            Elapsed(nowMs, stamps_[static_cast<std::size_t>(census.oldest - host_->peers)].sinceMs))
      census.oldest = peer;
  }
  return census;
}

// Counts the request and returns true only for the first of its kind in a burst. 500 refusals and
// 3 evictions make two warnings, and EndQuietBurst adds one summary line.
bool EnetTransport::NoteBurst(bool refused, std::uint32_t nowMs) {
  if (!burst_.active) burst_ = {true, false, false, nowMs, nowMs, 0, 0};
  burst_.lastMs = nowMs;
  bool& logged = refused ? burst_.refusedLogged : burst_.evictedLogged;
  ++(refused ? burst_.refused : burst_.evicted);
  if (logged) return false;
  logged = true;
  return true;
}

void EnetTransport::EndQuietBurst(std::uint32_t nowMs) {
  if (!burst_.active || Elapsed(nowMs, burst_.lastMs) < kQuietBurstMs) return;
  // The time given ends at the last counted request, leaving out the quiet wait: a burst from 1000
  // to 9000 ms is logged as 8.0 s.
  engine::Log::Info(kLog, "connection requests are back to normal: {} refused and {} half-open let go in {:.1f} s",
                    burst_.refused, burst_.evicted, Elapsed(burst_.lastMs, burst_.startMs) / 1000.0);
  burst_ = {};
}

int EnetTransport::Service(double waitSeconds, int maxEvents) {
  if (host_ == nullptr) return 0;
  if (listening_) {
    const enet_uint32 now = enet_time_get();
    if (Elapsed(now, lastSweepMs_) >= kSweepPeriodMs) {
      lastSweepMs_ = now;
      // Run for its side effect: without it expired connections would stay until the next request
      // came in.
      WalkHalfOpen(now, nullptr);
      EndQuietBurst(now);
    }
  }
  // ENet's datagram hook finds its transport through this while the host is serviced.
  struct Servicing {
    // Restores the previous value, so a handler that services another transport on this thread
    // does not leave the hook pointing at the wrong one.
    explicit Servicing(EnetTransport* t) : previous(servicing) { servicing = t; }
    ~Servicing() { servicing = previous; }
    EnetTransport* previous;
  } scope(this);
  // ENet waits in whole milliseconds, at most 1000 here: 0.0003 s rounds to no wait, 5 s becomes
  // one.
  const auto waitMs = static_cast<enet_uint32>(std::lround(std::clamp(waitSeconds, 0.0, 1.0) * 1000.0));
  ENetEvent event;
  int result = enet_host_service(host_, &event, waitMs);
  int handled = 0;
  for (; result > 0 && handled < maxEvents; ++handled) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        PeerId id = IdOf(event.peer);
        // Id 0 is an incoming connection, which gets its link now; one made by Connect already has
        // its id.
        if (id == 0 && listening_) {
          // ENet's throttle drops unreliable packets whenever the round trip wobbles; a state stream is
          // small and already replaced 30 times a second, so dropping it only makes copies jerk. Keep it at
          // full rate (the setting also travels to the client's side of the connection).
          enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
          id = Adopt(event.peer, listener_);
        }
        if (Link* link = Find(id); link != nullptr && link->handler != nullptr) link->handler->OnPeerConnected(id);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = IdOf(event.peer);
        // Cleared so that the slot's next connection reads as id 0 and is adopted.
        event.peer->data = nullptr;
        auto found = links_.find(id);
        if (found == links_.end()) break;
        TransportHandler* handler = found->second.handler;
        // Erased before the handler runs, so calls it makes with this id find nothing. The handler
        // was copied out first for that reason.
        links_.erase(found);
        if (handler != nullptr) handler->OnPeerDisconnected(id);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = IdOf(event.peer);
        if (Link* link = Find(id); link != nullptr && link->handler != nullptr) {
          // The view points into the packet, which is destroyed right after the call; a handler
          // must copy what it wants to keep.
          const std::string_view bytes(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
          link->handler->OnPeerReceived(id, event.channelID == 0 ? Channel::Reliable : Channel::Unreliable, bytes);
        }
        enet_packet_destroy(event.packet);
        break;
      }
      default: break;
    }
    // Hand out what is already queued before reading the socket again: each read also walks every peer to
    // send, which at a thousand peers costs more than the packets themselves.
    result = enet_host_check_events(host_, &event);
    if (result == 0) result = enet_host_service(host_, &event, 0);
  }
  return handled;
}

// Sends what is queued now, without reading the socket or waiting for the next Service.
void EnetTransport::Flush() {
  if (host_ != nullptr) enet_host_flush(host_);
}

std::uint64_t EnetTransport::BytesSent() const { return host_ ? host_->totalSentData : 0; }
std::uint64_t EnetTransport::BytesReceived() const { return host_ ? host_->totalReceivedData : 0; }

}  // namespace net
