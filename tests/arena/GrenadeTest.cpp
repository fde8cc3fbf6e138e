// Grenades: thrown by a client that is not the master, created by the master alone, flown by it and
// followed by the copies, exploding once on every client with one square cut that leaves every client's
// terrain alike, hurting its own thrower; the copies' interpolation and turn; the grenade's load timer.
#include <cmath>
#include <limits>

#include "ArenaFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "match/arena/Grenade.h"
#include "match/arena/GrenadeCooldown.h"

namespace {

// The thrower's side of the throw: its owner sends ThrowGrenade to all, and every client asks for the
// grenade, as a character does.
class TestThrower : public engine::Component {
 public:
  void ThrowGrenade(int throwerId, int powerUps) {
    auto* context = bb::MatchContext::For(gameObject());
    made = bb::Grenade::Throw(*context, transform().position(), {2, 4}, throwerId, powerUps) != nullptr;
    ++requests;
  }
  bool made = false;
  int requests = 0;
};

class GrenadeTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    net::NetworkCalls::Register<TestThrower>("ThrowGrenade", &TestThrower::ThrowGrenade);
    engine::Prefabs::Register("TestThrower", [](engine::GameObject& object) { object.AddComponent<TestThrower>(); });
  }

  static std::vector<bb::Grenade*> Grenades(const Client& client) {
    std::vector<bb::Grenade*> found;
    for (auto& grenade : client.match->arena.grenades)
      if (grenade) found.push_back(grenade.get());
    return found;
  }
};

TEST_F(GrenadeTest, ThrownByAnotherClientTheMasterMakesItAndItExplodesAndCutsOnceOnEveryClient) {
  Client master = Join("master");
  Client thrower = Join("thrower");
  master.match->MakeTerrain({-4, 2}, 320, 192);
  thrower.match->MakeTerrain({-4, 2}, 320, 192);
  const std::uint64_t untouched = master.match->terrain->MaskHash();
  Box("Ground", {0, -3.5f}, {40, 1});
  // Where the grenade comes down: a character (not networked, so the master's blast alone can hurt it).
  engine::GameObject& self = Box("Thrower's character", {1.5f, -2.3f}, {0.8f, 1.4f});
  self.tag = bb::combat_tags::Player;

  engine::GameObject* hand = thrower.Context().Instantiate("TestThrower", {0, -1, 0});
  ASSERT_NE(hand, nullptr);
  const int handView = thrower.Context().ViewIdOf(*hand);
  ASSERT_TRUE(StepUntil([&] { return On<TestThrower>(master, handView) != nullptr; }));
  ASSERT_TRUE(thrower.Context().SendCall(*hand, "ThrowGrenade", net::CallTarget::All,
                                         {net::Value(thrower.Actor()), net::Value(2)}));

  // The thrower's own request is refused quietly; the master's makes the one grenade every client sees.
  EXPECT_FALSE(hand->GetComponent<TestThrower>()->made);
  ASSERT_TRUE(StepUntil([&] { return Grenades(master).size() == 1 && Grenades(thrower).size() == 1; }));
  EXPECT_TRUE(On<TestThrower>(master, handView)->made);
  bb::Grenade* flying = Grenades(master).front();
  bb::Grenade* copy = Grenades(thrower).front();
  const int damage = flying->damage;
  EXPECT_TRUE(flying->Driving());
  EXPECT_FALSE(copy->Driving());
  EXPECT_EQ(copy->ThrowerId(), thrower.Actor());
  EXPECT_EQ(copy->PlayerPowerUps(), 2);

  // The copy follows the driver's stream (how closely is the interpolation's test below: here the
  // server keeps real time while the frames run on a fast clock); both hear the same bounces.
  int masterSounds = 0, copySounds = 0;
  bool copyMoved = false;
  const engine::Vec2 start = copy->transform().position().xy();
  ASSERT_TRUE(StepUntil([&] {
    // Each one's count until it goes: the copy hears every bounce before it hears the blast.
    if (Grenades(master).size() == 1) masterSounds = Grenades(master).front()->CollisionSounds();
    if (Grenades(thrower).size() == 1) {
      bb::Grenade* shown = Grenades(thrower).front();
      copySounds = shown->CollisionSounds();
      if (engine::Vec2::Distance(shown->transform().position().xy(), start) > 0.5f) copyMoved = true;
    }
    return master.match->effects.Count("Explosion") == 1 && thrower.match->effects.Count("Explosion") == 1 &&
           Grenades(master).empty() && Grenades(thrower).empty();
  }));
  EXPECT_TRUE(copyMoved);
  EXPECT_GE(masterSounds, 1);
  EXPECT_EQ(copySounds, masterSounds);

  StepFor(120);
  for (const Client* client : {&master, &thrower}) {
    SCOPED_TRACE(client == &master ? "master" : "thrower");
    EXPECT_EQ(client->match->effects.Count("Explosion"), 1);
    ASSERT_EQ(client->match->cuts.size(), 1u);
    EXPECT_EQ(client->match->cuts[0].shape, static_cast<int>(bb::CutShape::Square));
    EXPECT_FLOAT_EQ(client->match->cuts[0].size.x, 9);
    EXPECT_FLOAT_EQ(client->match->cuts[0].size.y, 9);
  }
  EXPECT_NE(master.match->terrain->MaskHash(), untouched);
  EXPECT_EQ(master.match->terrain->MaskHash(), thrower.match->terrain->MaskHash());

  // Only the driver's blast hurts, and it spares nobody: the thrower's own character takes the damage.
  ASSERT_EQ(master.match->hits.size(), 1u);
  EXPECT_EQ(master.match->hits[0].target, "Thrower's character");
  EXPECT_EQ(master.match->hits[0].attackerId, thrower.Actor());
  EXPECT_EQ(master.match->hits[0].powerUps, 2);
  EXPECT_EQ(master.match->hits[0].damage, damage);
  EXPECT_TRUE(thrower.match->hits.empty());
}

TEST_F(GrenadeTest, BlastReachesWhatCoverDoesNotShieldAndHitsCratesHarder) {
  Client master = Join("master");
  engine::Physics2D::SetGravity({0, 0});
  ASSERT_NE(bb::Grenade::Throw(master.Context(), {0, 0, 0}, {0, 0}, 7, 1), nullptr);
  engine::GameObject& open = Box("In the open", {2, 0}, {0.8f, 1.4f});
  open.tag = bb::combat_tags::Player;
  engine::GameObject& covered = Box("Behind a wall", {-2.5f, 0}, {0.8f, 1.4f});
  covered.tag = bb::combat_tags::Player;
  Box("Wall", {-1.2f, 0}, {0.3f, 3});
  engine::GameObject* crate = master.Context().InstantiateRoomObject(bb::arena_prefabs::PowerUpCrate, {0, 2, 0});
  ASSERT_NE(crate, nullptr);
  crate->name = "Crate";
  engine::GameObject& far = Box("Out of reach", {6, 0}, {0.8f, 1.4f});
  far.tag = bb::combat_tags::Player;

  ASSERT_TRUE(StepUntil([&] { return master.match->effects.Count("Explosion") == 1; }));
  std::map<std::string, arenatest::Hit> byTarget;
  for (const auto& hit : master.match->hits) byTarget[hit.target] = hit;
  ASSERT_EQ(byTarget.size(), 2u);
  EXPECT_EQ(byTarget["In the open"].damage, 60);
  EXPECT_EQ(byTarget["In the open"].attackerId, 7);
  EXPECT_EQ(byTarget["Crate"].damage, 300);
  EXPECT_EQ(byTarget["Crate"].powerUps, 1);
}

TEST(GrenadeCopy, FollowsAtTenTimesTheFrameTimeAndTurnsAtMostFourHundredDegreesASecond) {
  struct Case {
    engine::Vec2 at, moveTo;
    float rotation, rotTo, dt;
    engine::Vec2 expectedAt;
    float expectedRotation;
  };
  const Case cases[] = {
      {{0, 0}, {10, 0}, 0, 0, 0.02f, {2, 0}, 0},     // a fifth of the way at 50 frames a second
      {{0, 0}, {10, -5}, 0, 0, 0.2f, {10, -5}, 0},   // a long frame lands on the target, not past it
      {{0, 0}, {0, 0}, 0, 90, 0.1f, {0, 0}, 40},     // 400 degrees a second
      {{0, 0}, {0, 0}, 0, 10, 0.1f, {0, 0}, 10},     // stops at the target
      {{0, 0}, {0, 0}, 350, 10, 0.1f, {0, 0}, 310},  // the plain difference: no wrap through 360
  };
  for (const Case& c : cases) {
    const bb::GrenadePose pose = bb::FollowStream({c.at, c.rotation}, {c.moveTo, c.rotTo}, c.dt);
    EXPECT_NEAR(pose.position.x, c.expectedAt.x, 1e-4f);
    EXPECT_NEAR(pose.position.y, c.expectedAt.y, 1e-4f);
    EXPECT_NEAR(pose.rotation, c.expectedRotation, 1e-3f);
  }
}

TEST(GrenadeCooldown, ReadyAtOnceThenOnlyAfterMoreThanTheLoadTime) {
  bb::GrenadeCooldown load;
  EXPECT_TRUE(load.Ready());
  EXPECT_FALSE(load.ShowProgress());
  ASSERT_TRUE(load.TryThrow());
  EXPECT_FALSE(load.TryThrow());
  load.Step(1);
  EXPECT_TRUE(load.ShowProgress());
  EXPECT_FLOAT_EQ(load.ProgressFill(), 0.8f);
  load.Step(4);
  EXPECT_FALSE(load.Ready());  // exactly the load time is not yet enough
  EXPECT_FALSE(load.TryThrow());
  load.Step(0.01f);
  EXPECT_TRUE(load.TryThrow());
  load.Reset();
  EXPECT_TRUE(load.Ready());
}

}  // namespace

namespace {

class GrenadeTakeoverTest : public ArenaTest {};

TEST_F(GrenadeTakeoverTest, WhenTheMasterLeavesMidFlightTheNewMasterFliesItAndSetsItOff) {
  Client first = Join("first");
  Client second = Join("second");
  Box("Ground", {0, -3.5f}, {40, 1});
  engine::GameObject& bystander = Box("Bystander", {0.6f, -2.3f}, {0.8f, 1.4f});
  bystander.tag = bb::combat_tags::Player;
  engine::GameObject* grenade = bb::Grenade::Throw(first.Context(), {0, 0, 0}, {0, 1}, first.Actor(), 0);
  ASSERT_NE(grenade, nullptr);
  const int view = first.Context().ViewIdOf(*grenade);
  ASSERT_TRUE(StepUntil([&] { return On<bb::Grenade>(second, view) != nullptr; }));
  StepFor(10);
  EXPECT_FALSE(On<bb::Grenade>(second, view)->Driving());

  ASSERT_TRUE(first.side->client().LeaveRoom());
  ASSERT_TRUE(StepUntil([&] { return second.Context().IsMasterClient(); }));
  ASSERT_TRUE(StepUntil([&] { return second.match->effects.Count("Explosion") == 1; }));
  EXPECT_EQ(second.match->hits.size(), 1u);  // the new master's blast hurt the bystander
  ASSERT_TRUE(StepUntil([&] { return On<bb::Grenade>(second, view) == nullptr; }));
}

}  // namespace
