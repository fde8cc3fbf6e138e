// What a bot senses of a scene: tagged objects that are there (not hidden, not its own), dead characters
// marked, terrain in the way of a line of sight, and the match's hooks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/bots/HollinAIController.h"
#include "match/bots/SceneBotSenses.h"
#include "platform/Pickups.h"
#include "support/PhysicsAppTest.h"

namespace {

// A pickup whose collection the test decides.
class TestPickup : public shooter::Pickup {
 public:
  bool collected() const override { return taken; }
  bool taken = false;
};

// Supplies the scene pieces shared by the tests. Objects are reached by reference right after
// creation, so a test can chain further changes onto the call that made them.
class SceneBotSensesTest : public PhysicsAppTest {
 protected:
  // The tag doubles as the object's name, which lets a test rename an object later without
  // changing how it is tagged. Pass false for `solid` to leave out the circle collider.
  engine::GameObject& Tagged(const char* tag, engine::Vec2 at, bool solid = true) {
    engine::GameObject& object = engine::GameObject::Create(tag);
    object.tag = tag;
    object.transform().SetPosition(at);
    if (solid) object.AddComponent<engine::CircleCollider2D>().radius = 0.4f;
    return object;
  }
  // A 2 x 4 metre slab of terrain whose top-left corner is at `topLeft` (32 px a metre).
  void Terrain(engine::Vec2 topLeft) {
    engine::GameObject& object = engine::GameObject::Create("Terrain");
    object.tag = "Dest";
    object.transform().SetPosition(topLeft);
    auto& terrain = object.AddComponent<engine::DestructibleTerrain>();
    // At 32 px a metre, 64 x 128 pixels give 2 x 4 metres. Each pixel takes four bytes, hence the
    // factor of 4 in the buffer size.
    terrain.SetPixels(64, 128, std::vector<std::uint8_t>(64 * 128 * 4, 255));
  }
};

TEST_F(SceneBotSensesTest, SeesWhatIsThereAndNotItself) {
  engine::GameObject& bot = Tagged("Player", {0, 0});
  // The senses sit on an object that is itself tagged "Player", so of the four such objects in
  // this test the bot must leave out its own.
  auto& senses = bot.AddComponent<bb::SceneBotSenses>();
  Tagged("Player", {3, 0});
  engine::GameObject& dead = Tagged("Player", {6, 0});
  // Only the collider goes off and the object stays active, so this character must still be
  // listed, but as not alive. The inactive one below must not be listed at all.
  dead.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
  Tagged("Player", {9, 0}).SetActive(false);  // gone from the match
  Tagged("Crate", {1, 1});
  Tagged("Crate", {2, 1}).SetActive(false);  // broken
  Tagged("Pickup", {4, 1}, false);
  auto& taken = Tagged("Pickup", {4, 2}, false).AddComponent<TestPickup>();
  taken.taken = true;  // hidden, waiting for the room to remove it
  // The tag stays "Pickup", so the object is listed by default. The changed name is what the
  // isPowerUp hook goes by further down.
  Tagged("Pickup", {4, 3}, false).name = "WeaponPickup";
  Tagged("Grenade", {5, 1});
  Tagged("Untagged", {7, 1});
  Steps(1);

  const std::vector<bb::BotCharacter> characters = senses.Characters();
  // An ASSERT, because the lines below index both elements.
  ASSERT_EQ(characters.size(), 2u);
  EXPECT_EQ(characters[0].position, (engine::Vec2{3, 0}));
  EXPECT_TRUE(characters[0].alive);
  EXPECT_EQ(characters[1].position, (engine::Vec2{6, 0}));
  EXPECT_FALSE(characters[1].alive) << "a dead character's colliders are off";
  EXPECT_EQ(senses.Crates(), (std::vector<engine::Vec2>{{1, 1}}));
  // Vectors compare in order, so this also expects the pickups in the order they were created.
  EXPECT_EQ(senses.Pickups(), (std::vector<engine::Vec2>{{4, 1}, {4, 3}}));
  ASSERT_EQ(senses.Grenades().size(), 1u);
  EXPECT_EQ(senses.Grenades()[0].radius, senses.defaultGrenadeRadius);
  EXPECT_TRUE(senses.MatchRunning());
  EXPECT_FALSE(senses.Zone());

  // No step runs between setting the hooks and the checks below, so the new answers have to come
  // from hooks consulted at the time of the call.
  senses.grenadeRadius = [](const engine::GameObject&) { return 4.5f; };
  senses.zone = [] { return bb::BotZone{{1, 2}, 30}; };
  senses.matchRunning = [] { return false; };
  senses.isPowerUp = [](const engine::GameObject& o) { return o.name != "WeaponPickup"; };
  senses.describeCharacter = [](const engine::GameObject& o) {
    return bb::BotCharacter{7, o.transform().position().xy(), true, 55};
  };
  EXPECT_EQ(senses.Grenades()[0].radius, 4.5f);
  ASSERT_TRUE(senses.Zone());
  EXPECT_EQ(senses.Zone()->side, 30);
  EXPECT_FALSE(senses.MatchRunning());
  EXPECT_EQ(senses.Characters()[1].hp, 55);
  // The pickup at {4, 3} drops out by its name, while the one at {4, 1} still bears the name
  // "Pickup" that Tagged gave it.
  EXPECT_EQ(senses.Pickups(), (std::vector<engine::Vec2>{{4, 1}}));
}

TEST_F(SceneBotSensesTest, TerrainBlocksTheLineOfSightOtherCollidersDoNot) {
  engine::GameObject& bot = Tagged("Player", {0, 0});
  auto& senses = bot.AddComponent<bb::SceneBotSenses>();
  Terrain({4, 2});  // spans x 4..6, y -2..2
  engine::GameObject& box = engine::GameObject::Create("Box");
  box.transform().SetPosition({0, 5});
  box.AddComponent<engine::BoxCollider2D>().size = {2, 2};
  Steps(2);

  // The line starts at the centre of the bot's own collider, and that one must not count as an
  // obstacle either.
  EXPECT_FALSE(senses.LineOfSight({0, 0}, {10, 0})) << "through the slab";
  EXPECT_TRUE(senses.LineOfSight({0, 0}, {3.5f, 0})) << "short of it";
  EXPECT_TRUE(senses.LineOfSight({0, 3}, {10, 3})) << "over it";
  // The box spans x -1..1 and y 4..6, so this line runs right through its centre.
  EXPECT_TRUE(senses.LineOfSight({-5, 5}, {5, 5})) << "a box that is not terrain";

  // A cut through the slab opens the view.
  engine::DestructibleTerrain::CutAll({5, 0}, {3, 1.5f});
  Steps(2);
  // The same line as in the first check, so the cut is what changes the answer.
  EXPECT_TRUE(senses.LineOfSight({0, 0}, {10, 0}));
}

// The brain finds the scene's senses on its object whichever was added first.
TEST_F(SceneBotSensesTest, TheBrainReadsTheSensesOnItsObject) {
  engine::GameObject& bot = Tagged("Player", {0, 0});
  bot.AddComponent<engine::Rigidbody2D>().gravityScale = 0;
  auto& brain = bot.AddComponent<bb::HollinAIController>();
  // Added after the brain, so the brain cannot have found the senses at the moment it was added
  // itself.
  auto& senses = bot.AddComponent<bb::SceneBotSenses>();
  bb::HollinAIProfile profile;
  profile.AiProfileId = 3;
  profile.MovementCloseEnoughDistance = 2;
  auto data = std::make_shared<bb::ProtoData>();
  data->HollinAIProfiles = std::vector<bb::HollinAIProfile>{profile};
  brain.data = data;
  brain.InitializeBot(8, 3, 1);
  senses.body.name = "Bot";
  Tagged("Player", {-10, 0});
  Steps(1);
  brain.Step(0.02f);
  // The other character stands at x = -10, so a walk of -1 is a walk towards it. The result of the
  // first Step is dropped and only the second is checked.
  EXPECT_FLOAT_EQ(brain.Step(0.02f).walk, -1);
}

}  // namespace
