// The weapons range on the game's room client (and without one): each hero's gun, fired at the range's
// targets by a pull of the trigger, hurts a dummy by the hero's damage at its level; broken targets come
// back at their points; the hero and level choice stays within the game data.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "GameRoom.h"
#include "data/ProtoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "engine/ui/Selectable.h"
#include "match/arena/HitPointTarget.h"
#include "match/arena/PowerUpCrate.h"
#include "match/arena/TutorialDummyEnemy.h"
#include "match/character/PlayerController.h"
#include "match/weapons/Weapon.h"
#include "platform/MatchContext.h"
#include "sandbox/SandboxRoom.h"
#include "sandbox/WeaponsRangeHud.h"
#include "sandbox/WeaponsRangeMatch.h"
#include "sandbox/WeaponsRangeScene.h"
#include "shooter/ItemPickups.h"
#include "support/PhysicsAppTest.h"

namespace {

using shooter::RangeTargetKind;
using shooter::WeaponsRangeMatch;

// One pull of the trigger, auto-aimed as a tap on the aim stick is, on the next fixed step after Pull.
class TriggerFinger : public shooter::InputSource {
 public:
  // Without an aim the shot picks its own target; with one it flies that way.
  engine::Vec2 aim;
  // Arms one shot. Pulls made before the next step merge into one, since the flag holds only yes
  // or no.
  void Pull() { pending_ = true; }
  // Hands a pull over once: pressed and held are true for a single step, then the flag is cleared
  // and the trigger reads as released. A pull with a zero aim sets autoAim; with an aim of {1, 0}
  // autoAim stays off and that direction is passed on.
  shooter::CharacterInput TakeStepInput() override {
    shooter::CharacterInput in;
    in.aim = aim;
    in.shootPressed = in.shootHeld = pending_;
    in.autoAim = pending_ && aim.SqrLength() == 0;
    pending_ = false;
    return in;
  }

 private:
  bool pending_ = false;
};

// Reads the expected damage from the game data, so the checks follow a change of balance. Gives -1
// when the data is not loaded or has no row for the hero.
int HeroDamage(int heroType, int level) {
  auto data = bb::ProtoData::Instance();
  if (!data || !data->HeroStatDatas) return -1;
  for (const auto& row : *data->HeroStatDatas)
    if (static_cast<int>(row.Hero) == heroType) return row.AttackAtLevel(level);
  return -1;
}

// Hit points the range's targets have lost altogether.
int LostHp(const WeaponsRangeMatch& range) {
  // A target that is broken just now has no object and adds nothing, so the sum covers only the
  // targets standing.
  int lost = 0;
  for (std::size_t i = 0; i < range.targets.size(); ++i)
    if (engine::GameObject* target = range.TargetAt(i)) {
      auto* hp = target->GetComponent<bb::HitPointTarget>();
      lost += hp->MaxHp() - hp->Hp();
    }
  return lost;
}

// Runs the range scene against a game room. After SetUp, range points at a match whose hero and
// first target exist, so a test can use both straight away.
class WeaponsRangeInRoom : public ::testing::Test {
 public:
  // Frames from the room's join until every target stood.
  int framesToTargets = -1;

 protected:
  // The order matters: physics and room are built on the app, and the scene is loaded only once
  // the room has started. The waits then go from the join, to the targets, to the hero.
  void SetUp() override {
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app = std::make_unique<engine::Application>(config);
    physics = std::make_unique<engine::PhysicsWorld>(app.get());
    room = std::make_unique<GameRoom>(*app);
    ASSERT_TRUE(room->started);
    shooter::RegisterWeaponsRangeScene();
    engine::SceneManager::LoadScene("WeaponsRange");
    ASSERT_TRUE(StepUntil([&] {
      auto* session = engine::GameObject::FindObjectOfType<shooter::SandboxRoom>();
      return session && session->joined();
    }));
    // The targets are checked before each step, so targets that stand at the join give 0. If they
    // are not all up within 600 frames, framesToTargets stays -1.
    for (int frame = 0; frame < 600 && framesToTargets < 0; ++frame) {
      range = engine::GameObject::FindObjectOfType<WeaponsRangeMatch>();
      bool all = range != nullptr;
      for (std::size_t i = 0; all && i < range->targets.size(); ++i) all = range->TargetAt(i) != nullptr;
      if (all) framesToTargets = frame;
      else app->Step();
    }
    // The match is looked up again on each try, so range ends up as the one that passed the
    // condition.
    ASSERT_TRUE(StepUntil([&] {
      range = engine::GameObject::FindObjectOfType<WeaponsRangeMatch>();
      return range && range->Hero() && range->TargetAt(0);
    }));
  }
  // Takes things down in the reverse order of SetUp: the objects while room and physics still
  // exist, then those two, and last the app they were built on.
  void TearDown() override {
    // Walks a copy of the list, so that destroying objects cannot disturb the loop.
    for (engine::GameObject* object : std::vector<engine::GameObject*>(app->world().Objects()))
      engine::GameObject::Destroy(*object);
    app->world().FlushDestroyed();
    room.reset();
    physics.reset();
    app.reset();
  }
  // Steps the app until the condition holds, for at most the given number of frames. The condition
  // is tested before each step, so one that already holds costs no frame. It is called once more
  // for the result, so it must give the same answer when asked twice in a row.
  template <typename Done>
  bool StepUntil(Done done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) app->Step();
    return done();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->Step();
  }

  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<GameRoom> room;
  WeaponsRangeMatch* range = nullptr;
};

TEST_F(WeaponsRangeInRoom, EachHerosGunDamagesADummyByItsDamageAtTheChosenLevel) {
  struct Case {
    int hero, level;
  };
  // The cases share one room, so each round has to start from a new character, fresh counts and
  // whole targets.
  for (const Case c : {Case{0, 1}, Case{1, 3}, Case{2, 5}}) {
    SCOPED_TRACE(testing::Message() << "hero " << c.hero << " level " << c.level);
    range->SwitchHero(c.hero, c.level);
    bb::PlayerController* hero = nullptr;
    // The switch takes effect over some frames. Waiting for type, level and weapon together keeps
    // the test from going on with the previous character, and the lambda leaves the right one in
    // hero.
    ASSERT_TRUE(StepUntil([&] {
      hero = range->Hero();
      return hero && hero->currentHeroType == c.hero && hero->curWeapon() && hero->level() == c.level;
    }));
    EXPECT_NE(bb::MatchContext::For(hero->gameObject())->ViewIdOf(hero->gameObject()), 0)
        << "the new character is one of the room's networked objects";
    ASSERT_EQ(range->Stats().shots, 0) << "a switch starts the counts again";
    // Every target whole again, so the hit points lost are this gun's alone.
    for (std::size_t i = 0; i < range->targets.size(); ++i)
      if (engine::GameObject* target = range->TargetAt(i)) engine::GameObject::Destroy(*target);
    // The range has to bring the targets back by itself. Every point must be filled as well,
    // because LostHp passes over missing targets and would give 0 for an empty range.
    ASSERT_TRUE(StepUntil([&] {
      for (std::size_t i = 0; i < range->targets.size(); ++i)
        if (!range->TargetAt(i)) return false;
      return LostHp(*range) == 0;
    }));

    auto& finger = engine::GameObject::Create("Finger").AddComponent<TriggerFinger>();
    hero->input = &finger;
    // Until Pull the finger reports a released trigger, so the shot starts from a fresh press.
    Frames(10);
    finger.Pull();
    // Waits until the range's count and the targets' own hit points agree, not just for the first
    // hit.
    ASSERT_TRUE(StepUntil([&] { return range->Stats().hits > 0 && LostHp(*range) == range->Stats().damage; }, 300));
    Frames(90);  // the rest of the burst and the pellets land

    auto* dummy = range->TargetAt(0)->GetComponent<bb::TutorialDummyEnemy>();
    ASSERT_NE(dummy, nullptr) << "the nearest dummy stands first in the range";
    EXPECT_LT(dummy->Hp(), dummy->MaxHp()) << "the shot went into the nearest dummy";
    const shooter::RangeStats& stats = range->Stats();
    EXPECT_EQ(stats.shots, hero->shots);
    EXPECT_EQ(stats.shots, hero->curWeapon()->settings.numberOfProjectilesPerBurst) << "one pull: one shot or burst";
    // Counted by hits and not by shots, because one shot may send out several pellets: 3 hits at
    // an attack of 40 must make 120.
    EXPECT_EQ(stats.damage, stats.hits * HeroDamage(c.hero, c.level)) << "every hit deals the hero's damage at its level";
    EXPECT_EQ(LostHp(*range), stats.damage) << "the counts are what the targets lost";
    engine::GameObject::Destroy(finger.gameObject());
  }
}

// Breaks targets 0 and 3 twice each, with the call chosen by their kind. The drop count at the end
// holds only if exactly one of the two is a crate.
TEST_F(WeaponsRangeInRoom, ABrokenTargetComesBackWholeAtItsPointAndACrateLeavesOnePickup) {
  EXPECT_GE(framesToTargets, 0);
  EXPECT_LT(framesToTargets, 10) << "the targets go up as the room lets the range in, not a respawn later";
  for (std::size_t index : {std::size_t{0}, std::size_t{3}}) {
    const RangeTargetKind kind = range->targets[index].kind;
    SCOPED_TRACE(kind == RangeTargetKind::Dummy ? "dummy" : "crate");
    const engine::Vec3 point = range->targets[index].position;
    for (int round = 0; round < 2; ++round) {
      // Fetched anew each round, since the object of the round before is gone.
      engine::GameObject* target = range->TargetAt(index);
      ASSERT_NE(target, nullptr);
      EXPECT_NEAR(target->transform().position().x, point.x, 1e-4f);
      EXPECT_NEAR(target->transform().position().y, point.y, 1e-4f);
      if (kind == RangeTargetKind::Dummy) range->DamageDummy(*target, 100000, 0);
      else range->DamageCrate(*target, 100000, 0);
      // The single blow above has to be enough, as no more damage is dealt while this waits.
      ASSERT_TRUE(StepUntil([&] { return range->TargetAt(index) == nullptr; }, 30)) << "round " << round;
      // Half the respawn time at 60 frames a second. The cast applies before the division: 2.5
      // seconds give 150, then 75 frames.
      Frames(static_cast<int>(range->targetRespawnSeconds * 60) / 2);
      EXPECT_EQ(range->TargetAt(index), nullptr) << "it stays broken for a while";
      // The other half must fit into these 240 frames, so a respawn time of more than about 8
      // seconds would need a longer wait.
      ASSERT_TRUE(StepUntil([&] { return range->TargetAt(index) != nullptr; }, 240)) << "round " << round;
      auto* hp = range->TargetAt(index)->GetComponent<bb::HitPointTarget>();
      EXPECT_EQ(hp->Hp(), hp->MaxHp());
    }
  }
  std::size_t drops = 0;
  for (auto* pickup : engine::GameObject::FindObjectsOfType<shooter::PowerUpPickup>())
    if (pickup->gameObject().name == "CrateDrop") ++drops;
  EXPECT_EQ(drops, 1u) << "a crate broken twice leaves the one pickup nobody took";
}

// Makes the choice through the HUD, first by its methods and then by its named buttons, and reads
// the result from the match. The chosen level and hero type are checked at once, while the
// character that follows from them is waited for.
TEST_F(WeaponsRangeInRoom, HeroAndLevelStayWithinTheGameDataAndTheSameChoiceKeepsTheCharacter) {
  auto* hud = engine::GameObject::FindObjectOfType<shooter::WeaponsRangeHud>();
  ASSERT_NE(hud, nullptr);
  const int top = WeaponsRangeMatch::MaxLevel();
  ASSERT_GT(top, 1);
  hud->PickHero(2);
  ASSERT_TRUE(StepUntil([&] { return range->Hero() && range->Hero()->currentHeroType == 2; }));
  // Goes past the end on purpose: with a top level of 10, 13 steps up from level 1 must stop at
  // 10.
  for (int i = 0; i < top + 3; ++i) hud->StepLevel(+1);
  EXPECT_EQ(range->level, top);
  ASSERT_TRUE(StepUntil([&] { return range->Hero() && range->Hero()->level() == top; }));
  // The object's address serves as its identity; a new character would be another object.
  engine::GameObject* kept = &range->Hero()->gameObject();
  // At the top level a step up changes nothing, and hero 2 is already chosen, so neither call asks
  // for anything new.
  hud->StepLevel(+1);
  hud->PickHero(2);
  Frames(5);
  EXPECT_EQ(&range->Hero()->gameObject(), kept) << "asking for what is there brings in no new character";
  for (int i = 0; i < top + 3; ++i) hud->StepLevel(-1);
  EXPECT_EQ(range->level, 1);
  // Heroes count from 0. A number out of range is refused and the earlier choice stays; it is not
  // moved to the nearest hero.
  hud->PickHero(7);
  EXPECT_EQ(range->heroType, 2) << "there is no eighth hero";
  ASSERT_TRUE(StepUntil([&] { return range->Hero() && range->Hero()->level() == 1; }));
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<bb::PlayerController>().size(), 1u) << "one character at a time";

  // The on-screen buttons do what the keys do.
  auto press = [](const std::string& name) {
    // Presses the first button of that name and returns true; false means there is none, which
    // fails the assert at the call.
    for (auto* button : engine::GameObject::FindObjectsOfType<engine::Button>())
      if (button->gameObject().name == name) return button->Press(), true;
    return false;
  };
  // The level is 1 here and picking a hero keeps it, so up, up and down go through 2 and 3 and end
  // at 2.
  ASSERT_TRUE(press("Hero1"));
  ASSERT_TRUE(press("LevelUp"));
  ASSERT_TRUE(press("LevelUp"));
  ASSERT_TRUE(press("LevelDown"));
  EXPECT_EQ(range->heroType, 1);
  EXPECT_EQ(range->level, 2);
  EXPECT_TRUE(StepUntil([&] {
    return range->Hero() && range->Hero()->currentHeroType == 1 && range->Hero()->level() == 2;
  })) << "the Rifler comes in at level 2";
}

// Fires one level shot at the wall from close by. No hits, no lost hit points and a changed
// terrain hash together show that the soil took the shot.
TEST_F(WeaponsRangeInRoom, TheSoilWallStopsAShotAtTheDummyItCoversAndTakesItsCut) {
  range->SwitchHero(2, 1);
  ASSERT_TRUE(StepUntil([&] { return range->Hero() && range->Hero()->currentHeroType == 2 && range->Hero()->curWeapon(); }));
  engine::DestructibleTerrain* wall = nullptr;
  for (engine::DestructibleTerrain* piece : engine::DestructibleTerrain::All())
    if (piece->gameObject().name == "SoilWall") wall = piece;
  ASSERT_NE(wall, nullptr);
  const std::uint64_t whole = wall->MaskHash();
  ASSERT_NE(whole, 0u);
  // Between the last open dummy and the wall, shooting straight at the wall and the dummy behind it.
  bb::PlayerController* hero = range->Hero();
  // The last target is taken to be the covered one, and the next check holds it to a place beyond
  // the wall. A target added after it in the layout would change which one is meant.
  const std::size_t covered = range->targets.size() - 1;
  ASSERT_GT(range->targets[covered].position.x, shooter::RangeLayout::WallX);
  const engine::Vec3 at = hero->transform().position();
  // Places the hero 1.2 short of the wall and 0.3 above its present height; the frames that follow
  // let the body settle before the shot.
  hero->GetComponent<engine::Rigidbody2D>()->SetPosition({shooter::RangeLayout::WallX - 1.2f, at.y + 0.3f});
  Frames(40);
  auto& finger = engine::GameObject::Create("Finger").AddComponent<TriggerFinger>();
  // A set aim turns autoAim off in TakeStepInput. Left to pick its own target, the shot could go
  // to an open dummy instead of the wall.
  finger.aim = {1, 0};
  hero->input = &finger;
  Frames(5);
  finger.Pull();
  ASSERT_TRUE(StepUntil([&] { return range->Stats().shots == 1; }, 60));
  // Leaves time for a shot that got past the wall to reach the dummy and be counted.
  Frames(60);
  EXPECT_EQ(range->Stats().hits, 0);
  EXPECT_EQ(LostHp(*range), 0) << "the dummy behind the wall is whole";
  EXPECT_NE(wall->MaskHash(), whole) << "the shot cut into the wall";
}

// Without a room client the targets are local objects and the hits land on them directly.
class WeaponsRangeOffline : public PhysicsAppTest {};

TEST_F(WeaponsRangeOffline, AShotHurtsTheNearestDummyWithoutARoom) {
  shooter::WeaponsRangeOptions options;
  options.heroType = 2;
  WeaponsRangeMatch* range = shooter::BuildWeaponsRange(options);
  ASSERT_NE(range, nullptr);
  // The same limit of 600 steps as StepUntil, which belongs to the other fixture. The asserts
  // below tell whether hero and target came in time.
  for (int i = 0; i < 600 && !(range->Hero() && range->TargetAt(0)); ++i) app->Step();
  bb::PlayerController* hero = range->Hero();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(range->TargetAt(0), nullptr);
  auto& finger = engine::GameObject::Create("Finger").AddComponent<TriggerFinger>();
  hero->input = &finger;
  Frames(10);
  finger.Pull();
  // Stops at the first hit, so the dummy's loss, the hit count and the damage total must all
  // describe one hit by hero 2 at level 1.
  for (int i = 0; i < 120 && range->Stats().hits == 0; ++i) app->Step();
  auto* dummy = range->TargetAt(0)->GetComponent<bb::TutorialDummyEnemy>();
  EXPECT_EQ(dummy->MaxHp() - dummy->Hp(), HeroDamage(2, 1));
  EXPECT_EQ(range->Stats().hits, 1);
  EXPECT_EQ(range->Stats().damage, HeroDamage(2, 1));
}

}  // namespace
