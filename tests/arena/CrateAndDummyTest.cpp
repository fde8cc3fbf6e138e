// Crates and tutorial dummies: the damage rule, hits from two clients in one step breaking a crate once
// with one drop from the master, hits after the end or after the break changing nothing, the master's
// crate placement, and a dummy's death on every client, a late joiner's included.
#include <set>

#include "ArenaFixture.h"
#include "engine/core/Prefabs.h"
#include "match/arena/ArenaPrefabs.h"
#include "match/arena/PowerUpCrate.h"
#include "match/arena/TutorialDummyEnemy.h"

namespace {

using arenatest::TestMatch;

TEST(PowerUpDamage, TenPerCentMorePerPowerUpTruncated) {
  struct Case {
    int value, powerUps, expected;
  };
  const Case cases[] = {
      {1000, 2, 1200}, {10, 3, 13}, {10, 0, 10}, {10, 9, 19}, {7, 1, 7}, {0, 4, 0}, {-5, 0, -5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bb::PowerUpDamage(c.value, c.powerUps), c.expected) << c.value << " with " << c.powerUps;
}

class CrateTest : public ArenaTest {
 protected:
  static int DropsSeen(const Client& client) {
    int count = 0;
    for (auto* object : engine::GameObject::FindObjectsOfType<net::NetworkView>())
      if (object->prefab() == TestMatch::PowerUpPrefab && object->system() == client.side->system.get()) ++count;
    return count;
  }
};

TEST_F(CrateTest, TwoHitsInOneStepFromTwoClientsBreakItOnceWithOneDrop) {
  Client master = Join("master");
  Client other = Join("other");
  const std::vector<bb::CrateSpawnPoint> points{{{3, 0, 0}}};
  std::vector<engine::GameObject*> made = bb::SpawnCrates(master.Context(), points, 1, 5);
  ASSERT_EQ(made.size(), 1u);
  const int view = master.Context().ViewIdOf(*made[0]);
  ASSERT_TRUE(StepUntil([&] { return On<bb::PowerUpCrate>(other, view) != nullptr; }));
  bb::PowerUpCrate* mine = On<bb::PowerUpCrate>(master, view);
  bb::PowerUpCrate* copy = On<bb::PowerUpCrate>(other, view);
  app->Step();
  EXPECT_EQ(copy->Hp(), bb::PowerUpCrate::DefaultMaxHp);
  ASSERT_EQ(master.match->arena.crates.size(), 1u);

  // A hit of 0 changes nothing, yet its number shows on every client.
  copy->ApplyDamage(0, 0);
  ASSERT_TRUE(StepUntil([&] { return master.match->effects.popups.size() == 1; }));
  EXPECT_EQ(mine->Hp(), 3500);

  // Two shots land in the same step, one on each client: together they take more than is left.
  mine->ApplyDamage(1500, 0);
  copy->ApplyDamage(1000, 2);
  copy->ApplyDamage(900, 0);  // and one more after the break
  ASSERT_TRUE(StepUntil(
      [&] { return On<bb::PowerUpCrate>(master, view) == nullptr && On<bb::PowerUpCrate>(other, view) == nullptr; }));
  StepFor(60);
  EXPECT_EQ(master.match->drops, 1);
  EXPECT_EQ(other.match->drops, 0);
  EXPECT_EQ(DropsSeen(master), 1);
  EXPECT_EQ(DropsSeen(other), 1);
  EXPECT_TRUE(master.match->arena.crates.empty());
  EXPECT_TRUE(other.match->arena.crates.empty());
  EXPECT_EQ(master.match->effects.popups, (std::vector<int>{0, 1500, 1200, 900}));
}

TEST_F(CrateTest, HitsAfterTheMatchIsOverAreIgnored) {
  Client master = Join("master");
  std::vector<engine::GameObject*> made = bb::SpawnCrates(master.Context(), {{{0, 0, 0}}}, 1, 1);
  ASSERT_EQ(made.size(), 1u);
  auto* crate = made[0]->GetComponent<bb::PowerUpCrate>();
  app->Step();
  master.match->gameOver = true;
  crate->ApplyDamage(5000, 0);
  StepFor(30);
  EXPECT_EQ(crate->Hp(), 3500);
  EXPECT_FALSE(crate->IsDead());
  EXPECT_EQ(master.match->drops, 0);
}

TEST_F(CrateTest, TheMasterPlacesTheAskedNumberOnDistinctPointsAlikeForOneSeed) {
  Client master = Join("master");
  Client other = Join("other");
  std::vector<bb::CrateSpawnPoint> points;
  for (int i = 0; i < 6; ++i) points.push_back({{static_cast<float>(i * 4), 0, 0}});
  EXPECT_TRUE(bb::SpawnCrates(other.Context(), points, 3, 9).empty());

  auto placed = [&](std::uint32_t seed, int amount) {
    std::vector<float> xs;
    for (auto* crate : bb::SpawnCrates(master.Context(), points, amount, seed)) {
      xs.push_back(crate->transform().position().x);
      master.Context().Destroy(*crate);
    }
    return xs;
  };
  const std::vector<float> first = placed(9, 3);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(std::set<float>(first.begin(), first.end()).size(), 3u);
  EXPECT_EQ(placed(9, 3), first);
  // More asked than the map has: one on every point.
  const std::vector<float> all = placed(9, 10);
  EXPECT_EQ(std::set<float>(all.begin(), all.end()).size(), 6u);
}

TEST_F(CrateTest, HitsThatArriveBeforeItsFirstFrameStillCount) {
  // On one client: the hit lands on a crate that has not had its first frame yet.
  engine::GameObject* local = engine::Prefabs::Instantiate(bb::arena_prefabs::PowerUpCrate, {0, 0, 0});
  ASSERT_NE(local, nullptr);
  auto* fresh = local->GetComponent<bb::PowerUpCrate>();
  fresh->maxHp = 1000;  // set after creation, as the weapons range does
  fresh->HurtCrate(300, 0);
  fresh->HurtCrate(100, 5);
  app->Step();
  EXPECT_EQ(fresh->Hp(), 550);

  // In a room: a late joiner replays the buffered hits as its copy is made, before the copy's first frame.
  Client master = Join("master");
  std::vector<engine::GameObject*> made = bb::SpawnCrates(master.Context(), {{{3, 0, 0}}}, 1, 1);
  ASSERT_EQ(made.size(), 1u);
  const int view = master.Context().ViewIdOf(*made[0]);
  auto* crate = made[0]->GetComponent<bb::PowerUpCrate>();
  app->Step();
  crate->ApplyDamage(1500, 0);
  ASSERT_TRUE(StepUntil([&] { return crate->Hp() == 2000; }));
  Client late = Join("late");
  ASSERT_TRUE(StepUntil([&] { return On<bb::PowerUpCrate>(late, view) != nullptr; }));
  app->Step();
  EXPECT_EQ(On<bb::PowerUpCrate>(late, view)->Hp(), 2000);
  EXPECT_EQ(late.match->effects.popups, (std::vector<int>{1500}));
}

class DummyTest : public ArenaTest {};

TEST_F(DummyTest, ItDiesOnEveryClientAndALateJoinerReplaysTheDeath) {
  const std::vector<engine::Vec3> points{{0, 0, 0}, {5, 0, 0}};
  Client master = Join("master", false);
  bb::TutorialDummyEnemy::PlaceAll(&master.Context(), points);
  Enter(*master.side);
  Client other = Join("other", false);
  bb::TutorialDummyEnemy::PlaceAll(&other.Context(), points);
  Enter(*other.side);
  const int first = net::SceneViewIds::TutorialDummy(0);
  StepFor(5);
  ASSERT_EQ(master.match->arena.dummies.size(), 2u);
  ASSERT_EQ(other.match->arena.dummies.size(), 2u);

  // A client that does not drive the dummies hits one twice: 390 and 390 of its 500.
  bb::TutorialDummyEnemy* target = On<bb::TutorialDummyEnemy>(other, first);
  target->ApplyDamage(300, 3);
  ASSERT_TRUE(StepUntil([&] { return On<bb::TutorialDummyEnemy>(master, first)->Hp() == 110; }));
  EXPECT_FALSE(On<bb::TutorialDummyEnemy>(master, first)->IsDead());
  target->ApplyDamage(300, 3);
  ASSERT_TRUE(StepUntil([&] {
    return On<bb::TutorialDummyEnemy>(master, first) == nullptr && On<bb::TutorialDummyEnemy>(other, first) == nullptr;
  }));
  EXPECT_EQ(master.match->arena.dummies.size(), 1u);
  EXPECT_EQ(other.match->arena.dummies.size(), 1u);
  EXPECT_EQ(On<bb::TutorialDummyEnemy>(master, net::SceneViewIds::TutorialDummy(1))->Hp(), 500);

  Client late = Join("late", false);
  bb::TutorialDummyEnemy::PlaceAll(&late.Context(), points);
  Enter(*late.side);
  ASSERT_TRUE(StepUntil([&] { return On<bb::TutorialDummyEnemy>(late, first) == nullptr; }));
  EXPECT_EQ(late.match->arena.dummies.size(), 1u);
  EXPECT_EQ(late.match->effects.popups, (std::vector<int>{390, 390}));
}

}  // namespace
