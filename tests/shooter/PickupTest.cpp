// Pickups and the item spawner: who collects, which remote call the master sends, and the frozen body of a
// network-driven character that still meets pickups and portals when its transform is set.
#include <map>

#include "ShooterFixture.h"
#include "shooter/ItemPickups.h"

namespace {

struct RecordedCall {
  int viewId = 0;
  std::string method;
  net::CallTarget target = net::CallTarget::All;
  std::vector<net::Value> args;
};

// What the pickups asked of the network, as a client that is (or is not) the master.
struct RecordingRoom {
  bool master = true;
  std::vector<RecordedCall> calls;
  std::vector<int> destroyed;
};

// Counts trigger entries on a portal-like trigger.
class TriggerCounter : public engine::Cloneable<TriggerCounter> {
 public:
  std::vector<std::string> entered;
  void OnTriggerEnter2D(engine::Collider2D& other) override { entered.push_back(other.gameObject().name); }
};

class PickupTest : public ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    shooter::PickupNetwork::Current() = {};
  }
  void TearDown() override {
    shooter::PickupNetwork::Current() = {};
    ShooterTest::TearDown();
  }

  // Gives objects view ids, as the network layer would.
  void UseRoom(RecordingRoom& room) {
    auto& network = shooter::PickupNetwork::Current();
    network.isMasterClient = [&room] { return room.master; };
    network.viewIdOf = [this](const engine::GameObject& object) {
      auto it = views.find(&object);
      return it == views.end() ? 0 : it->second;
    };
    network.sendCall = [&room](int viewId, std::string_view method, net::CallTarget target,
                               std::vector<net::Value> args) {
      room.calls.push_back({viewId, std::string(method), target, std::move(args)});
    };
    network.destroyObject = [&room](int viewId) { room.destroyed.push_back(viewId); };
  }

  template <typename P>
  P& PickupAt(engine::Vec2 at, std::vector<net::Value> spawnData, int view) {
    engine::GameObject& object = Box("Pickup", at, {0.8f, 0.8f}, 0, true);
    object.tag = "Pickup";
    auto& pickup = object.AddComponent<P>();
    pickup.Configure(spawnData);
    views[&object] = view;
    return pickup;
  }

  // A character driven by the network: frozen in place, gravity off, moved by setting its transform.
  engine::GameObject& FrozenCharacter(engine::Vec2 at, int view) {
    auto& movement = Character(at);
    movement.isOwner = false;
    engine::GameObject& object = movement.gameObject();
    object.GetComponent<engine::Rigidbody2D>()->SetConstraints(engine::FreezeAll);
    views[&object] = view;
    return object;
  }

  std::map<const engine::GameObject*, int> views;
};

TEST_F(PickupTest, AFrozenCharacterMovedByItsTransformFiresPickupAndPortal) {
  auto& pickup = PickupAt<shooter::PowerUpPickup>({5, 0}, {0, -1, 0}, 0);
  engine::GameObject* collector = nullptr;
  pickup.onCollected.AddListener([&](engine::GameObject& who) { collector = &who; });
  auto& portal = Box("Portal", {10, 0}, {1, 2}, 0, true);
  portal.tag = "Portal";
  auto& counter = portal.AddComponent<TriggerCounter>();
  engine::GameObject& hero = FrozenCharacter({0, 0}, 1001);

  engine::Ref<shooter::PowerUpPickup> held(pickup);
  Steps(5);
  EXPECT_FALSE(pickup.collected());
  hero.transform().SetPosition({5, 0});
  Steps(2);
  EXPECT_EQ(collector, &hero);
  EXPECT_FALSE(held) << "off the network a collected pickup is gone";

  hero.transform().SetPosition({10, 0});
  Steps(2);
  EXPECT_EQ(counter.entered, std::vector<std::string>{"Hero"});
  // It stays where it was put: frozen bodies do not fall.
  EXPECT_NEAR(hero.transform().position().y, 0, 1e-4f);
}

TEST_F(PickupTest, TheMasterSendsTheCallOnceAndRemovesThePickupFromTheRoom) {
  RecordingRoom room;
  UseRoom(room);
  auto& power = PickupAt<shooter::PowerUpPickup>({5, 0}, {net::Value(2), net::Value(1), net::Value(0)}, 3001);
  auto& weapon = PickupAt<shooter::WeaponPickup>({8, 0}, {net::Value(1.0f), net::Value(-1)}, 3002);
  engine::GameObject& hero = FrozenCharacter({0, 0}, 1001);
  Steps(2);

  hero.transform().SetPosition({5, 0});
  Steps(2);
  hero.transform().SetPosition({0, 0});
  Steps(2);
  hero.transform().SetPosition({5, 0});  // back over the spot: nothing more
  Steps(2);
  hero.transform().SetPosition({8, 0});
  Steps(2);

  ASSERT_EQ(room.calls.size(), 2u);
  EXPECT_EQ(room.calls[0].viewId, 1001);
  EXPECT_EQ(room.calls[0].method, "ReceivePowerUp");
  EXPECT_EQ(room.calls[0].target, net::CallTarget::AllBufferedViaServer);
  EXPECT_EQ(room.calls[0].args, (std::vector<net::Value>{net::Value(2), net::Value(1)}));
  EXPECT_EQ(room.calls[1].method, "GrabWeapon");
  EXPECT_EQ(room.calls[1].target, net::CallTarget::AllViaServer);
  EXPECT_EQ(room.calls[1].args, (std::vector<net::Value>{net::Value(1), net::Value(-1)}));
  EXPECT_EQ(room.destroyed, (std::vector<int>{3001, 3002}));
  EXPECT_TRUE(power.collected());
  EXPECT_TRUE(weapon.collected());
}

TEST_F(PickupTest, OtherClientsCollectLocallyAndSendNothing) {
  RecordingRoom room;
  room.master = false;
  UseRoom(room);
  auto& pickup = PickupAt<shooter::PowerUpPickup>({5, 0}, {}, 3001);
  int raised = 0;
  pickup.onCollected.AddListener([&](engine::GameObject&) { ++raised; });
  engine::GameObject& hero = FrozenCharacter({5, 0}, 1001);
  Steps(3);
  (void)hero;
  EXPECT_TRUE(pickup.collected());
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(room.calls.empty());
  EXPECT_TRUE(room.destroyed.empty());
  EXPECT_FALSE(pickup.gameObject().activeSelf());
}

TEST_F(PickupTest, OnlyCharactersCollect) {
  auto& pickup = PickupAt<shooter::PowerUpPickup>({5, 0}, {}, 0);
  auto& crate = Box("Crate", {5, 3}, {1, 1});
  crate.tag = "Crate";
  crate.AddComponent<engine::Rigidbody2D>();
  Steps(60);
  ASSERT_LT(crate.transform().position().y, -1.0f) << "the crate fell through the pickup";
  EXPECT_FALSE(pickup.collected());
}

TEST_F(PickupTest, TheSpawnerKeepsOnePowerUpAtItsPointOnTheMasterOnly) {
  RecordingRoom room;
  UseRoom(room);
  engine::GameObject& point = engine::GameObject::Create("Spawner");
  point.transform().SetPosition({3, 1});
  auto& spawner = point.AddComponent<shooter::ItemSpawnerComponent>();
  spawner.interval = 2;
  std::vector<engine::Vec3> spawned;
  std::vector<shooter::PowerUpPickup*> pickups;
  spawner.spawnPowerUp = [&](engine::Vec3 at) {
    spawned.push_back(at);
    pickups.push_back(&PickupAt<shooter::PowerUpPickup>(at.xy(), {0, -1, 0}, 0));
    return &pickups.back()->gameObject();
  };
  Frames(1);
  spawner.Step(1.9f);
  EXPECT_TRUE(spawned.empty());
  spawner.Step(0.2f);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0], (engine::Vec3{3, 1, 0}));
  spawner.Step(2.1f);
  EXPECT_EQ(spawned.size(), 1u) << "one is still lying there";
  engine::GameObject& hero = FrozenCharacter({3, 1}, 1001);
  Steps(2);
  (void)hero;
  ASSERT_TRUE(pickups[0]->collected());
  spawner.Step(2.1f);
  EXPECT_EQ(spawned.size(), 2u);

  room.master = false;
  spawner.Step(10);
  EXPECT_EQ(spawned.size(), 2u) << "only the master spawns";
}

}  // namespace
