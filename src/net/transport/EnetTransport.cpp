#include "net/transport/EnetTransport.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <enet/enet.h>

#include "engine/log/Log.h"

namespace net {
namespace {

constexpr std::string_view kLog = "Transport";
constexpr std::size_t kChannels = 2;

// ENet keeps no global state on our platforms beyond this call; one call per process is enough.
void InitialiseEnet() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

enet_uint32 Flags(Channel channel) { return channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0; }

}  // namespace

EnetTransport::EnetTransport(std::size_t maxPeers) {
  InitialiseEnet();
  host_ = enet_host_create(nullptr, std::max<std::size_t>(1, maxPeers), kChannels, 0, 0);
  if (host_ == nullptr) engine::Log::Error(kLog, "cannot open a UDP socket");
}

std::unique_ptr<EnetTransport> EnetTransport::Listen(const std::string& host, std::uint16_t port,
                                                     std::size_t maxPeers) {
  InitialiseEnet();
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    engine::Log::Error(kLog, "cannot resolve the listen address {}", host);
    return nullptr;
  }
  address.port = port;
  std::unique_ptr<EnetTransport> transport(new EnetTransport());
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
  enet_socket_get_address(transport->host_->socket, &bound);
  transport->port_ = bound.port;
  transport->listening_ = true;
  return transport;
}

EnetTransport::~EnetTransport() {
  if (host_ == nullptr) return;
  for (auto& [id, link] : links_) {
    link.peer->data = nullptr;
    enet_peer_disconnect_now(link.peer, 0);
  }
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

EnetTransport::Link* EnetTransport::Find(PeerId id) {
  auto found = links_.find(id);
  return found == links_.end() ? nullptr : &found->second;
}

PeerId EnetTransport::Adopt(ENetPeer* peer, TransportHandler* handler) {
  const PeerId id = nextId_++;
  peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
  links_.emplace(id, Link{peer, handler});
  return id;
}

PeerId EnetTransport::Connect(const std::string& host, std::uint16_t port, TransportHandler& handler) {
  if (host_ == nullptr) return 0;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) return 0;
  address.port = port;
  ENetPeer* peer = enet_host_connect(host_, &address, kChannels, 0);
  if (peer == nullptr) return 0;
  return Adopt(peer, &handler);
}

void EnetTransport::SetHandler(PeerId peer, TransportHandler* handler) {
  if (Link* link = Find(peer)) link->handler = handler;
}

bool EnetTransport::Send(PeerId peer, Channel channel, std::string_view bytes) {
  Link* link = Find(peer);
  if (link == nullptr) return false;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), Flags(channel));
  if (packet == nullptr) return false;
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
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
  return sent;
}

void EnetTransport::Disconnect(PeerId peer, DisconnectMode mode) {
  Link* link = Find(peer);
  if (link == nullptr) return;
  switch (mode) {
    case DisconnectMode::Graceful: enet_peer_disconnect(link->peer, 0); break;
    case DisconnectMode::AfterQueued: enet_peer_disconnect_later(link->peer, 0); break;
    case DisconnectMode::Immediately:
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
  enet_peer_timeout(link->peer, 0, timeoutMs, timeoutMs);
}

int EnetTransport::Service(double waitSeconds, int maxEvents) {
  if (host_ == nullptr) return 0;
  const auto waitMs = static_cast<enet_uint32>(std::lround(std::clamp(waitSeconds, 0.0, 1.0) * 1000.0));
  ENetEvent event;
  int result = enet_host_service(host_, &event, waitMs);
  int handled = 0;
  for (; result > 0 && handled < maxEvents; ++handled) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        PeerId id = IdOf(event.peer);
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
        event.peer->data = nullptr;
        auto found = links_.find(id);
        if (found == links_.end()) break;
        TransportHandler* handler = found->second.handler;
        links_.erase(found);
        if (handler != nullptr) handler->OnPeerDisconnected(id);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = IdOf(event.peer);
        if (Link* link = Find(id); link != nullptr && link->handler != nullptr) {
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

void EnetTransport::Flush() {
  if (host_ != nullptr) enet_host_flush(host_);
}

std::uint64_t EnetTransport::BytesSent() const { return host_ ? host_->totalSentData : 0; }
std::uint64_t EnetTransport::BytesReceived() const { return host_ ? host_->totalReceivedData : 0; }

}  // namespace net
