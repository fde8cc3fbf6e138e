#pragma once
// The room client a game run has (as apps/game makes it): the embedded server on the application's clock,
// serviced in the frame, a room client on its in-process transport with the server's address as its
// settings, and the network system serviced in the frame loop. Make it after the Application and before
// loading a scene; it is gone before the scene's objects.
#include <memory>

#include "engine/core/Application.h"
#include "net/client/RoomClient.h"
#include "net/embedded/EmbeddedServer.h"
#include "net/engine/NetworkSystem.h"

class GameRoom {
 public:
  explicit GameRoom(engine::Application& app) : app_(app) {
    net::ConnectSettings settings;
    started = net::ResolveRoomServer("", app.clock(), embedded_, settings) && embedded_;
    if (!started) return;
    app_.AddSystem(embedded_.get());
    client = std::make_unique<net::RoomClient>(app.clock(), embedded_->CreateClientTransport());
    client->SetAppSettings(settings);
    network = std::make_unique<net::NetworkSystem>(*client);
    app_.AddSystem(network.get());
  }
  ~GameRoom() {
    if (network) app_.RemoveSystem(network.get());
    if (embedded_) app_.RemoveSystem(embedded_.get());
  }
  GameRoom(const GameRoom&) = delete;
  GameRoom& operator=(const GameRoom&) = delete;

 private:
  engine::Application& app_;
  std::unique_ptr<net::EmbeddedServer> embedded_;

 public:
  std::unique_ptr<net::RoomClient> client;
  std::unique_ptr<net::NetworkSystem> network;
  bool started = false;
};
