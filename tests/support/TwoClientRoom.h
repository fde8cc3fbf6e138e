#pragma once
// Two clients in one real-clock frame loop over a room server on a thread: one headless application with
// its physics world, and per client a test client with its own network system. MeetIn connects both and
// puts them into one room, a as its master.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkSystem.h"
#include "net/engine/NetworkView.h"

namespace nettest {

struct RoomSide {
  RoomSide(std::uint16_t port, const char* name) : player(port, name, "0.1") {}
  TestClient player;
  std::unique_ptr<net::NetworkSystem> system;

  // The first component of type T on an object of this client's network system, or null.
  template <class T>
  T* FindOwn() {
    for (auto* found : engine::GameObject::FindObjectsOfType<T>()) {
      auto* view = found->template GetComponent<net::NetworkView>();
      if (view != nullptr && view->system() == system.get()) return found;
    }
    return nullptr;
  }
};

template <class Side = RoomSide>
class TwoClientRoom {
 public:
  TwoClientRoom() : app(HeadlessConfig()), physics(&app), a(server.Port(), "a"), b(server.Port(), "b") {}
  // Takes the clients' systems out of the loop even when a test stopped halfway.
  ~TwoClientRoom() {
    for (Side* side : {&a, &b})
      if (side->system) app.RemoveSystem(side->system.get());
  }
  TwoClientRoom(const TwoClientRoom&) = delete;
  TwoClientRoom& operator=(const TwoClientRoom&) = delete;

  // Gives a and then b its network system, calling prepare on each right after its own system joins the loop.
  void AddSystems(const std::function<void(Side&)>& prepare = {}) {
    for (Side* side : {&a, &b}) {
      side->system = std::make_unique<net::NetworkSystem>(side->player.client);
      app.AddSystem(side->system.get());
      if (prepare) prepare(*side);
    }
  }

  // Connects both clients, a makes the room and b joins it; a fatal failure when a step takes over 5 s.
  void MeetIn(const std::string& room) {
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(a.player.client.Connect(a.player.settings));
    ASSERT_TRUE(b.player.client.Connect(b.player.settings));
    ASSERT_TRUE(
        StepUntil([&] { return a.player.client.IsConnectedAndReady() && b.player.client.IsConnectedAndReady(); }, 5));
    ASSERT_TRUE(a.player.client.CreateRoom(room, {}));
    ASSERT_TRUE(StepUntil([&] { return a.player.client.InRoom(); }, 5));
    ASSERT_TRUE(b.player.client.JoinRoom(room));
    ASSERT_TRUE(StepUntil([&] { return b.player.client.InRoom(); }, 5));
  }

  // Steps frames until done holds or the seconds pass; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) app.Step();
    return done();
  }

  // Steps frames for the seconds, calling each after every frame.
  void StepFor(double seconds, const std::function<void()>& each = {}) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      app.Step();
      if (each) each();
    }
  }

  ServerThread server;
  engine::Application app;
  engine::PhysicsWorld physics;
  Side a;
  Side b;

 private:
  static engine::ApplicationConfig HeadlessConfig() {
    engine::ApplicationConfig config;
    config.createWindow = false;
    config.headless = true;
    return config;
  }
};

}  // namespace nettest
