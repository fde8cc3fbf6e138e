// Portals: a character sent through on every client by the client that drives it, not sent back by the
// exit it came out of until it has left that exit once, an exit-only portal that sends nobody on, a
// portal with several exits using each of them, and a call for a character that is not here.
#include <set>

#include "ArenaFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "match/GameMap.h"
#include "match/arena/Portal.h"

namespace {

using arenatest::Traveller;

bb::PortalLayout At(const std::string& name, float x, std::vector<std::string> exits, int index) {
  bb::PortalLayout portal;
  portal.name = name;
  portal.viewId = net::SceneViewIds::Portal(index);
  portal.position = {x, 0, 0};
  portal.size = {1, 2};
  portal.exits = std::move(exits);
  return portal;
}

class PortalTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    engine::Physics2D::SetGravity({0, 0});
    engine::Prefabs::Register("TestTraveller", [](engine::GameObject& object) {
      object.tag = bb::combat_tags::Player;
      auto& body = object.AddComponent<engine::Rigidbody2D>();
      body.SetConstraints(engine::FreezeAll);
      body.SetGravityScale(0);
      object.AddComponent<engine::CircleCollider2D>().radius = 0.3f;
      object.AddComponent<Traveller>();
    });
    // A and B lead to each other; C is an exit only; D leads to C.
    layout_.mapName = "Portals";
    layout_.portals = {At("A", 0, {"B"}, 0), At("B", 10, {"A"}, 1), At("C", 20, {}, 2), At("D", 30, {"C"}, 3)};
  }

  // The client's copy of the map with its portals on their scene views.
  std::vector<bb::Portal*> Portals(const Client& client) {
    bb::GameMap& map = bb::GameMap::Create(layout_);
    return bb::Portal::AttachAll(map, &client.Context());
  }

  Traveller* TravellerOf(const Client& owner, engine::Vec3 at) {
    engine::GameObject* object = owner.Context().Instantiate("TestTraveller", at, 0, {net::Value(owner.Actor())});
    return object ? object->GetComponent<Traveller>() : nullptr;
  }

  static float X(const Traveller* traveller) { return traveller->transform().position().x; }

  bb::GameMapLayout layout_;
};

TEST_F(PortalTest, TheDriverSendsItThroughEverywhereAndTheExitDoesNotSendItBackUntilItHasLeft) {
  Client master = Join("master");
  Client owner = Join("owner");
  std::vector<bb::Portal*> masterPortals = Portals(master);
  std::vector<bb::Portal*> ownerPortals = Portals(owner);
  ASSERT_EQ(ownerPortals.size(), 4u);
  EXPECT_EQ(ownerPortals[0]->exits.size(), 1u);
  EXPECT_TRUE(ownerPortals[2]->IsExitOnly());

  Traveller* walker = TravellerOf(owner, {-5, 0, 0});
  ASSERT_NE(walker, nullptr);
  const int view = owner.Context().ViewIdOf(walker->gameObject());
  ASSERT_TRUE(StepUntil([&] { return On<Traveller>(master, view) != nullptr; }));
  Traveller* copy = On<Traveller>(master, view);
  StepFor(5);

  walker->transform().SetPosition({0, 0, 0});  // into A
  ASSERT_TRUE(StepUntil([&] { return X(walker) == 10 && X(copy) == 10; }));
  StepFor(40);  // standing inside B, which leads back to A
  EXPECT_EQ(X(walker), 10);
  EXPECT_EQ(walker->teleports, 1);
  EXPECT_EQ(copy->teleports, 1);
  EXPECT_EQ(ownerPortals[1]->Arriving(), std::vector<int>{owner.Actor()});
  for (const Client* client : {&master, &owner}) {
    EXPECT_EQ(client->match->effects.Count("PortalEnter"), 1);
    EXPECT_EQ(client->match->effects.Count("PortalExit"), 1);
  }

  walker->transform().SetPosition({13, 0, 0});  // out of B
  ASSERT_TRUE(StepUntil([&] { return ownerPortals[1]->Arriving().empty(); }));
  walker->transform().SetPosition({10, 0, 0});  // and into B again: now it goes through
  ASSERT_TRUE(StepUntil([&] { return X(walker) == 0 && X(copy) == 0; }));
  EXPECT_EQ(ownerPortals[0]->Arriving(), std::vector<int>{owner.Actor()});
  EXPECT_EQ(master.match->effects.Count("PortalEnter"), 2);
}

TEST_F(PortalTest, AnExitOnlyPortalSendsNobodyOnYetCharactersComeOutOfIt) {
  Client master = Join("master");
  std::vector<bb::Portal*> portals = Portals(master);
  Traveller* walker = TravellerOf(master, {25, 0, 0});
  ASSERT_NE(walker, nullptr);
  StepFor(5);

  walker->transform().SetPosition({20, 0, 0});  // into C
  StepFor(40);
  EXPECT_EQ(X(walker), 20);
  EXPECT_EQ(walker->teleports, 0);
  EXPECT_EQ(master.match->effects.Count("PortalEnter"), 0);

  walker->transform().SetPosition({30, 0, 0});  // into D, which leads to C
  ASSERT_TRUE(StepUntil([&] { return X(walker) == 20; }));
  StepFor(40);
  EXPECT_EQ(walker->teleports, 1);
  EXPECT_EQ(portals[2]->Arriving(), std::vector<int>{master.Actor()});

  // A call for a player who has no character here changes nothing.
  portals[0]->TriggerPortal(master.Actor() + 50, net::CallInfo{master.Actor(), portals[0] ? 100 : 0, 0});
  EXPECT_EQ(walker->teleports, 1);
}

TEST_F(PortalTest, WithSeveralExitsEachMayBeTakenAndWithOneAlwaysThatOne) {
  engine::Random::Seed(3);
  auto portal = [](const char* name, float x) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition({x, 0, 0});
    return &object.AddComponent<bb::Portal>();
  };
  bb::Portal* entry = portal("Entry", 0);
  bb::Portal* single = portal("Single", 50);
  std::vector<bb::Portal*> exits{portal("One", 10), portal("Two", 20), portal("Three", 30)};
  for (bb::Portal* exit : exits) entry->exits.emplace_back(exit);
  single->exits.emplace_back(exits[1]);
  engine::GameObject& object = engine::GameObject::Create("Walker");
  Traveller& walker = object.AddComponent<Traveller>();
  walker.playerId = 4;

  std::set<float> reached;
  for (int i = 0; i < 60; ++i) {
    entry->DoEnterPortal(walker);
    reached.insert(X(&walker));
    single->DoEnterPortal(walker);
    EXPECT_EQ(X(&walker), 20);
  }
  EXPECT_EQ(reached, (std::set<float>{10, 20, 30}));
}

}  // namespace
