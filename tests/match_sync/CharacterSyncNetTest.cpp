// Two clients in one frame loop over a real room server: the owner's character walks diagonally, turns
// and is hurt; the other client's copy follows it through the stream and comes to rest on the owner's
// position within the stream's precision, without ever snapping.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/log/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/sync/CharacterSync.h"
#include "net/engine/NetworkSystem.h"
#include "shooter/CharacterMovement.h"
#include "support/TwoClientRoom.h"

namespace {

// What the character controller will do when it spawns: tell the movement who owns it, freeze a copy's
// body, and give the sync the room's clock.
class SpawnAsNetworked : public engine::Component {
 public:
  void Awake() override {
    auto* view = GetComponent<net::NetworkView>();
    const bool mine = view != nullptr && view->IsMine();
    GetComponent<shooter::Movement>()->isOwner = mine;
    if (!mine) GetComponent<engine::Rigidbody2D>()->SetConstraints(engine::FreezeAll);
    net::NetworkSystem* system = view != nullptr ? view->system() : nullptr;
    GetComponent<bb::CharacterSync>()->roomClock = [system] {
      return system != nullptr ? system->service().ServerTime() : 0.0;
    };
  }
};

void BuildHero(engine::GameObject& object) {
  object.AddComponent<engine::Rigidbody2D>().SetConstraints(engine::FreezeRotation);
  // Both clients' characters share this process's one physics world: a trigger keeps the copy from
  // pushing the owner it follows.
  auto& collider = object.AddComponent<engine::CircleCollider2D>();
  collider.radius = 0.5f;
  collider.isTrigger = true;
  object.AddComponent<shooter::CharacterMovement>().moveSpeed = 4;
  object.AddComponent<bb::CharacterSync>();
  object.AddComponent<SpawnAsNetworked>();
}

bb::CharacterSync* Hero(nettest::RoomSide& side) { return side.FindOwn<bb::CharacterSync>(); }

TEST(CharacterSyncNet, ACopyFollowsTheOwnersMovingCharacterToWithinTheStreamsPrecision) {
  nettest::TwoClientRoom<> room;
  engine::Physics2D::SetGravity({0, 0});
  nettest::RoomSide& a = room.a;
  nettest::RoomSide& b = room.b;
  room.AddSystems();
  engine::Prefabs::Register("SyncTestHero", BuildHero);
  ASSERT_NO_FATAL_FAILURE(room.MeetIn("sync"));

  ASSERT_NE(b.system->Instantiate("SyncTestHero", {2, 1, 0}), nullptr);
  ASSERT_TRUE(room.StepUntil([&] { return Hero(a) != nullptr && Hero(b) != nullptr; }, 5));
  bb::CharacterSync& owner = *Hero(b);
  bb::CharacterSync& copy = *Hero(a);
  ASSERT_FALSE(owner.IsCopy());
  ASSERT_TRUE(copy.IsCopy());
  auto& walker = *owner.GetComponent<shooter::CharacterMovement>();
  owner.hp = owner.maxHealth = 420;
  int copyHurt = 0;
  copy.onHealthLowered.AddListener([&] { ++copyHurt; });

  // Walk right and up for a second, turning left and taking a hit halfway.
  walker.horizontalInput = 1;
  walker.SetVelocity({0, 1.5f});
  float farthest = 0;
  auto track = [&] {
    const engine::Vec2 gap = copy.transform().position().xy() - walker.position();
    farthest = std::max(farthest, gap.Length());
  };
  room.StepFor(0.5, track);
  owner.transform().localScale.x = -1;
  owner.SetHealth(380);
  room.StepFor(0.5, track);
  ASSERT_GT(walker.position().x, 4.5f) << "the owner walked";
  ASSERT_GT(walker.position().y, 2.0f);

  // Stop, and let the copy settle.
  walker.horizontalInput = 0;
  walker.SetVelocity({0, 0});
  auto settled = [&] {
    const engine::Vec2 gap = copy.transform().position().xy() - walker.position();
    return std::fabs(gap.x) <= 0.5f / 64 + 1e-4f && std::fabs(gap.y) <= 0.5f / 64 + 1e-4f &&
           walker.velocity() == engine::Vec2{};
  };
  EXPECT_TRUE(room.StepUntil(settled, 3))
      << "copy at " << copy.transform().position().x << ", " << copy.transform().position().y << "; owner at "
      << walker.position().x << ", " << walker.position().y;
  // A smooth-damp trails a walker by about its speed times the time constant (0.7 m here), far from a snap.
  EXPECT_LT(farthest, 1.5f) << "the copy kept close while the owner walked";
  EXPECT_EQ(copy.transform().localScale.x, -1);
  EXPECT_EQ(copy.hp, 380);
  EXPECT_EQ(copy.maxHealth, 420);
  EXPECT_EQ(copyHurt, 1);
  EXPECT_GT(copy.lagCounter, 20) << "read about 30 records a second";
  EXPECT_EQ(copy.RefusedRecords(), 0);
  for (const auto& line : engine::Log::Snapshot())
    EXPECT_EQ(line.text.find("FORCE distance"), std::string::npos) << line.text;

  engine::Physics2D::SetGravity({0, -9.81f});
}

}  // namespace
