/*
 * Runs the physics world through the fixture and checks what components see of it: contact and
 * trigger callbacks, transforms, body state and query hits. Objects are built first, then Steps or
 * Frames advance the simulation, and the journals or positions are read last. Steps counts physics
 * steps, while Frames counts rendered frames, and the interpolation test depends on that
 * difference. Boxes without a Rigidbody2D act as fixed ground or trigger zones.
 */
#include "PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;

TEST_F(PhysicsTest, AFrozenBodyMovedByItsTransformFiresAPickupTriggerAndAPortalTrigger) {
  // A character copy driven by the network: dynamic, frozen, moved by setting its transform.
  GameObject& player = GameObject::Create("Player");
  player.tag = "Player";
  auto& body = player.AddComponent<Rigidbody2D>();
  // Freezing stops the simulation from moving the body but leaves it dynamic, so it still produces
  // trigger callbacks when its transform is set.
  body.SetConstraints(engine::FreezeAll);
  player.AddComponent<engine::CapsuleCollider2D>().size = {0.6f, 1.5f};

  std::vector<std::string> pickupJournal, portalJournal;
  GameObject& pickup = Box("Pickup", {5, 0}, {1, 1}, true);
  pickup.tag = "Pickup";
  pickup.AddComponent<ContactJournal>(&pickupJournal);
  GameObject& portal = Box("Portal", {10, 0}, {1, 2}, true);
  portal.tag = "Portal";
  portal.AddComponent<ContactJournal>(&portalJournal);

  // Running a few steps before the first move shows that the frozen body neither falls nor goes to
  // sleep.
  Steps(5);
  EXPECT_FLOAT_EQ(player.transform().position().y, 0) << "frozen: gravity does not pull it";
  EXPECT_EQ(body.bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_TRUE(body.IsAwake());
  player.transform().SetPosition({5, 0, 0});
  Steps(3);
  // The new place also differs in height, so the last check covers both axes and not only the
  // direction of travel.
  player.transform().SetPosition({10, 0.2f, 0});
  Steps(3);
  // The number of stay callbacks depends on how many steps ran, so runs are collapsed and only the
  // sequence is compared.
  EXPECT_EQ(Collapsed(pickupJournal), (std::vector<std::string>{"TriggerEnter:Player", "TriggerStay:Player", "TriggerExit:Player"}));
  // The player is still inside the portal at the end, hence no exit entry.
  EXPECT_EQ(Collapsed(portalJournal), (std::vector<std::string>{"TriggerEnter:Player", "TriggerStay:Player"}));
  EXPECT_FLOAT_EQ(body.position().x, 10);
  EXPECT_FLOAT_EQ(body.position().y, 0.2f) << "stays where it was put";
}

TEST_F(PhysicsTest, CollisionEnterStayAndExitReachBothObjects) {
  std::vector<std::string> falling, ground;
  GameObject& floor = Box("Ground", {0, 0}, {10, 1});
  floor.AddComponent<ContactJournal>(&ground);
  GameObject& crate = Box("Crate", {0, 2}, {1, 1});
  crate.AddComponent<Rigidbody2D>();
  crate.AddComponent<ContactJournal>(&falling);

  Steps(60);
  // The ground's top is at 0.5 and the crate's centre half a unit above that.
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.02f) << "rests on the ground";
  // Only the collider is destroyed. The Ground object and its journal component remain, so both
  // sides can record the exit.
  GameObject::Destroy(*floor.GetComponent<engine::BoxCollider2D>());
  Steps(20);
  EXPECT_EQ(Collapsed(falling), (std::vector<std::string>{"CollisionEnter:Ground", "CollisionStay:Ground", "CollisionExit:Ground"}));
  EXPECT_EQ(Collapsed(ground), (std::vector<std::string>{"CollisionEnter:Crate", "CollisionStay:Crate", "CollisionExit:Crate"}));
  EXPECT_LT(crate.transform().position().y, 0.95f) << "falls once the ground is gone";
}

// Keeps the first contact normal of the latest collision that began. An enter callback with an
// empty contact list leaves the earlier value in place.
class NormalProbe : public engine::Cloneable<NormalProbe> {
 public:
  void OnCollisionEnter2D(const engine::Collision2D& collision) override {
    if (!collision.contacts.empty()) normal = collision.contacts[0].normal;
  }
  Vec2 normal;
};

TEST_F(PhysicsTest, ContactNormalsPointTowardTheReceiver) {
  Box("Ground", {0, 0}, {10, 1});
  GameObject& crate = Box("Crate", {0, 1.2f}, {1, 1});
  auto& body = crate.AddComponent<Rigidbody2D>();
  auto& probe = crate.AddComponent<NormalProbe>();
  Steps(30);
  // The crate lies on the ground, so the normal it receives points up, from the ground to the
  // crate. GetContacts has to follow the same convention as the callback.
  EXPECT_NEAR(probe.normal.y, 1, 1e-3);
  auto contacts = body.GetContacts();
  ASSERT_FALSE(contacts.empty());
  EXPECT_NEAR(contacts[0].normal.y, 1, 1e-3);
  EXPECT_EQ(contacts[0].collider->gameObject().name, "Ground");
}

TEST_F(PhysicsTest, BodiesAreDrawnBetweenTheirLastTwoPhysicsStates) {
  GameObject& mover = GameObject::Create("Mover");
  auto& body = mover.AddComponent<Rigidbody2D>();
  body.SetBodyType(engine::RigidbodyType2D::Kinematic);
  mover.AddComponent<engine::CircleCollider2D>();
  // At 6 units a second the body advances 0.12 per physics step of 0.02 s, while a frame of 1/60 s
  // accounts for 0.1.
  body.SetVelocity({6, 0});
  Frames(2);
  float last = mover.transform().position().x;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    float x = mover.transform().position().x;
    // 60 frames against 50 steps a second: without interpolation some frames would repeat the last x.
    EXPECT_GT(x, last) << "frame " << frame;
    EXPECT_LE(x, body.position().x + 1e-5f) << "never ahead of the physics state";
    // The lower bound is one step's travel, 6 * 0.02 = 0.12, behind the body; the small extra
    // allows for float rounding.
    EXPECT_GE(x, body.position().x - 6 * 0.02f - 1e-5f) << "at most one step behind";
    last = x;
  }
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsTheBody) {
  GameObject& crate = Box("Crate", {0, 5}, {1, 1});
  auto& body = crate.AddComponent<Rigidbody2D>();
  // Without gravity the height stays at the value set, so y can be compared exactly with 3.
  body.SetGravityScale(0);
  body.SetVelocity({1, 0});
  Steps(5);
  crate.transform().SetPosition({-20, 3, 0});
  Steps(1);
  // The velocity survives the teleport: one step at 1 unit a second adds 0.02 to the new position.
  EXPECT_NEAR(body.position().x, -20 + 0.02f, 1e-4);
  EXPECT_NEAR(body.position().y, 3, 1e-4);
  Frames(1);
  EXPECT_GT(crate.transform().position().x, -20.01f) << "no interpolation across the jump";
}

TEST_F(PhysicsTest, LayersThatIgnoreEachOtherPassThrough) {
  GameObject& ground = Box("Ground", {0, 0}, {10, 1});
  ground.layer = 9;
  // Box has already added the collider when the layer changes, so Refresh is called to bring the
  // collider up to date with it.
  ground.GetComponent<engine::Collider2D>()->Refresh();
  GameObject& ghost = Box("Ghost", {-2, 2}, {1, 1});
  ghost.layer = 8;
  ghost.GetComponent<engine::Collider2D>()->Refresh();
  ghost.AddComponent<Rigidbody2D>();
  GameObject& solid = Box("Solid", {2, 2}, {1, 1});
  solid.AddComponent<Rigidbody2D>();
  // This setting belongs to Physics2D and not to the two objects; the fixture resets it after the
  // test.
  engine::Physics2D::IgnoreLayerCollision(8, 9);
  Steps(60);
  // The ghost has dropped through the ground, while the crate on the default layer stops on it at
  // y = 1.
  EXPECT_LT(ghost.transform().position().y, -1);
  EXPECT_NEAR(solid.transform().position().y, 1, 0.02f);
}

TEST_F(PhysicsTest, ACapsuleRestsOnItsRoundBottom) {
  Box("Ground", {0, 0}, {10, 1});
  GameObject& hero = GameObject::Create("Hero");
  hero.transform().SetPosition({0, 2, 0});
  // Keeps the capsule upright. Lying on its side, its centre would rest at 0.5 + 0.3 instead of
  // 0.5 + 0.8.
  hero.AddComponent<Rigidbody2D>().SetConstraints(engine::FreezeRotation);
  auto& capsule = hero.AddComponent<engine::CapsuleCollider2D>();
  capsule.size = {0.6f, 1.6f};
  Steps(80);
  // Ground top at 0.5; the capsule's centre sits half its height above.
  EXPECT_NEAR(hero.transform().position().y, 0.5f + 0.8f, 0.02f);
  EXPECT_EQ(capsule.fixtures().size(), 3u) << "two circles and a box";
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesItsCollidersInPlaceAsStaticOnes) {
  GameObject& crate = Box("Crate", {0, 3}, {1, 1});
  crate.AddComponent<Rigidbody2D>();
  Steps(10);
  GameObject::Destroy(*crate.GetComponent<Rigidbody2D>());
  // One frame lets the removal take effect before the reference height is read; after it the crate
  // must not fall further.
  Frames(1);
  float y = crate.transform().position().y;
  Steps(20);
  EXPECT_FLOAT_EQ(crate.transform().position().y, y);
  // The ray runs at the crate's resting height, so a hit shows that the collider still exists
  // where the crate stopped.
  auto hit = engine::Physics2D::Raycast({-5, y}, {1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, "Crate");
  EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheParentsBody) {
  GameObject& root = GameObject::Create("Root");
  root.transform().SetPosition({0, 5, 0});
  // The body is added before the child exists, so the foot's collider has to find it later by way
  // of its parent.
  auto& body = root.AddComponent<Rigidbody2D>();
  GameObject& foot = GameObject::Create("Foot");
  foot.transform().SetParent(&root.transform(), false);
  foot.transform().localPosition = {0, -1, 0};
  foot.AddComponent<engine::CircleCollider2D>().radius = 0.25f;
  Box("Ground", {0, 0}, {10, 1});
  Steps(80);
  ASSERT_NE(foot.GetComponent<engine::Collider2D>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(foot.GetComponent<engine::Collider2D>()->attachedRigidbody(), &body);
  // The foot (1 m below the root, radius 0.25) rests on the ground's top at 0.5.
  EXPECT_NEAR(root.transform().position().y, 0.5f + 0.25f + 1, 0.02f);
}

}  // namespace

namespace {

// Writes "Hook receiver<-other" for every enter callback into a shared journal.
class EnterJournal : public engine::Cloneable<EnterJournal> {
 public:
  // The journal is borrowed: the vector must outlive this component. Sharing one vector among
  // objects is what makes the order between receivers visible.
  explicit EnterJournal(std::vector<std::string>* journal) : journal_(journal) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Note("CollisionEnter", c.gameObject->name); }
  void OnTriggerEnter2D(engine::Collider2D& other) override { Note("TriggerEnter", other.gameObject().name); }

 private:
  // Includes the receiver's name, because both sides of a pair write here: a coin landing gives
  // "CollisionEnter Ground<-Coin0" and "CollisionEnter Coin0<-Ground".
  void Note(const char* hook, const std::string& other) {
    journal_->push_back(std::string(hook) + " " + gameObject().name + "<-" + other);
  }
  std::vector<std::string>* journal_;
};

}  // namespace

// Callbacks that start in the same step come pair by pair in ascending collider-id order, the lower id of a
// pair first, whatever the order in which the objects were made (and so where they lie in memory). The
// coins are made in one order and enabled, which hands out their ids, in another.
TEST_F(PhysicsTest, ContactCallbacksComeInColliderIdOrderNotInTheOrderOfCreation) {
  // Ascending, descending and mixed orders: a result that followed creation order could match only
  // the first.
  const std::vector<std::vector<int>> enableOrders = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 5, 0, 3, 1, 4}};
  for (const auto& order : enableOrders) {
    SCOPED_TRACE(testing::PrintToString(order));
    std::vector<std::string> journal;
    std::vector<GameObject*> coins;
    for (int i = 0; i < 6; ++i) {
      GameObject& coin = GameObject::Create("Coin" + std::to_string(i));
      // The coin is inactive before its collider is added, so the collider gets its id on
      // activation and not here.
      coin.SetActive(false);
      // Coins are 1 wide and 1.5 apart, so they never touch one another. Their bottoms at 0.49
      // sink 0.01 into the ground's top at 0.5, so contact begins as soon as they are enabled.
      coin.transform().SetPosition({i * 1.5f, 0.99f, 0});
      coin.AddComponent<Rigidbody2D>().SetConstraints(engine::FreezeAll);
      coin.AddComponent<engine::BoxCollider2D>().size = {1, 1};
      coin.AddComponent<EnterJournal>(&journal);
      coins.push_back(&coin);
    }
    GameObject& ground = Box("Ground", {4, 0}, {20, 1});
    ground.AddComponent<EnterJournal>(&journal);
    GameObject& zone = Box("Zone", {4, 1}, {20, 2}, true);
    zone.AddComponent<EnterJournal>(&journal);
    Steps(1);  // the ground and the zone take the lower ids
    for (int i : order) coins[static_cast<std::size_t>(i)]->SetActive(true);
    Steps(2);

    // The ground's id is below the zone's, so all ground pairs come before the zone pairs. Within
    // each group the coins follow the enabling order: with {5, 4, ...} the first entry is
    // "CollisionEnter Ground<-Coin5".
    std::vector<std::string> expected;
    for (int i : order) {
      std::string coin = "Coin" + std::to_string(i);
      expected.push_back("CollisionEnter Ground<-" + coin);
      expected.push_back("CollisionEnter " + coin + "<-Ground");
    }
    for (int i : order) {
      std::string coin = "Coin" + std::to_string(i);
      expected.push_back("TriggerEnter Zone<-" + coin);
      expected.push_back("TriggerEnter " + coin + "<-Zone");
    }
    EXPECT_EQ(journal, expected);
    // Clears the world for the next order. The step runs while the journal is still in scope,
    // since the components hold a pointer to it.
    for (GameObject* coin : coins) GameObject::Destroy(*coin);
    GameObject::Destroy(ground);
    GameObject::Destroy(zone);
    Steps(1);
  }
}
