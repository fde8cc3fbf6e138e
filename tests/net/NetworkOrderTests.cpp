// The engine side of the room contract, with clients in one frame loop: in which order a networked
// object's Start, its calls and its stream reach a copy (live and late-joining), and scene views whose
// fixed ids meet on every client.
#include <algorithm>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkCalls.h"
#include "net/engine/NetworkStream.h"
#include "net/engine/NetworkSystem.h"

namespace {

constexpr int kFreshHp = 100;

// A character in small: Start restarts it at fresh health (as the real one does before its first frame),
// a buffered call restarts it again, another sets the owner's health. Copies record what reached them.
class TestFighter : public engine::Component, public net::NetworkStreamHook {
 public:
  int hp = 0;
  std::vector<std::string> seen;
  void Start() override {
    hp = kFreshHp;
    seen.push_back("start");
  }
  void RestartPlayer() {
    hp = kFreshHp;
    seen.push_back("RestartPlayer");
  }
  void UpdateOthers(int value) {
    hp = value;
    seen.push_back("UpdateOthers");
  }
  void OnStreamWrite(net::StreamWriter& stream) override { stream.Send(hp); }
  void OnStreamRead(net::StreamReader& stream) override {
    stream.Receive<int>();  // the health the owner shows; not applied, so only the calls decide it here
    if (std::find(seen.begin(), seen.end(), "stream") == seen.end()) seen.push_back("stream");
  }
};

// A scene object with a fixed view id; it remembers the calls that reached it.
class SceneThing : public engine::Component {
 public:
  std::vector<std::string> heard;
  void Ping(std::string from) { heard.push_back(std::move(from)); }
};

struct Side {
  Side(engine::Application& app, std::uint16_t port, const char* name) : app(app), player(port, name, "0.1") {
    system = std::make_unique<net::NetworkSystem>(player.client);
    player.client.SetObjectSink(system.get());
    app.AddSystem(system.get());
  }
  ~Side() { app.RemoveSystem(system.get()); }
  engine::Application& app;
  nettest::TestClient player;
  std::unique_ptr<net::NetworkSystem> system;

  template <typename T>
  T* Find() {
    for (auto* found : engine::GameObject::FindObjectsOfType<T>()) {
      auto* view = found->template GetComponent<net::NetworkView>();
      if (view != nullptr && view->system() == system.get()) return found;
    }
    return nullptr;
  }
};

class NetworkOrder : public ::testing::Test {
 protected:
  NetworkOrder() : app(Config()) {}
  static engine::ApplicationConfig Config() {
    engine::ApplicationConfig config;
    config.createWindow = false;
    config.headless = true;
    return config;
  }
  void SetUp() override { ASSERT_TRUE(server.Started()); }

  template <typename F>
  bool StepUntil(F done, int frames = 400) {
    for (int i = 0; i < frames && !done(); ++i) app.Step();
    return done();
  }
  void Enter(Side& side, bool create) {
    ASSERT_TRUE(side.player.client.Connect(side.player.settings));
    ASSERT_TRUE(StepUntil([&] { return side.player.client.IsConnectedAndReady(); }));
    ASSERT_TRUE(create ? side.player.client.CreateRoom("order", {}) : side.player.client.JoinRoom("order"));
    ASSERT_TRUE(StepUntil([&] { return side.player.client.InRoom(); }));
  }

  nettest::ServerThread server;
  engine::Application app;
};

TEST_F(NetworkOrder, ACopyStartsBeforeItsCallsSoTheOwnersHealthWinsForLiveAndLateClients) {
  net::NetworkCalls::Register<TestFighter>("RestartPlayer", &TestFighter::RestartPlayer);
  net::NetworkCalls::Register<TestFighter>("UpdateOthers", &TestFighter::UpdateOthers);
  engine::Prefabs::Register("TestFighter", [](engine::GameObject& object) { object.AddComponent<TestFighter>(); });
  Side owner(app, server.Port(), "owner"), live(app, server.Port(), "live");
  Enter(owner, true);
  Enter(live, false);

  // Created, restarted and hurt in one frame, so the live client gets all of it in one dispatch.
  engine::GameObject* fighter = owner.system->Instantiate("TestFighter", {2, 1, 0});
  ASSERT_NE(fighter, nullptr);
  auto* view = fighter->GetComponent<net::NetworkView>();
  ASSERT_TRUE(view->Call("RestartPlayer", net::CallTarget::OthersBuffered));
  ASSERT_TRUE(view->Call("UpdateOthers", net::CallTarget::OthersBuffered, 37));

  const std::vector<std::string> expected = {"start", "RestartPlayer", "UpdateOthers"};
  auto calledAndStreamed = [](Side& side) {
    auto* copy = side.Find<TestFighter>();
    return copy != nullptr && std::count(copy->seen.begin(), copy->seen.end(), "UpdateOthers") == 1 &&
           std::count(copy->seen.begin(), copy->seen.end(), "stream") == 1;
  };
  auto withoutStream = [](std::vector<std::string> seen) {
    std::erase(seen, "stream");
    return seen;
  };
  ASSERT_TRUE(StepUntil([&] { return calledAndStreamed(live); }));
  EXPECT_EQ(withoutStream(live.Find<TestFighter>()->seen), expected);
  EXPECT_EQ(live.Find<TestFighter>()->hp, 37) << "the owner's health, not the fresh one";
  EXPECT_NE(live.Find<TestFighter>()->seen.front(), "stream") << "no stream before Start";

  Side late(app, server.Port(), "late");
  Enter(late, false);
  ASSERT_TRUE(StepUntil([&] { return calledAndStreamed(late); }));
  EXPECT_EQ(withoutStream(late.Find<TestFighter>()->seen), expected) << "the buffered calls replay after Start, in order";
  EXPECT_EQ(late.Find<TestFighter>()->hp, 37);
  EXPECT_NE(late.Find<TestFighter>()->seen.front(), "stream");
}

TEST_F(NetworkOrder, ScenesBuiltAlikeMeetOnTheirFixedViewIds) {
  net::NetworkCalls::Register<SceneThing>("Ping", &SceneThing::Ping);
  Side a(app, server.Port(), "a"), b(app, server.Port(), "b");
  Enter(a, true);
  Enter(b, false);
  namespace ids = net::SceneViewIds;
  const struct {
    const char* name;
    int viewId;
  } things[] = {
      {"controller", ids::MatchController}, {"portal 0", ids::Portal(0)}, {"portal 1", ids::Portal(1)},
      {"portal 2", ids::Portal(2)}, {"last portal", ids::Portal(ids::MaxPortals - 1)},
      {"dummy 0", ids::TutorialDummy(0)}, {"last dummy", ids::TutorialDummy(ids::MaxTutorialDummies - 1)},
      {"map object 0", ids::MapObject(0)}, {"last map object", ids::MapObject(ids::MaxMapObjects - 1)},
  };
  // Each client builds the scene as its scene builder would.
  std::map<std::pair<Side*, std::string>, SceneThing*> built;
  for (Side* side : {&a, &b})
    for (const auto& thing : things) {
      auto& object = engine::GameObject::Create(thing.name);
      built[{side, thing.name}] = &object.AddComponent<SceneThing>();
      side->system->AddSceneView(object, thing.viewId);
    }
  app.Step();

  // Every id of the range carries calls both ways: the master to the others and back.
  for (const auto& thing : things) {
    ASSERT_TRUE(a.system->FindView(thing.viewId)->Call("Ping", net::CallTarget::Others, std::string("a")))
        << thing.name;
    ASSERT_TRUE(b.system->FindView(thing.viewId)->Call("Ping", net::CallTarget::Others, std::string("b")))
        << thing.name;
  }
  ASSERT_TRUE(StepUntil([&] {
    return std::all_of(std::begin(things), std::end(things), [&](const auto& thing) {
      return !built[{&a, thing.name}]->heard.empty() && !built[{&b, thing.name}]->heard.empty();
    });
  }));
  for (int i = 0; i < 10; ++i) app.Step();
  const std::vector<std::string> fromA = {"a"}, fromB = {"b"};
  for (const auto& thing : things) {
    EXPECT_EQ(built[std::pair(&b, std::string(thing.name))]->heard, fromA) << thing.name << " on b";
    EXPECT_EQ(built[std::pair(&a, std::string(thing.name))]->heard, fromB) << thing.name << " on a";
  }
  EXPECT_TRUE(a.system->FindView(ids::Portal(2))->IsMine()) << "scene views are the master's";
  EXPECT_FALSE(b.system->FindView(ids::Portal(2))->IsMine());

  // Ids outside the scene range are refused: 1000 is actor 1's first block, 0 names no view.
  for (int bad : {0, -3, ids::End}) {
    auto& object = engine::GameObject::Create("misplaced");
    auto& view = b.system->AddSceneView(object, bad);
    EXPECT_EQ(b.system->FindView(bad), nullptr) << bad;
    EXPECT_FALSE(view.Call("Ping", net::CallTarget::Others, std::string("b"))) << bad;
  }
  EXPECT_FALSE(b.player.client.SendCall(0, "Ping", net::CallTarget::Others, {std::string("b")}))
      << "the client does not send a call for no view";
  for (int i = 0; i < 10; ++i) app.Step();
  EXPECT_TRUE(b.player.client.InRoom());
}

}  // namespace
