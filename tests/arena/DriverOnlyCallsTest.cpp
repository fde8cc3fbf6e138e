// Calls that only the driver of an arena object may make, sent by another client, change nothing: a
// crate's final hit points, a grenade's blast, a portal trip for somebody else's character.
#include "ArenaFixture.h"
#include "match/GameMap.h"
#include "match/arena/Grenade.h"
#include "match/arena/Portal.h"
#include "match/arena/PowerUpCrate.h"

namespace {

using arenatest::Traveller;

class DriverOnlyCallsTest : public ArenaTest {};

TEST_F(DriverOnlyCallsTest, AnotherClientCannotBreakACrateDetonateAGrenadeOrMoveSomebodyThroughAPortal) {
  // With no gravity and a throw velocity of zero, nothing sets the grenade moving, so it stays
  // clear of the crate until its fuse ends.
  engine::Physics2D::SetGravity({0, 0});
  engine::Prefabs::Register("TestTraveller", [](engine::GameObject& object) {
    object.tag = bb::combat_tags::Player;
    object.AddComponent<Traveller>();
  });
  // The two portals lead to each other. Portal A, the nearer one, stands 60 units from the walker
  // at x = -20, so only a call could send the walker through.
  bb::GameMapLayout layout;
  bb::PortalLayout a, b;
  a.name = "A", a.viewId = net::SceneViewIds::Portal(0), a.position = {40, 0, 0}, a.size = {1, 2}, a.exits = {"B"};
  b.name = "B", b.viewId = net::SceneViewIds::Portal(1), b.position = {50, 0, 0}, b.size = {1, 2}, b.exits = {"A"};
  layout.portals = {a, b};

  Client master = Join("master");
  Client other = Join("other");
  // Each client builds its own map, and the shared scene view ids pair the portals up. The other
  // client's list is kept because the portal call goes out from its copy.
  std::vector<bb::Portal*> otherPortals = bb::Portal::AttachAll(bb::GameMap::Create(layout), &other.Context());
  bb::Portal::AttachAll(bb::GameMap::Create(layout), &master.Context());
  engine::GameObject* crate = master.Context().InstantiateRoomObject(bb::arena_prefabs::PowerUpCrate, {0, 0, 0});
  engine::GameObject* grenade = bb::Grenade::Throw(master.Context(), {10, 0, 0}, {0, 0}, master.Actor(), 0);
  // The spawn value is what Traveller::Start reads as its player id, so the portal call below can
  // name this character by the master's actor number.
  engine::GameObject* walker =
      master.Context().Instantiate("TestTraveller", {-20, 0, 0}, 0, {net::Value(master.Actor())});
  ASSERT_TRUE(crate && grenade && walker);
  const int crateView = master.Context().ViewIdOf(*crate);
  const int grenadeView = master.Context().ViewIdOf(*grenade);
  const int walkerView = master.Context().ViewIdOf(*walker);
  // The calls are sent on the other client's copies, so all three must exist there first.
  ASSERT_TRUE(StepUntil([&] {
    return On<bb::PowerUpCrate>(other, crateView) && On<bb::Grenade>(other, grenadeView) &&
           On<Traveller>(other, walkerView);
  }));
  StepFor(3);

  engine::GameObject& crateCopy = On<bb::PowerUpCrate>(other, crateView)->gameObject();
  engine::GameObject& grenadeCopy = On<bb::Grenade>(other, grenadeView)->gameObject();
  // Zero hit points would break the crate if the master accepted them. Expecting the send to
  // succeed matters: a call that never left would let the checks below pass without testing
  // anything.
  EXPECT_TRUE(other.Context().SendCall(crateCopy, bb::PowerUpCrate::UpdateOtherCratesCall, net::CallTarget::Others,
                                       {net::Value(0)}));
  EXPECT_TRUE(
      other.Context().SendCall(grenadeCopy, bb::Grenade::ExplodeCall, net::CallTarget::Others, {net::Value(0)}));
  EXPECT_TRUE(other.Context().SendCall(otherPortals[0]->gameObject(), bb::Portal::TriggerPortalCall,
                                       net::CallTarget::Others, {net::Value(master.Actor())}));
  // Long enough for the calls to arrive, but it must end before the fuse does, or the real blast
  // would spoil the zero explosion count.
  StepFor(20);

  auto* masterCrate = On<bb::PowerUpCrate>(master, crateView);
  ASSERT_NE(masterCrate, nullptr);
  EXPECT_EQ(masterCrate->Hp(), bb::PowerUpCrate::DefaultMaxHp);
  EXPECT_EQ(master.match->drops, 0);
  ASSERT_NE(On<bb::Grenade>(master, grenadeView), nullptr);
  EXPECT_FALSE(On<bb::Grenade>(master, grenadeView)->Exploded());
  EXPECT_EQ(master.match->effects.Count("Explosion"), 0);
  EXPECT_EQ(walker->GetComponent<Traveller>()->teleports, 0);
  EXPECT_EQ(walker->transform().position().x, -20);

  // The master's own grenade still goes off when its fuse ends.
  ASSERT_TRUE(StepUntil([&] { return master.match->effects.Count("Explosion") == 1; }));
}

}  // namespace
