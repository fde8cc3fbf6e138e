// The platformer movement on real Box2D bodies: flat ground, slopes, chunk seams, rebuilt ground, coyote
// time, jumps and the jump pack's thrust.
#include <cmath>
#include <numbers>

#include "ShooterFixture.h"
#include "engine/core/Time.h"

namespace {

constexpr float Radians = std::numbers::pi_v<float> / 180.0f;

// Fires the jump pack of the movement on its object once per physics step while `firing` is set, and
// records the vertical speed the body had before each push.
class Thruster : public engine::Cloneable<Thruster> {
 public:
  bool firing = true;
  std::vector<float> before;
  void FixedUpdate() override {
    auto* movement = GetComponent<shooter::CharacterMovement>();
    if (!firing || !movement) return;
    before.push_back(movement->velocity().y);
    movement->FireJumpPack();
  }
};

// Records the character's grounded flag at every physics step.
class GroundLog : public engine::Cloneable<GroundLog> {
 public:
  std::vector<bool> grounded;
  void FixedUpdate() override { grounded.push_back(GetComponent<shooter::CharacterMovement>()->touchingGround()); }
};

class MovementTest : public ShooterTest {};

TEST_F(MovementTest, WalksOnFlatGroundAtItsSpeedWithoutBouncingAndStopsWhereLetGo) {
  Box("Floor", {0, -0.5f}, {60, 1});
  auto& hero = Character({0, BodyHeight / 2 + 0.02f});
  Steps(20);
  ASSERT_TRUE(hero.grounded());
  float restY = hero.position().y;

  hero.horizontalInput = 1;
  Steps(25);
  EXPECT_NEAR(hero.velocity().x, hero.moveSpeed, 0.05f);
  float x0 = hero.position().x;
  float highest = restY, lowest = restY;
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    EXPECT_TRUE(hero.touchingGround()) << "left the ground at step " << i;
    highest = std::max(highest, hero.position().y);
    lowest = std::min(lowest, hero.position().y);
  }
  EXPECT_NEAR(hero.position().x - x0, hero.moveSpeed * 1.0f, 0.15f);
  EXPECT_LT(highest - lowest, 0.03f);

  hero.horizontalInput = 0;
  Steps(20);
  float stopped = hero.position().x;
  Steps(50);
  EXPECT_NEAR(hero.position().x, stopped, 0.01f);
  EXPECT_NEAR(hero.velocity().x, 0, 0.01f);
}

// Ramps at a walkable and a steep angle: along walkable ones the character keeps its speed up and down and
// does not slide while standing; a steep one is a wall it slides down.
TEST_F(MovementTest, SlopesAreWalkedAtFullSpeedUpAndDownAndHeldStandingStill) {
  struct Case {
    float degrees;
    bool walkable;
  };
  for (Case c : {Case{20, true}, Case{40, true}, Case{70, false}}) {
    SCOPED_TRACE(c.degrees);
    auto& ramp = Box("Ramp", {0, 0}, {40, 1}, c.degrees);
    engine::Vec2 normal{-std::sin(c.degrees * Radians), std::cos(c.degrees * Radians)};
    auto& hero = Character(normal * (0.5f + BodyHeight / 2 + 0.1f));
    Steps(30);
    if (!c.walkable) {
      EXPECT_FALSE(hero.touchingGround());
      EXPECT_LT(hero.position().y, -0.5f) << "a steep slope held the character";
      engine::GameObject::Destroy(ramp);
      engine::GameObject::Destroy(hero.gameObject());
      Frames(1);
      continue;
    }
    ASSERT_TRUE(hero.touchingGround());
    engine::Vec2 standing = hero.position();
    Steps(100);
    EXPECT_LT((hero.position() - standing).Length(), 0.02f) << "slid while standing";

    hero.horizontalInput = 1;
    Steps(25);
    engine::Vec2 from = hero.position();
    Steps(25);
    float along = (hero.position() - from).Length();
    EXPECT_NEAR(along, hero.moveSpeed * 0.5f, 0.2f) << "uphill";
    EXPECT_GT(hero.position().y, from.y);

    hero.horizontalInput = -1;
    Steps(25);
    from = hero.position();
    bool stayedDown = true;
    for (int i = 0; i < 25; ++i) {
      Steps(1);
      stayedDown = stayedDown && hero.touchingGround();
    }
    EXPECT_TRUE(stayedDown) << "flew off going downhill";
    EXPECT_NEAR((hero.position() - from).Length(), hero.moveSpeed * 0.5f, 0.2f) << "downhill";
    engine::GameObject::Destroy(ramp);
    engine::GameObject::Destroy(hero.gameObject());
    Frames(1);
  }
}

TEST_F(MovementTest, CrossesTerrainChunkSeamsWithoutCatchingOrHopping) {
  // 256 x 64 pixels: four 64-pixel chunks side by side, its top at y = 0.
  Slab({0, 0}, 256, 64);
  auto& hero = Character({0.6f, BodyHeight / 2 + 0.02f});
  hero.gameObject().AddComponent<GroundLog>();
  Steps(20);
  hero.horizontalInput = 1;
  Steps(15);
  float slowest = 1e9f, highest = -1e9f, lowest = 1e9f;
  while (hero.position().x < 7.4f) {
    Steps(1);
    slowest = std::min(slowest, hero.velocity().x);
    highest = std::max(highest, hero.position().y);
    lowest = std::min(lowest, hero.position().y);
    ASSERT_LT(physics->stepCount(), 400) << "stuck at x = " << hero.position().x;
  }
  EXPECT_GT(slowest, hero.moveSpeed * 0.95f);
  EXPECT_LT(highest - lowest, 0.03f);
  auto& log = hero.GetComponent<GroundLog>()->grounded;
  EXPECT_EQ(std::count(log.begin() + 20, log.end(), false), 0);
}

TEST_F(MovementTest, GroundHoldsAcrossARebuildUnderTheFeetAndGoesWhenTheGroundIsCut) {
  auto& terrain = Slab({0, 0}, 256, 64);
  auto& hero = Character({4, BodyHeight / 2 + 0.02f});
  auto& log = hero.gameObject().AddComponent<GroundLog>();
  Steps(20);
  ASSERT_TRUE(hero.touchingGround());

  // A hole beside the feet, in the same chunk: the chunk's chains are rebuilt, the floor under the feet stays.
  std::size_t before = log.grounded.size();
  terrain.QueueCut({{5.3f, -0.2f}, {0.6f, 0.6f}});
  Steps(10);
  for (std::size_t i = before; i < log.grounded.size(); ++i) EXPECT_TRUE(log.grounded[i]) << "step " << i - before;
  EXPECT_TRUE(hero.grounded());

  // A hole right under the feet: the character falls into it.
  float y = hero.position().y;
  terrain.QueueCut({{4, -0.3f}, {2.8f, 2.8f}});
  Steps(15);
  EXPECT_FALSE(hero.touchingGround());
  EXPECT_LT(hero.position().y, y - 0.3f);
}

TEST_F(MovementTest, CoyoteTimeAllowsOneLateJumpAfterWalkingOffAnEdge) {
  Box("Ledge", {-5, -0.5f}, {10, 1});
  auto& hero = Character({-1, BodyHeight / 2 + 0.02f});
  Steps(20);
  hero.horizontalInput = 1;
  // Walk until the feet lose the ledge.
  while (hero.touchingGround()) {
    Steps(1);
    ASSERT_LT(physics->stepCount(), 300);
  }
  hero.horizontalInput = 0;
  EXPECT_TRUE(hero.grounded()) << "coyote time";
  EXPECT_TRUE(hero.jumpAllowed());
  hero.Jump();
  EXPECT_FLOAT_EQ(hero.velocity().y, hero.jumpForce);
  EXPECT_FALSE(hero.jumpAllowed()) << "a second jump in the same window";
  Steps(2);
  EXPECT_GT(hero.position().y, BodyHeight / 2);

  // Walking off without jumping: after the coyote time jumping is no longer allowed.
  auto& other = Character({-3, BodyHeight / 2 + 0.02f});
  Steps(20);
  other.horizontalInput = 1;
  while (other.touchingGround()) Steps(1);
  other.horizontalInput = 0;
  Steps(static_cast<long>(std::ceil(other.coyoteSeconds / engine::Time::fixedDeltaTime())) + 1);
  EXPECT_FALSE(other.jumpAllowed());
}

TEST_F(MovementTest, AJumpLeavesTheGroundAndPeaksAtTheHeightItsForceGives) {
  Box("Floor", {0, -0.5f}, {20, 1});
  auto& hero = Character({0, BodyHeight / 2 + 0.02f});
  Steps(20);
  ASSERT_TRUE(hero.jumpAllowed());
  float start = hero.position().y;
  hero.Jump();
  float peak = start;
  for (int i = 0; i < 80; ++i) {
    Steps(1);
    peak = std::max(peak, hero.position().y);
  }
  float gravity = 9.81f * hero.gravityScale;
  float expected = hero.jumpForce * hero.jumpForce / (2 * gravity);
  EXPECT_NEAR(peak - start, expected, expected * 0.06f);
  EXPECT_TRUE(hero.touchingGround()) << "landed again";
}

TEST_F(MovementTest, EachStepOfThePackAddsItsThrustUpToTheRiseLimit) {
  engine::Physics2D::SetGravity({0, 0});
  auto& hero = Character({0, 10});
  auto& thruster = hero.gameObject().AddComponent<Thruster>();
  Steps(12);
  thruster.firing = false;
  float step = engine::Time::fixedDeltaTime();
  float push = hero.jumpPackAcceleration * step;
  ASSERT_GE(thruster.before.size(), 10u);
  for (std::size_t i = 1; i < thruster.before.size(); ++i) {
    float expected = std::min(thruster.before[i - 1] + push, hero.jumpPackMaxRiseSpeed);
    EXPECT_NEAR(thruster.before[i], expected, 1e-4f) << "step " << i;
  }
  EXPECT_FLOAT_EQ(thruster.before.back(), hero.jumpPackMaxRiseSpeed);
}

TEST_F(MovementTest, HeldThrustLiftsACharacterOffTheGroundAgainstGravity) {
  Box("Floor", {0, -0.5f}, {20, 1});
  auto& hero = Character({0, BodyHeight / 2 + 0.02f});
  Steps(20);
  float start = hero.position().y;
  hero.gameObject().AddComponent<Thruster>();
  Steps(50);
  EXPECT_GT(hero.position().y, start + 1.5f);
  EXPECT_FALSE(hero.touchingGround());
}

TEST_F(MovementTest, ACopyOwnedElsewhereIgnoresInputAndARemovedBodyReadsZero) {
  Box("Floor", {0, -0.5f}, {20, 1});
  auto& hero = Character({0, BodyHeight / 2 + 0.02f});
  hero.isOwner = false;
  Steps(20);
  float x = hero.position().x;
  hero.horizontalInput = 1;
  Steps(20);
  EXPECT_NEAR(hero.position().x, x, 0.01f);

  hero.DestroyRigidbody();
  Frames(1);
  EXPECT_FALSE(hero.hasRigidbody());
  EXPECT_EQ(hero.position(), engine::Vec2{});
  EXPECT_EQ(hero.velocity(), engine::Vec2{});
  EXPECT_FALSE(hero.grounded());
  hero.Jump();
  hero.FireJumpPack();
  Steps(2);
}

}  // namespace

namespace {

// The real outlines of a shipped map (marching squares, simplified, in 64-pixel chunks) walked end to end
// both ways over its hills: the character never stalls against a seam or a crumb of the outline.
TEST_F(MovementTest, WalksTheMeadowHillsBothWaysWithoutStalling) {
  engine::GameObject& object = engine::GameObject::Create("Terrain");
  object.tag = "Dest";
  object.transform().SetPosition({0, 56});
  object.AddComponent<engine::DestructibleTerrain>().image = "maps/Meadow_terrain.png";
  auto& hero = Character({8, 27.2f});
  Steps(30);
  for (float direction : {1.0f, -1.0f}) {
    SCOPED_TRACE(direction);
    hero.horizontalInput = direction;
    Steps(20);
    float slowest = 1e9f;
    for (int i = 0; i < 580; ++i) {
      Steps(1);
      slowest = std::min(slowest, hero.velocity().x * direction);
    }
    EXPECT_GT(slowest, 1.0f) << "stalled near x = " << hero.position().x;
    if (direction > 0) EXPECT_GT(hero.position().x, 65);
    else EXPECT_LT(hero.position().x, 12);
  }
}

}  // namespace
