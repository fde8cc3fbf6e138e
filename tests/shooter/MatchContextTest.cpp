// The match context on two clients of one room: who drives what, the shared tick and clock, and the
// ownership-changed notice the new master gets in the very frame the room tells it of the switch.
#include <utility>
#include <vector>

#include "RoomFixture.h"
#include "engine/core/Prefabs.h"

namespace {

class Marker : public engine::Cloneable<Marker> {};

// Notes the frame in which the room tells this client of a master switch.
class SwitchWitness : public net::RoomCallbacks {
 public:
  long frame = -1;
  void OnMasterClientSwitched(const net::Player&) override { frame = engine::Time::frameCount(); }
};

class MatchContextTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    engine::Prefabs::Register("TestThing", [](engine::GameObject& object) { object.AddComponent<Marker>(); });
  }
  // Records every ownership notice of a side's context with its frame.
  static void Watch(Side& side, std::vector<std::pair<bool, long>>& notices) {
    side.context->onOwnershipChanged.AddListener(
        [&notices](bool drives) { notices.emplace_back(drives, engine::Time::frameCount()); });
  }
};

TEST_F(MatchContextTest, TellsWhoDrivesWhatAndHandsTheRoomsObjectsToTheNewMasterInTheSameFrame) {
  Side& a = AddSide("a");
  Side& b = AddSide("b");
  std::vector<std::pair<bool, long>> noticesA, noticesB;
  Watch(a, noticesA);
  Watch(b, noticesB);
  Enter(a);
  Enter(b);
  ASSERT_EQ(noticesA.size(), 1u);
  EXPECT_TRUE(noticesA[0].first) << "the creator of the room is its master";
  ASSERT_EQ(noticesB.size(), 1u);
  EXPECT_FALSE(noticesB[0].first);
  EXPECT_TRUE(a.context->DrivesRoomObjects());
  EXPECT_FALSE(b.context->DrivesRoomObjects());

  // b's character: b's own human; on a it is a copy that follows.
  engine::GameObject* mine = b.context->Instantiate("TestThing", {1, 2, 0});
  ASSERT_NE(mine, nullptr);
  const int heroView = b.context->ViewIdOf(*mine);
  // A room object (a crate, a bot): only the master may make one, and only the master drives it.
  EXPECT_EQ(b.context->InstantiateRoomObject("TestThing", {}), nullptr);
  engine::GameObject* crate = a.context->InstantiateRoomObject("TestThing", {3, 0, 0});
  ASSERT_NE(crate, nullptr);
  const int crateView = a.context->ViewIdOf(*crate);
  ASSERT_TRUE(StepUntil([&] { return Copy<Marker>(a, heroView) && Copy<Marker>(b, crateView); }));

  struct Case {
    const char* what;
    Side* side;
    int view;
    bool drives;
    bool localHuman;
  };
  const Case before[] = {{"b's hero on b", &b, heroView, true, true},
                         {"b's hero on a", &a, heroView, false, false},
                         {"the crate on the master", &a, crateView, true, false},
                         {"the crate on b", &b, crateView, false, false}};
  for (const Case& c : before) {
    SCOPED_TRACE(c.what);
    engine::GameObject& object = Copy<Marker>(*c.side, c.view)->gameObject();
    EXPECT_EQ(bb::MatchContext::For(object), c.side->context) << "each copy finds its own client's context";
    EXPECT_EQ(c.side->context->Drives(object), c.drives);
    EXPECT_EQ(c.side->context->IsLocalHuman(object), c.localHuman);
  }

  // One tick a fixed step, on both; both read the room's clock.
  const long tickA = a.context->tick(), tickB = b.context->tick(), step = physics->stepCount();
  Steps(7);
  EXPECT_EQ(a.context->tick() - tickA, physics->stepCount() - step);
  EXPECT_EQ(b.context->tick() - tickB, 7);
  EXPECT_GT(a.context->ServerTime(), 0);
  EXPECT_NEAR(a.context->ServerTime(), b.context->ServerTime(), 0.5);

  // The master leaves: b hears of the switch and, in that same frame, its context says it drives now.
  SwitchWitness witness;
  b.client().AddCallbacks(&witness);
  ASSERT_TRUE(a.client().LeaveRoom());
  ASSERT_TRUE(StepUntil([&] { return b.context->DrivesRoomObjects(); }));
  b.client().RemoveCallbacks(&witness);
  ASSERT_EQ(noticesB.size(), 2u);
  EXPECT_TRUE(noticesB[1].first);
  EXPECT_EQ(noticesB[1].second, witness.frame) << "the notice comes in the frame of the room's callback";
  Marker* crateOnB = Copy<Marker>(b, crateView);
  ASSERT_NE(crateOnB, nullptr) << "room objects stay when their creator leaves";
  EXPECT_TRUE(b.context->Drives(crateOnB->gameObject())) << "and pass to the new master";
  ASSERT_TRUE(StepUntil([&] { return noticesA.size() == 2; }));
  EXPECT_FALSE(noticesA[1].first) << "out of the room, a drives nothing of it";
  EXPECT_FALSE(a.context->DrivesRoomObjects());
}

}  // namespace
