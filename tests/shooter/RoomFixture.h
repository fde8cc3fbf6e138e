#pragma once
// The physics fixture with a room server on a thread and clients in the one frame loop, each with its own
// network system and match context, as tests/net puts two clients into one scene. A networked object is
// built once per client; Copy finds the one a client's system built.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ShooterFixture.h"
#include "engine/core/Time.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkSystem.h"
#include "net/engine/NetworkView.h"
#include "platform/MatchContext.h"

class RoomTest : public ShooterTest {
 protected:
  struct Side {
    Side(std::uint16_t port, const std::string& name) : player(port, name) {}
    nettest::TestClient player;
    std::unique_ptr<net::NetworkSystem> system;
    bb::MatchContext* context = nullptr;
    net::RoomClient& client() { return player.client; }
  };

  void TearDown() override {
    for (auto& side : sides) app->RemoveSystem(side->system.get());
    ShooterTest::TearDown();
    sides.clear();
  }

  // A client with its network system and its match context in the scene, connected to the server.
  Side& AddSide(const std::string& name) {
    auto side = std::make_unique<Side>(server.Port(), name);
    side->system = std::make_unique<net::NetworkSystem>(side->client());
    app->AddSystem(side->system.get());
    side->context = &engine::GameObject::Create("Context " + name).AddComponent<bb::MatchContext>();
    side->context->Use(*side->system);
    EXPECT_TRUE(side->client().Connect(side->player.settings));
    sides.push_back(std::move(side));
    Side& added = *sides.back();
    EXPECT_TRUE(StepUntil([&] { return added.client().IsConnectedAndReady(); }));
    return added;
  }

  // Creates the room (first side) or joins it (the others) and waits until inside.
  void Enter(Side& side, const std::string& room = "match") {
    if (&side == sides.front().get()) EXPECT_TRUE(side.client().CreateRoom(room, {}));
    else EXPECT_TRUE(side.client().JoinRoom(room));
    EXPECT_TRUE(StepUntil([&] { return side.client().InRoom(); }));
  }

  // Frames, with a moment for the server thread between them, until `done` holds (about five seconds).
  template <typename Done>
  bool StepUntil(Done done, int frames = 5000) {
    for (int i = 0; i < frames && !done(); ++i) {
      app->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }
  // Frames for a while regardless (to show that something does not arrive).
  void StepFor(int frames) {
    for (int i = 0; i < frames; ++i) {
      app->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  // The copy of a networked object that `side`'s system built, holding a component T.
  template <typename T>
  static T* Copy(Side& side, int viewId) {
    net::NetworkView* view = side.system->FindView(viewId);
    return view ? view->gameObject().GetComponent<T>() : nullptr;
  }

  nettest::ServerThread server;
  std::vector<std::unique_ptr<Side>> sides;
};
