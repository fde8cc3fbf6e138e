#pragma once
// A bare ENet peer that speaks the protocol by hand, to send what a correct client never would.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <enet/enet.h>

#include "net/protocol/Messages.h"

namespace nettest {

class RawPeer {
 public:
  explicit RawPeer(std::uint16_t port) {
    enet_initialize();
    host_ = enet_host_create(nullptr, 1, net::kChannelCount, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, net::kChannelCount, 0);
  }
  ~RawPeer() {
    if (peer_ != nullptr && connected_) enet_peer_disconnect_now(peer_, 0);
    enet_host_destroy(host_);
  }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool WaitConnected() {
    Pump([this] { return connected_; });
    return connected_;
  }
  void SendBytes(const std::string& bytes, std::uint8_t channel = net::kReliableChannel) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                            channel == net::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_peer_send(peer_, channel, packet);
    enet_host_flush(host_);
  }
  template <typename M>
  void Send(const M& message) {
    SendBytes(net::Encode(net::ClientMessage{message}),
              std::is_same_v<M, net::StreamMsg> ? net::kStreamChannel : net::kReliableChannel);
  }
  // Waits for a message of kind M, keeping everything else in `seen` order; nullopt on time-out.
  template <typename M>
  std::optional<M> WaitFor(double seconds = 5.0) {
    std::optional<M> found;
    Pump([&] {
      for (auto& message : received_)
        if (auto* m = std::get_if<M>(&message)) found = *m;
      return found.has_value();
    }, seconds);
    return found;
  }
  // Waits for the first message, since the last Clear, of any of the kinds Ms; nullopt on time-out.
  template <typename... Ms>
  std::optional<net::ServerMessage> WaitForAny(double seconds = 5.0) {
    std::optional<net::ServerMessage> found;
    Pump(
        [&] {
          for (auto& message : received_)
            if ((std::holds_alternative<Ms>(message) || ...)) {
              found = message;
              return true;
            }
          return false;
        },
        seconds);
    return found;
  }
  bool WaitDisconnected(double seconds = 5.0) {
    Pump([this] { return disconnected_; }, seconds);
    return disconnected_;
  }
  // Closes the connection the polite way and waits for the server's answer, so the server has handled it.
  bool Disconnect(double seconds = 5.0) {
    enet_peer_disconnect(peer_, 0);
    Pump([this] { return disconnected_; }, seconds);
    if (disconnected_) connected_ = false;
    return disconnected_;
  }
  // Forgets what has arrived so far, so the next WaitFor sees only what comes after.
  void Clear() { received_.clear(); }
  // Run on every turn of a wait, e.g. to keep other clients serviced meanwhile.
  std::function<void()> idle;

  // Handles what has arrived, waiting up to `waitMs` for the first event.
  void Poll(std::uint32_t waitMs = 0) {
    ENetEvent event;
    while (enet_host_service(host_, &event, waitMs) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected_ = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        try {
          received_.push_back(
              net::DecodeServerMessage(
                  std::string_view(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength))
                  .message);
        } catch (const net::DecodeError&) {
        }
        enet_packet_destroy(event.packet);
      }
    }
  }

  // Handshake and join (or create) a room by name.
  int Enter(const std::string& room, bool create, const std::string& nickname = "forger") {
    Send(net::HelloMsg{"0.1", nickname});
    if (!WaitFor<net::WelcomeMsg>()) return 0;
    if (create)
      Send(net::CreateRoomMsg{room, 8, true, true, 0, true, {}, {}});
    else
      Send(net::JoinRoomMsg{room});
    auto joined = WaitFor<net::JoinedMsg>();
    return joined ? joined->actor : 0;
  }

 private:
  template <typename F>
  void Pump(F done, double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      if (idle) idle();
      Poll(1);
    }
  }

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  bool disconnected_ = false;
  std::vector<net::ServerMessage> received_;
};

}  // namespace nettest
