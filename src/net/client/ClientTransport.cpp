/*
 * Owns one ENet host and passes its events to the room clients connected through it. Connect
 * stores the client in the peer's data field and Service reads it back to route each event, so
 * that pointer must stay valid as long as the peer can raise events. Without a socket host_ stays
 * null, and the methods then do nothing or return null or zero.
 */
#include "net/client/ClientTransport.h"

#include <mutex>

#include <enet/enet.h>

#include "engine/log/Log.h"
#include "net/client/RoomClient.h"
#include "net/protocol/Messages.h"

namespace net {
namespace {
constexpr int kMaxEventsPerService = 16384;
}

ClientTransport::ClientTransport(std::size_t maxPeers) {
  static std::once_flag once;
  // ENet is initialised once per process, however many transports are constructed.
  std::call_once(once, [] { enet_initialize(); });
  host_ = enet_host_create(nullptr, maxPeers, kChannelCount, 0, 0);
  if (host_ == nullptr) engine::Log::Error("RoomClient", "cannot open a UDP socket");
}

ClientTransport::~ClientTransport() {
  if (host_ != nullptr) enet_host_destroy(host_);
}

ENetPeer* ClientTransport::Connect(const std::string& host, std::uint16_t port, RoomClient* client) {
  if (host_ == nullptr) return nullptr;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) return nullptr;
  address.port = port;
  ENetPeer* peer = enet_host_connect(host_, &address, kChannelCount, 0);
  if (peer != nullptr) peer->data = client;
  return peer;
}

void ClientTransport::Service() {
  if (host_ == nullptr) return;
  ENetEvent event;
  int result = enet_host_service(host_, &event, 0);
  for (int handled = 0; result > 0 && handled < kMaxEventsPerService; ++handled) {
    auto* client = static_cast<RoomClient*>(event.peer->data);
    if (client != nullptr) client->OnTransportEvent(event);
    // ENet hands a received packet over to the caller, so it is freed here, with or without a
    // client; the client must not keep a pointer into it.
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    result = enet_host_service(host_, &event, 0);
  }
}

void ClientTransport::Flush() {
  if (host_ != nullptr) enet_host_flush(host_);
}

std::uint64_t ClientTransport::BytesReceived() const { return host_ ? host_->totalReceivedData : 0; }
std::uint64_t ClientTransport::BytesSent() const { return host_ ? host_->totalSentData : 0; }

}  // namespace net
