// Pickups and the item spawner reach the room through the match context: who collects, which remote call
// the master sends and who removes the pickup, a pickup without a context or a room doing nothing, the
// spawner that waits to drive the room's objects, and the frozen body of a network-driven character that
// still meets pickups and portals when its transform is set.
#include <map>

#include "RoomFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "net/engine/NetworkCalls.h"
#include "shooter/ItemPickups.h"

namespace {

// A character's side of the pickups' calls.
class Collector : public engine::Cloneable<Collector> {
 public:
  std::vector<std::pair<int, int>> powerUps, weapons;
  void ReceivePowerUp(int id, int point) { powerUps.emplace_back(id, point); }
  void GrabWeapon(int id, int point) { weapons.emplace_back(id, point); }
};

// Counts trigger entries on a portal-like trigger.
class TriggerCounter : public engine::Cloneable<TriggerCounter> {
 public:
  std::vector<std::string> entered;
  void OnTriggerEnter2D(engine::Collider2D& other) override { entered.push_back(other.gameObject().name); }
};

bool LoggedError(std::string_view part) {
  const auto log = engine::Log::Snapshot();
  return std::count_if(log.begin(), log.end(), [&](const engine::LogEntry& e) {
           return e.level == engine::LogLevel::Error && e.text.find(part) != std::string::npos;
         }) == 1;
}

class PickupTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    net::NetworkCalls::Register<Collector>("ReceivePowerUp", &Collector::ReceivePowerUp);
    net::NetworkCalls::Register<Collector>("GrabWeapon", &Collector::GrabWeapon);
    // No colliders: with two clients in one scene each copy would touch the other client's copies, so the
    // two-client test collects by hand.
    engine::Prefabs::Register("TestHero", [](engine::GameObject& object) {
      object.tag = "Player";
      object.AddComponent<Collector>();
    });
    engine::Prefabs::Register("TestPowerUp",
                              [](engine::GameObject& object) { object.AddComponent<shooter::PowerUpPickup>(); });
    engine::Prefabs::Register("TestWeapon",
                              [](engine::GameObject& object) { object.AddComponent<shooter::WeaponPickup>(); });
  }

  template <typename P>
  P& LocalPickupAt(engine::Vec2 at) {
    engine::GameObject& object = Box("Pickup", at, {0.8f, 0.8f}, 0, true);
    object.tag = "Pickup";
    return object.AddComponent<P>();
  }

  // A character driven by the network: frozen in place, gravity off, moved by setting its transform.
  engine::GameObject& FrozenCharacter(engine::Vec2 at) {
    auto& movement = Character(at);
    movement.isOwner = false;
    engine::GameObject& object = movement.gameObject();
    object.GetComponent<engine::Rigidbody2D>()->SetConstraints(engine::FreezeAll);
    return object;
  }
};

TEST_F(PickupTest, CollectedOnTheMasterTheCallGoesToEveryCopyAndThePickupLeavesTheRoom) {
  Side& a = AddSide("a");
  Side& b = AddSide("b");
  Enter(a);
  Enter(b);
  engine::GameObject* hero = b.context->Instantiate("TestHero", {0, 0, 0});
  ASSERT_NE(hero, nullptr);
  const int heroView = b.context->ViewIdOf(*hero);
  engine::GameObject* power =
      a.context->InstantiateRoomObject("TestPowerUp", {5, 0, 0}, 0, {net::Value(2), net::Value(1), net::Value(0)});
  engine::GameObject* weapon =
      a.context->InstantiateRoomObject("TestWeapon", {8, 0, 0}, 0, {net::Value(1.0f), net::Value(-1)});
  ASSERT_TRUE(power && weapon);
  const int powerView = a.context->ViewIdOf(*power), weaponView = a.context->ViewIdOf(*weapon);
  ASSERT_TRUE(StepUntil([&] {
    return Copy<Collector>(a, heroView) && Copy<shooter::PowerUpPickup>(b, powerView) &&
           Copy<shooter::WeaponPickup>(b, weaponView);
  }));
  EXPECT_EQ(Copy<shooter::PowerUpPickup>(b, powerView)->itemId, 2) << "a networked pickup reads its spawn data";
  EXPECT_EQ(Copy<shooter::WeaponPickup>(b, weaponView)->itemId, 1);

  // b is not the master: its copy goes out of sight at once, and nothing is sent.
  auto* powerOnB = Copy<shooter::PowerUpPickup>(b, powerView);
  int raisedOnB = 0;
  powerOnB->onCollected.AddListener([&](engine::GameObject&) { ++raisedOnB; });
  EXPECT_TRUE(powerOnB->Collect(*hero));
  EXPECT_FALSE(powerOnB->Collect(*hero)) << "collected once";
  EXPECT_EQ(raisedOnB, 1);
  EXPECT_FALSE(powerOnB->gameObject().activeSelf());
  StepFor(40);
  EXPECT_TRUE(Copy<Collector>(b, heroView)->powerUps.empty());
  ASSERT_NE(Copy<shooter::PowerUpPickup>(b, powerView), nullptr) << "it waits for the master's removal";

  // The master collects it for its copy of b's hero: the call reaches both copies, the pickup goes on both.
  engine::GameObject& heroOnA = Copy<Collector>(a, heroView)->gameObject();
  EXPECT_TRUE(Copy<shooter::PowerUpPickup>(a, powerView)->Collect(heroOnA));
  EXPECT_TRUE(Copy<shooter::WeaponPickup>(a, weaponView)->Collect(heroOnA));
  ASSERT_TRUE(StepUntil([&] {
    return Copy<Collector>(b, heroView)->weapons.size() == 1 && Copy<Collector>(a, heroView)->weapons.size() == 1 &&
           !Copy<shooter::PowerUpPickup>(b, powerView) && !Copy<shooter::WeaponPickup>(b, weaponView);
  }));
  for (Side* side : {&a, &b}) {
    Collector* copy = Copy<Collector>(*side, heroView);
    EXPECT_EQ(copy->powerUps, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(copy->weapons, (std::vector<std::pair<int, int>>{{1, -1}}));
  }
  EXPECT_EQ(Copy<shooter::PowerUpPickup>(a, powerView), nullptr);
}

TEST_F(PickupTest, WithoutAContextOrARoomAPickupIsInert) {
  auto& pickup = LocalPickupAt<shooter::PowerUpPickup>({5, 0});
  engine::GameObject& hero = FrozenCharacter({5, 0});
  Steps(3);
  EXPECT_FALSE(pickup.collected());
  EXPECT_TRUE(pickup.gameObject().activeSelf());
  EXPECT_TRUE(LoggedError("without a match context")) << "said once, however long it is touched";

  // A context that is not in a room yet: nothing either, until the room is there; then the touch counts.
  Side& a = AddSide("a");
  Steps(3);
  EXPECT_FALSE(pickup.collected());
  engine::Ref<shooter::PowerUpPickup> held(pickup);
  Enter(a);
  Steps(2);
  EXPECT_FALSE(held) << "the master collects a local pickup and it is gone";
  (void)hero;
}

TEST_F(PickupTest, AFrozenCharacterMovedByItsTransformFiresPickupAndPortal) {
  Enter(AddSide("a"));
  auto& pickup = LocalPickupAt<shooter::PowerUpPickup>({5, 0});
  engine::GameObject* collector = nullptr;
  pickup.onCollected.AddListener([&](engine::GameObject& who) { collector = &who; });
  auto& portal = Box("Portal", {10, 0}, {1, 2}, 0, true);
  portal.tag = "Portal";
  auto& counter = portal.AddComponent<TriggerCounter>();
  engine::GameObject& hero = FrozenCharacter({0, 0});

  Steps(5);
  EXPECT_FALSE(pickup.collected());
  hero.transform().SetPosition({5, 0});
  Steps(2);
  EXPECT_EQ(collector, &hero);

  hero.transform().SetPosition({10, 0});
  Steps(2);
  EXPECT_EQ(counter.entered, std::vector<std::string>{"Hero"});
  // It stays where it was put: frozen bodies do not fall.
  EXPECT_NEAR(hero.transform().position().y, 0, 1e-4f);
}

TEST_F(PickupTest, OnlyCharactersCollect) {
  Enter(AddSide("a"));
  auto& pickup = LocalPickupAt<shooter::PowerUpPickup>({5, 0});
  auto& crate = Box("Crate", {5, 3}, {1, 1});
  crate.tag = "Crate";
  crate.AddComponent<engine::Rigidbody2D>();
  Steps(60);
  ASSERT_LT(crate.transform().position().y, -1.0f) << "the crate fell through the pickup";
  EXPECT_FALSE(pickup.collected());
}

TEST_F(PickupTest, TheSpawnerWaitsUntilItsClientDrivesTheRoomThenKeepsOnePowerUpAtItsPoint) {
  Side& a = AddSide("a");
  engine::GameObject& point = engine::GameObject::Create("Spawner");
  point.transform().SetPosition({3, 1});
  auto& spawner = point.AddComponent<shooter::ItemSpawnerComponent>();
  spawner.interval = 2;
  spawner.spawnAtStart = true;
  std::vector<engine::Vec3> spawned;
  std::vector<shooter::PowerUpPickup*> pickups;
  spawner.spawnPowerUp = [&](engine::Vec3 at) {
    spawned.push_back(at);
    pickups.push_back(&LocalPickupAt<shooter::PowerUpPickup>(at.xy()));
    return &pickups.back()->gameObject();
  };
  Frames(1);
  spawner.Step(5);
  EXPECT_TRUE(spawned.empty()) << "not in a room: nobody drives the room's objects here";
  Enter(a);
  spawner.Step(0.01f);
  ASSERT_EQ(spawned.size(), 1u) << "the try that fell due meanwhile comes as soon as this client is master";
  EXPECT_EQ(spawned[0], (engine::Vec3{3, 1, 0}));
  spawner.Step(2.1f);
  EXPECT_EQ(spawned.size(), 1u) << "one is still lying there";
  engine::GameObject& hero = FrozenCharacter({3, 1});
  Steps(2);
  (void)hero;
  spawner.Step(1.9f);
  EXPECT_EQ(spawned.size(), 1u);
  spawner.Step(0.2f);
  EXPECT_EQ(spawned.size(), 2u) << "a new one an interval after the last try";
}

}  // namespace
