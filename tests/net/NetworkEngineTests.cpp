// The engine side end to end: two clients in one frame loop, each with its own network system, meet in a
// room; a small test scene with a scene view and an instantiated object exercises calls, streams,
// ownership, destruction, the local preview and the pause while a scene loads.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkCalls.h"
#include "net/engine/NetworkStream.h"
#include "net/engine/NetworkSystem.h"

namespace {

// The scene's controller: it cuts terrain on every client when told.
class TestController : public engine::Component {
 public:
  std::vector<engine::Vec3> cuts;
  std::string scene;
  void Start() override { scene = engine::SceneManager::ActiveSceneName(); }
  void DestructibleHitRpc(engine::Vec3 position, engine::Vec2) { cuts.push_back(position); }
};

// An instantiated object that streams its position and takes a typed call with the call's details.
class TestBall : public engine::Component, public net::NetworkStreamHook {
 public:
  engine::Vec2 received;
  int streamsRead = 0;
  std::vector<std::pair<int, net::CallInfo>> bounces;
  bool viewAtAwake = false;
  bool mineAtAwake = false;
  void Awake() override {
    const auto* view = GetComponent<net::NetworkView>();
    viewAtAwake = view != nullptr;
    mineAtAwake = view != nullptr && view->IsMine();
  }
  void OnStreamWrite(net::StreamWriter& stream) override {
    stream.Send(transform().position().xy());
    stream.Send(7);
  }
  void OnStreamRead(net::StreamReader& stream) override {
    received = stream.Receive<engine::Vec2>();
    EXPECT_EQ(stream.Receive<int>(), 7);
    ++streamsRead;
  }
  void Bounce(int strength, const net::CallInfo& info) { bounces.emplace_back(strength, info); }
};

struct Side {
  explicit Side(std::uint16_t port, const char* name) : player(port, name, "0.1") {
    player.client.SetAutomaticallySyncScene(true);
  }
  nettest::TestClient player;
  std::unique_ptr<net::NetworkSystem> system;
  TestController* Controller() {
    for (auto* c : engine::GameObject::FindObjectsOfType<TestController>())
      if (c->GetComponent<net::NetworkView>()->system() == system.get()) return c;
    return nullptr;
  }
  TestBall* Ball() {
    for (auto* b : engine::GameObject::FindObjectsOfType<TestBall>()) {
      auto* view = b->GetComponent<net::NetworkView>();
      if (view != nullptr && view->system() == system.get()) return b;
    }
    return nullptr;
  }
};

bool LoggedWarning(std::string_view part) {
  const auto log = engine::Log::Snapshot();
  return std::any_of(log.begin(), log.end(), [&](const engine::LogEntry& e) {
    return e.level == engine::LogLevel::Warning && e.text.find(part) != std::string::npos;
  });
}

TEST(NetworkEngine, ATestSceneWithTwoNetworkedObjectsWorksEndToEnd) {
  nettest::ServerThread server;
  ASSERT_TRUE(server.Started());
  engine::ApplicationConfig config;
  config.createWindow = false;
  config.headless = true;
  engine::Application app(config);
  Side a(server.Port(), "a"), b(server.Port(), "b");
  for (Side* side : {&a, &b}) {
    side->system = std::make_unique<net::NetworkSystem>(side->player.client);
    side->player.client.SetObjectSink(side->system.get());
    app.AddSystem(side->system.get());
  }
  net::NetworkCalls::Register<TestController>("DestructibleHitRpc", &TestController::DestructibleHitRpc);
  net::NetworkCalls::Register<TestBall>("Bounce", &TestBall::Bounce);
  engine::Prefabs::Register("TestBall", [](engine::GameObject& object) { object.AddComponent<TestBall>(); });
  engine::SceneManager::Register("TestArena", [&] {
    // One copy of the scene per client here, as each client would build it; the ids are the same.
    for (Side* side : {&a, &b}) {
      auto& controller = engine::GameObject::Create("Controller");
      controller.AddComponent<TestController>();
      side->system->AddSceneView(controller, 1);
    }
  });
  auto stepUntil = [&](auto done, int frames = 300) {
    for (int i = 0; i < frames && !done(); ++i) app.Step();
    return done();
  };

  ASSERT_TRUE(a.player.client.Connect(a.player.settings));
  ASSERT_TRUE(b.player.client.Connect(b.player.settings));
  ASSERT_TRUE(stepUntil([&] { return a.player.client.IsConnectedAndReady() && b.player.client.IsConnectedAndReady(); }));
  ASSERT_TRUE(a.player.client.CreateRoom("engine", {}));
  ASSERT_TRUE(stepUntil([&] { return a.player.client.InRoom(); }));
  ASSERT_TRUE(b.player.client.JoinRoom("engine"));
  ASSERT_TRUE(stepUntil([&] { return b.player.client.InRoom(); }));

  // The master loads the scene for the room; a call on the scene view sent right after it waits on the
  // other client until its scene is built, then meets that client's controller.
  ASSERT_TRUE(a.system->LoadScene("TestArena"));
  ASSERT_TRUE(stepUntil([&] { return a.Controller() != nullptr; }));
  ASSERT_TRUE(a.Controller()->GetComponent<net::NetworkView>()->Call("DestructibleHitRpc", net::CallTarget::AllBuffered,
                                                                       engine::Vec3{3, 4, 0}, engine::Vec2{2.8f, 2.8f}));
  EXPECT_EQ(a.Controller()->cuts.size(), 1u) << "to all runs on the sender at once";
  ASSERT_TRUE(stepUntil([&] { return b.Controller() != nullptr && b.Controller()->cuts.size() == 1; }));
  EXPECT_EQ(b.Controller()->cuts[0], (engine::Vec3{3, 4, 0}));
  EXPECT_TRUE(a.Controller()->GetComponent<net::NetworkView>()->IsMine()) << "scene views are the master's";
  EXPECT_FALSE(b.Controller()->GetComponent<net::NetworkView>()->IsMine());

  // An object instantiated by b: built from the same prefab on a, owned by b, streamed from b to a.
  engine::GameObject* ball = b.system->Instantiate("TestBall", {5, 1, 0}, 0, {std::int32_t{42}});
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->GetComponent<net::NetworkView>()->IsMine());
  ASSERT_TRUE(stepUntil([&] { return a.Ball() != nullptr; }));
  auto* copyView = a.Ball()->GetComponent<net::NetworkView>();
  EXPECT_FALSE(copyView->IsMine());
  EXPECT_TRUE(b.Ball()->viewAtAwake && b.Ball()->mineAtAwake) << "the owner's components know it when they wake";
  EXPECT_TRUE(a.Ball()->viewAtAwake && !a.Ball()->mineAtAwake) << "so do the copies'";
  EXPECT_EQ(copyView->ownerActor(), 2);
  EXPECT_EQ(copyView->spawnData(), std::vector<net::Value>{std::int32_t{42}});
  EXPECT_EQ(a.Ball()->transform().position().x, 5);
  ball->transform().SetPosition({6.5f, 1, 0});
  ASSERT_TRUE(stepUntil([&] { return a.Ball()->received.x == 6.5f; }));
  EXPECT_EQ(b.Ball()->streamsRead, 0) << "the owner does not read its own stream";

  // A typed call from a to b's object carries its sender; one whose arguments do not fit is dropped.
  ASSERT_TRUE(copyView->Call("Bounce", net::CallTarget::Others, 3));
  ASSERT_TRUE(copyView->Call("Bounce", net::CallTarget::Others, std::string("hard")));
  ASSERT_TRUE(stepUntil([&] { return b.Ball()->bounces.size() == 1 && LoggedWarning("do not fit"); }));
  EXPECT_EQ(b.Ball()->bounces[0].first, 3);
  EXPECT_EQ(b.Ball()->bounces[0].second.sender, 1);
  EXPECT_GT(b.Ball()->bounces[0].second.sentServerTime, 0);

  // A non-master asking for a room object gets none; a local preview has no view at all.
  EXPECT_EQ(b.system->InstantiateRoomObject("TestBall", {}), nullptr);
  EXPECT_FALSE(LoggedWarning("not the master")) << "an expected refusal, asked for on every client";
  engine::GameObject* preview = engine::Prefabs::Instantiate("TestBall");
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(net::NetworkView::IsPreview(*preview));

  // Destroying on the owner removes every copy.
  ASSERT_TRUE(b.system->Destroy(*ball));
  ASSERT_TRUE(stepUntil([&] { return a.Ball() == nullptr && b.Ball() == nullptr; }));
  app.RemoveSystem(a.system.get());
  app.RemoveSystem(b.system.get());
}

}  // namespace
