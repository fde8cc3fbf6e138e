// The master leaves in the middle of a fight with real characters, bots and crates: the next player takes
// over the room's objects in the very frame the room names it master (its bots' bodies and brains, and the
// crates, are its own), and the match it then drives ends with rankings every remaining client agrees on.
#include <vector>

#include "MatchFixture.h"
#include "engine/core/Time.h"
#include "match/arena/ArenaPrefabs.h"
#include "match/arena/PowerUpCrate.h"
#include "match/bots/HollinAIController.h"
#include "match/character/PlayerController.h"

namespace {

// Notes the frame in which the room tells a client that the master changed.
class SwitchWitness : public net::RoomCallbacks {
 public:
  long frame = -1;
  void OnMasterClientSwitched(const net::Player&) override { frame = engine::Time::frameCount(); }
};

class MasterLeavesTest : public MatchTest {
 protected:
  template <typename T>
  static std::vector<T*> Of(const Side& side) {
    std::vector<T*> found;
    for (T* object : engine::GameObject::FindObjectsOfType<T>())
      if (bb::MatchContext::For(object->gameObject()) == side.context) found.push_back(object);
    return found;
  }
};

TEST_F(MasterLeavesTest, TheNewMasterDrivesBotsAndCratesInTheSwitchFrameAndTheRankingsAgree) {
  StartServer();
  bb::RegisterCharacterPrefabs();
  bb::RegisterArenaPrefabs();
  Side& a = AddSide("A");
  Side& b = AddSide("B");
  Side& c = AddSide("C");
  for (Side* side : {&a, &b, &c}) Enter(*side, "QuickRoyale");
  SeatBots(a, 5, 1);
  ASSERT_TRUE(StepUntil([&] { return c.client->RoomProperties().contains(std::string_view("botNames")); }));
  for (Side* side : {&a, &b, &c}) StartCharacterMatch(*side).preparationTime = 1;
  ASSERT_TRUE(StepUntil([&] {
    for (Side* side : {&a, &b, &c})
      if (!side->manager->GameStarted() || Of<bb::PlayerController>(*side).size() != 8) return false;
    return Of<bb::PowerUpCrate>(b).size() == Of<bb::PowerUpCrate>(a).size();
  }));
  const std::size_t crates = Of<bb::PowerUpCrate>(a).size();
  ASSERT_GT(crates, 0u) << "the map has crate points";
  StepFor(120);  // the fight is on
  for (bb::PlayerController* bot : Of<bb::PlayerController>(b)) {
    if (!bot->isBot()) continue;
    EXPECT_FALSE(b.context->Drives(bot->gameObject()));
    EXPECT_FALSE(bot->IsOwner()) << "B shows a copy of the master's bot";
  }

  SwitchWitness witness;
  b.client->AddCallbacks(&witness);
  engine::GameObject::Destroy(a.manager->gameObject());
  app->Step();
  ASSERT_TRUE(a.client->LeaveRoom());
  ASSERT_TRUE(StepUntil([&] { return witness.frame >= 0; }));
  // Still the frame of the switch: everything of the room's is B's to drive.
  ASSERT_EQ(witness.frame, engine::Time::frameCount());
  EXPECT_TRUE(b.client->IsMasterClient());
  EXPECT_TRUE(b.context->DrivesRoomObjects());
  int bots = 0;
  for (bb::PlayerController* character : Of<bb::PlayerController>(b)) {
    if (!character->isBot()) continue;
    ++bots;
    EXPECT_TRUE(b.context->Drives(character->gameObject())) << character->playerId();
    EXPECT_TRUE(character->IsOwner()) << character->playerId();
    if (!character->IsDead()) {
      EXPECT_TRUE(character->ai->enabled()) << character->playerId();
    }
  }
  EXPECT_EQ(bots, 5);
  EXPECT_EQ(Of<bb::PowerUpCrate>(b).size(), crates);
  for (bb::PowerUpCrate* crate : Of<bb::PowerUpCrate>(b)) EXPECT_TRUE(b.context->Drives(crate->gameObject()));
  b.client->RemoveCallbacks(&witness);

  // B's bots fall by its hand, then C: B stands alone and, as master now, ranks the match.
  for (bb::MatchCharacter* bot : Living(b, true)) bot->Die(bot->PlayerId());
  ASSERT_TRUE(StepUntil([&] { return Living(b, true).empty() && Living(c, true).empty(); }));
  if (bb::MatchCharacter* own = c.manager->OurPlayer(); own && !own->IsDead()) own->Die(own->PlayerId());
  ASSERT_TRUE(StepUntil([&] { return !b.manager->PlayerRankings().empty() && !c.manager->PlayerRankings().empty(); }));
  const std::vector<int> rankings = b.manager->PlayerRankings();
  EXPECT_EQ(c.manager->PlayerRankings(), rankings);
  ASSERT_EQ(rankings.size(), 7u) << "the two humans left and the five bots";
  EXPECT_EQ(rankings.front(), b.client->LocalPlayer()->actorNumber);
  EXPECT_EQ(b.manager->FinishingPosition(), 1);
  EXPECT_GE(c.manager->FinishingPosition(), 2);
}

}  // namespace
