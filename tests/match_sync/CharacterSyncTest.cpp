// The sync component on a character with a real movement and physics body: reading a state (lag,
// extrapolation, aim point), following it step by step (time constants, snapping, the aim point's travel),
// the stream hooks between an owner and a copy, refused records and the discrete corrections.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/sync/CharacterSync.h"
#include "shooter/CharacterMovement.h"
#include "support/PhysicsAppTest.h"

namespace {

class CharacterSyncTest : public PhysicsAppTest {
 protected:
  // A character like the match's: body, collider, movement and sync. A copy's body is frozen.
  bb::CharacterSync& Character(engine::Vec2 at, bool copy) {
    engine::GameObject& object = engine::GameObject::Create(copy ? "Copy" : "Owner");
    object.transform().SetPosition({at.x, at.y, 0});
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.SetConstraints(copy ? engine::FreezeAll : engine::FreezeRotation);
    object.AddComponent<engine::CircleCollider2D>().radius = 0.5f;
    object.AddComponent<shooter::CharacterMovement>().isOwner = !copy;
    auto& sync = object.AddComponent<bb::CharacterSync>();
    sync.roomClock = [this] { return now_; };
    return sync;
  }

  static bb::CharacterState StateAt(engine::Vec2 position, engine::Vec2 velocity = {}) {
    bb::CharacterState state;
    state.position = position;
    state.velocity = velocity;
    state.hp = 100;
    state.maxHealth = 100;
    return state;
  }

  static std::vector<engine::LogEntry> LinesContaining(std::string_view part) {
    std::vector<engine::LogEntry> found;
    for (const auto& e : engine::Log::Snapshot())
      if (e.text.find(part) != std::string::npos) found.push_back(e);
    return found;
  }

  double now_ = 100.0;
};

TEST_F(CharacterSyncTest, ReadingPushesTheStateAheadByTheLagAndShiftsTheAimPoint) {
  struct Case {
    double lag;
    float expectedX;
  } cases[] = {{0.0, 10.0f}, {0.1, 10.5f}, {0.2, 11.0f}};
  for (const auto& c : cases) {
    auto& copy = Character({8, 2}, true);
    bb::CharacterState state = StateAt({10, 2}, {5, 0});
    state.aimPoint = {13, 4};
    state.aimDirection = {0.6f, 0.8f};
    copy.ApplyState(state, now_ - c.lag, now_);
    EXPECT_NEAR(copy.networkPos.x, c.expectedX, 1e-5f) << "lag " << c.lag;
    EXPECT_FLOAT_EQ(copy.networkPos.y, 2);
    EXPECT_NEAR(copy.lag, c.lag, 1e-6);
    EXPECT_EQ(copy.lagCounter, 1);
    EXPECT_EQ(copy.mouseLagCounter, 1);
    EXPECT_EQ(copy.GetComponent<shooter::Movement>()->velocity(), (engine::Vec2{5, 0}));
    EXPECT_EQ(copy.nMousePos, (engine::Vec3{13, 4, 0}));
    EXPECT_EQ(copy.nLastAimPos, (engine::Vec3{0.6f, 0.8f, 0}));
    // The copy is shown at x 8 while the owner is at networkPos: the aim point keeps its place beside the copy.
    EXPECT_NEAR(copy.mousePos.x, 13 - c.expectedX + 8, 1e-5f);
    EXPECT_EQ(copy.mousePos.y, 4);
    // A relay time a little after the reader's clock (clocks agree only within the round trip) is a lag too.
    copy.ApplyState(state, now_ + c.lag, now_);
    EXPECT_NEAR(copy.lag, c.lag, 1e-6);
    EXPECT_EQ(copy.lagCounter, 2);
  }
}

TEST_F(CharacterSyncTest, TheTimeConstantTightensWhileFarAndRelaxesOnlyWhenClose) {
  struct Case {
    float distance, before, after;
  } cases[] = {
      {0.05f, 0.1f, 0.2f}, {0.05f, 0.05f, 0.2f},  // close: relaxed
      {0.7f, 0.2f, 0.1f},  {0.7f, 0.05f, 0.05f},  // past 0.5: at most 0.1, never looser than it was
      {2.0f, 0.1f, 0.05f}, {2.0f, 0.2f, 0.1f},    // past 1: one notch per step
      {0.3f, 0.2f, 0.2f},  {0.3f, 0.05f, 0.05f},  // in between: kept
  };
  for (const auto& c : cases) {
    auto& copy = Character({0, 0}, true);
    copy.networkPos = {c.distance, 0};
    copy.smoothTime = c.before;
    copy.Follow(0.02f);
    EXPECT_FLOAT_EQ(copy.networkDistance, c.distance);
    EXPECT_FLOAT_EQ(copy.smoothTime, c.after) << "at " << c.distance << " from " << c.before;
  }
  // A copy that stays 2 m away tightens over consecutive steps.
  auto& far = Character({0, 0}, true);
  far.smoothTime = 0.2f;
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    far.networkPos = far.transform().position().xy() + engine::Vec2{2, 0};
    far.Follow(0.02f);
    seen.push_back(far.smoothTime);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.05f, 0.05f}));
}

TEST_F(CharacterSyncTest, ACopyPastThreeMetresSnapsInTheSameStepAndLogsIt) {
  auto& copy = Character({0, 0}, true);
  for (int i = 0; i < 4; ++i) copy.ApplyState(StateAt({3.5f, 0}), now_ - 0.1, now_);
  copy.mousePos = {1, 1, 0};
  Steps(1);
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{3.5f, 0, 0}));
  EXPECT_EQ(copy.GetComponent<shooter::Movement>()->position(), (engine::Vec2{3.5f, 0}));
  EXPECT_EQ(copy.lagCounter, 0);
  EXPECT_EQ(copy.mouseLagCounter, 4) << "only the lag counter restarts";
  EXPECT_EQ(copy.mousePos, (engine::Vec3{4.5f, 1, 0})) << "the aim point travels with the snap";
  const auto lines = LinesContaining("FORCE distance");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "FORCE distance: 3.5 lag: 0.1 lagCounter: 4");

  // Just under the snap distance the copy glides instead.
  auto& near = Character({0, 0}, true);
  near.ApplyState(StateAt({2.9f, 0}), now_, now_);
  Steps(1);
  EXPECT_GT(near.transform().position().x, 0.1f);
  EXPECT_LT(near.transform().position().x, 2.9f);
  EXPECT_EQ(near.lagCounter, 1);
  EXPECT_EQ(LinesContaining("FORCE distance").size(), 1u);

  // Outside development builds the snap still happens, silently.
  auto& quiet = Character({0, 0}, true);
  quiet.developmentLog = false;
  quiet.ApplyState(StateAt({-5, 0}), now_, now_);
  Steps(1);
  EXPECT_EQ(quiet.transform().position().x, -5);
  EXPECT_EQ(LinesContaining("FORCE distance").size(), 1u);
}

TEST_F(CharacterSyncTest, ACopyGlidesOntoItsTargetWithoutOvershootAndCarriesItsAimAlong) {
  auto& copy = Character({0, 0}, true);
  copy.ApplyState(StateAt({2, 1}), now_, now_);
  const engine::Vec3 aimOffset = copy.mousePos - copy.transform().position();
  float previous = 1e9f;
  for (int step = 0; step < 50; ++step) {
    Steps(1);
    const engine::Vec2 at = copy.transform().position().xy();
    const float distance = engine::Vec2::Distance(at, {2, 1});
    EXPECT_LE(distance, previous) << "step " << step;
    EXPECT_LE(at.x, 2.0f) << "never past the target";
    previous = distance;
    const engine::Vec3 offset = copy.mousePos - copy.transform().position();
    EXPECT_NEAR(offset.x, aimOffset.x, 1e-4f);
    EXPECT_NEAR(offset.y, aimOffset.y, 1e-4f);
  }
  EXPECT_LT(previous, 1e-3f) << "a second is plenty with time constants of 0.2 s or less";

  // The owner never follows: its body is its own.
  auto& owner = Character({0, 0}, false);
  owner.networkPos = {2, 0};
  Steps(5);
  EXPECT_NEAR(owner.transform().position().x, 0, 1e-4f);
}

TEST_F(CharacterSyncTest, TheStreamCarriesTheOwnersStateToTheCopyWithFacingOnTheNextTick) {
  auto& owner = Character({4, 3}, false);
  auto& copy = Character({4, 3}, true);
  int lowered = 0;
  copy.onHealthLowered.AddListener([&] { ++lowered; });
  owner.hp = owner.maxHealth = 420;
  owner.powerUpsPickedUp = 1;
  owner.xInput = -0.5f;
  owner.moving = true;
  owner.jumpPressed = true;
  owner.mousePos = {6, 5, 0};
  owner.lastAimPos = {0, 1, 0};
  auto tick = [&](double relay) {
    net::StreamWriter writer;
    owner.OnStreamWrite(writer);
    net::StreamReader reader(writer.values(), relay, 1);
    copy.OnStreamRead(reader);
  };
  tick(now_);
  EXPECT_EQ(copy.hp, 420);
  EXPECT_EQ(copy.maxHealth, 420);
  EXPECT_EQ(copy.powerUpsPickedUp, 1);
  EXPECT_EQ(copy.xInput, -0.5f);
  EXPECT_TRUE(copy.moving && copy.jumpPressed && !copy.isFalling);
  EXPECT_EQ(copy.networkPos, (engine::Vec2{4, 3}));
  EXPECT_EQ(copy.nMousePos, (engine::Vec3{6, 5, 0}));
  EXPECT_EQ(copy.nLastAimPos, (engine::Vec3{0, 1, 0}));
  EXPECT_EQ(copy.transform().localScale.x, 1);
  EXPECT_EQ(lowered, 0) << "420 is not lower than the copy's 0";

  // The owner turns left and is hurt: the next tick shows both.
  owner.transform().localScale.x = -1;
  owner.SetHealth(380);
  tick(now_);
  EXPECT_EQ(copy.transform().localScale.x, -1);
  EXPECT_EQ(copy.transform().localScale.y, 1) << "only the horizontal scale is the facing";
  EXPECT_EQ(copy.hp, 380);
  EXPECT_EQ(lowered, 1);
  // Once hp stands still the record leaves it out; the copy keeps what it has, with no new hurt.
  for (int i = 0; i < 5; ++i) tick(now_);
  EXPECT_EQ(copy.hp, 380);
  EXPECT_EQ(lowered, 1);
  EXPECT_EQ(copy.RefusedRecords(), 0);

  // A dead owner has lost its body but not its place: copies stay where it fell.
  owner.transform().SetPosition({9, 4, 0});
  owner.GetComponent<shooter::Movement>()->DestroyRigidbody();
  tick(now_);
  EXPECT_EQ(copy.networkPos, (engine::Vec2{9, 4}));
}

TEST_F(CharacterSyncTest, ARecordThatDoesNotFitIsRefusedLoggedOnceAndChangesNothing) {
  auto& copy = Character({0, 0}, true);
  copy.ApplyState(StateAt({1, 1}), now_, now_);
  std::string outOfRange = bb::CharacterStateEncoder().Encode(StateAt({5, 5}));
  outOfRange[11] = static_cast<char>(0xff);  // xInput's code (bits 93..100) far past its 129 values
  outOfRange[12] = static_cast<char>(outOfRange[12] | 0x1f);
  const std::vector<std::vector<net::Value>> bad = {
      {outOfRange},
      {std::string("\x1f")},                  // cut short
      {net::Vec2f{5, 5}, std::int32_t{100}},  // another component's stream, positional values
  };
  for (const auto& values : bad) {
    net::StreamReader reader(values, now_, 2);
    copy.OnStreamRead(reader);
  }
  EXPECT_EQ(copy.RefusedRecords(), 3);
  EXPECT_EQ(copy.networkPos, (engine::Vec2{1, 1}));
  EXPECT_EQ(copy.lagCounter, 1) << "a refused record is not a read";
  EXPECT_EQ(copy.hp, 100);
  EXPECT_EQ(LinesContaining("refused a state record").size(), 1u);
}

TEST_F(CharacterSyncTest, ShootDeadZoneAndTeleportPlaceTheCharacterAtOnce) {
  auto& copy = Character({0, 0}, true);
  copy.ApplyShoot({9, 9, 0}, {3, 2}, {4, -1});
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{3, 2, 0}));
  EXPECT_EQ(copy.GetComponent<shooter::Movement>()->velocity(), (engine::Vec2{4, -1}));
  EXPECT_EQ(copy.networkPos, (engine::Vec2{3, 2}));
  EXPECT_EQ(copy.mousePos, (engine::Vec3{9, 9, 0}));
  EXPECT_EQ(copy.nMousePos, (engine::Vec3{9, 9, 0}));

  copy.ApplyDeadZone({-2, 1});
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{-2, 1, 0}));
  EXPECT_EQ(copy.networkPos, (engine::Vec2{-2, 1}));

  copy.transform().SetPosition({0, 0, 1});
  copy.Teleport({7, 8, 5});
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{7, 8, 0}));
  EXPECT_EQ(copy.networkPos, (engine::Vec2{7, 8}));
  // Nothing pulls it back on the next step: the copy already stands on its target.
  Steps(1);
  EXPECT_EQ(copy.transform().position(), (engine::Vec3{7, 8, 0}));
}

}  // namespace
