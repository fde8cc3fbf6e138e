// Two clients in one frame loop over a real room server: the owner's character walks diagonally, turns
// and is hurt; the other client's copy follows it through the stream and comes to rest on the owner's
// position within the stream's precision, without ever snapping.
#include <algorithm>
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/sync/CharacterSync.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkSystem.h"
#include "shooter/CharacterMovement.h"

namespace {

// What the character controller will do when it spawns: tell the movement who owns it, freeze a copy's
// body, and give the sync the room's clock.
class SpawnAsNetworked : public engine::Component {
 public:
  void Awake() override {
    auto* view = GetComponent<net::NetworkView>();
    const bool mine = view != nullptr && view->IsMine();
    GetComponent<shooter::Movement>()->isOwner = mine;
    if (!mine) GetComponent<engine::Rigidbody2D>()->SetConstraints(engine::FreezeAll);
    net::NetworkSystem* system = view != nullptr ? view->system() : nullptr;
    GetComponent<bb::CharacterSync>()->roomClock = [system] {
      return system != nullptr ? system->service().ServerTime() : 0.0;
    };
  }
};

void BuildHero(engine::GameObject& object) {
  object.AddComponent<engine::Rigidbody2D>().SetConstraints(engine::FreezeRotation);
  // Both clients' characters share this process's one physics world: a trigger keeps the copy from
  // pushing the owner it follows.
  auto& collider = object.AddComponent<engine::CircleCollider2D>();
  collider.radius = 0.5f;
  collider.isTrigger = true;
  object.AddComponent<shooter::CharacterMovement>().moveSpeed = 4;
  object.AddComponent<bb::CharacterSync>();
  object.AddComponent<SpawnAsNetworked>();
}

struct Side {
  Side(std::uint16_t port, const char* name) : player(port, name, "0.1") {}
  nettest::TestClient player;
  std::unique_ptr<net::NetworkSystem> system;
  bb::CharacterSync* Hero() {
    for (auto* sync : engine::GameObject::FindObjectsOfType<bb::CharacterSync>()) {
      auto* view = sync->GetComponent<net::NetworkView>();
      if (view != nullptr && view->system() == system.get()) return sync;
    }
    return nullptr;
  }
};

TEST(CharacterSyncNet, ACopyFollowsTheOwnersMovingCharacterToWithinTheStreamsPrecision) {
  nettest::ServerThread server;
  ASSERT_TRUE(server.Started());
  engine::ApplicationConfig config;
  config.createWindow = false;
  config.headless = true;
  engine::Application app(config);
  engine::PhysicsWorld physics(&app);
  engine::Physics2D::SetGravity({0, 0});
  Side a(server.Port(), "a"), b(server.Port(), "b");
  for (Side* side : {&a, &b}) {
    side->system = std::make_unique<net::NetworkSystem>(side->player.client);
    app.AddSystem(side->system.get());
  }
  engine::Prefabs::Register("SyncTestHero", BuildHero);
  auto stepUntil = [&](auto done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) app.Step();
    return done();
  };
  auto stepFor = [&](double seconds, auto each) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      app.Step();
      each();
    }
  };

  ASSERT_TRUE(a.player.client.Connect(a.player.settings));
  ASSERT_TRUE(b.player.client.Connect(b.player.settings));
  ASSERT_TRUE(
      stepUntil([&] { return a.player.client.IsConnectedAndReady() && b.player.client.IsConnectedAndReady(); }, 5));
  ASSERT_TRUE(a.player.client.CreateRoom("sync", {}));
  ASSERT_TRUE(stepUntil([&] { return a.player.client.InRoom(); }, 5));
  ASSERT_TRUE(b.player.client.JoinRoom("sync"));
  ASSERT_TRUE(stepUntil([&] { return b.player.client.InRoom(); }, 5));

  ASSERT_NE(b.system->Instantiate("SyncTestHero", {2, 1, 0}), nullptr);
  ASSERT_TRUE(stepUntil([&] { return a.Hero() != nullptr && b.Hero() != nullptr; }, 5));
  bb::CharacterSync& owner = *b.Hero();
  bb::CharacterSync& copy = *a.Hero();
  ASSERT_FALSE(owner.IsCopy());
  ASSERT_TRUE(copy.IsCopy());
  auto& walker = *owner.GetComponent<shooter::CharacterMovement>();
  owner.hp = owner.maxHealth = 420;
  int copyHurt = 0;
  copy.onHealthLowered.AddListener([&] { ++copyHurt; });

  // Walk right and up for a second, turning left and taking a hit halfway.
  walker.horizontalInput = 1;
  walker.SetVelocity({0, 1.5f});
  float farthest = 0;
  auto track = [&] {
    const engine::Vec2 gap = copy.transform().position().xy() - walker.position();
    farthest = std::max(farthest, gap.Length());
  };
  stepFor(0.5, track);
  owner.transform().localScale.x = -1;
  owner.SetHealth(380);
  stepFor(0.5, track);
  ASSERT_GT(walker.position().x, 4.5f) << "the owner walked";
  ASSERT_GT(walker.position().y, 2.0f);

  // Stop, and let the copy settle.
  walker.horizontalInput = 0;
  walker.SetVelocity({0, 0});
  auto settled = [&] {
    const engine::Vec2 gap = copy.transform().position().xy() - walker.position();
    return std::fabs(gap.x) <= 0.5f / 64 + 1e-4f && std::fabs(gap.y) <= 0.5f / 64 + 1e-4f &&
           walker.velocity() == engine::Vec2{};
  };
  EXPECT_TRUE(stepUntil(settled, 3)) << "copy at " << copy.transform().position().x << ", "
                                     << copy.transform().position().y << "; owner at " << walker.position().x << ", "
                                     << walker.position().y;
  // A smooth-damp trails a walker by about its speed times the time constant (0.7 m here), far from a snap.
  EXPECT_LT(farthest, 1.5f) << "the copy kept close while the owner walked";
  EXPECT_EQ(copy.transform().localScale.x, -1);
  EXPECT_EQ(copy.hp, 380);
  EXPECT_EQ(copy.maxHealth, 420);
  EXPECT_EQ(copyHurt, 1);
  EXPECT_GT(copy.lagCounter, 20) << "read about 30 records a second";
  EXPECT_EQ(copy.RefusedRecords(), 0);
  for (const auto& line : engine::Log::Snapshot())
    EXPECT_EQ(line.text.find("FORCE distance"), std::string::npos) << line.text;

  for (Side* side : {&a, &b}) app.RemoveSystem(side->system.get());
  engine::Physics2D::SetGravity({0, -9.81f});
}

}  // namespace
