// The match with its real characters: who is spawned as which hero, who is driven by the bot brain, and a
// whole battle royale of fighting bots on the short test map that ends on its own, its terrain cuts
// reaching every client of the room.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "match/bots/HollinAIController.h"
#include "match/character/PlayerController.h"

namespace {

class CharacterMatchTest : public MatchTest {
 protected:
  // Every character of the scene that plays in `side`'s room.
  std::vector<bb::PlayerController*> CharactersOf(const Side& side) {
    std::vector<bb::PlayerController*> found;
    for (bb::PlayerController* c : engine::GameObject::FindObjectsOfType<bb::PlayerController>())
      if (bb::MatchContext::For(c->gameObject()) == side.context) found.push_back(c);
    return found;
  }
};

// A human plays the hero of its record, a bot its seat's; the brain is on for the master's bots and off
// for every human.
TEST_F(CharacterMatchTest, EachCharacterIsItsRecordsHeroAndOnlyBotsThink) {
  StartServer();
  Side& host = AddSide("Host");
  Side& guest = AddSide("Guest");
  Enter(host, "QuickRoyale");
  Enter(guest, "QuickRoyale");
  SeatBots(host, 3, 1);
  bb::GameManager& hostManager = StartCharacterMatch(host);
  bb::GameManager& guestManager = StartCharacterMatch(guest);
  ASSERT_TRUE(StepUntil([&] { return CharactersOf(host).size() == 5 && CharactersOf(guest).size() == 5; }));
  StepFor(5);

  for (Side* side : {&host, &guest}) {
    bb::GameManager& manager = side == &host ? hostManager : guestManager;
    for (bb::PlayerController* c : CharactersOf(*side)) {
      const bb::PlayerInstance* record = manager.GetPlayerInstance(c->playerId());
      ASSERT_NE(record, nullptr) << side->name << " character " << c->playerId();
      SCOPED_TRACE(side->name + " " + record->playerName);
      EXPECT_EQ(c->isBot(), record->isBot);
      EXPECT_EQ(c->gameObject().name, bb::CharacterPrefabName(static_cast<int>(record->heroType)));
      ASSERT_TRUE(c->ai);
      if (!record->isBot) {
        EXPECT_FALSE(c->ai->enabled()) << "a human's brain is off";
      } else if (side == &host) {
        EXPECT_TRUE(c->ai->enabled()) << "the master's bot thinks";
      }
    }
  }
  const auto bots = hostManager.Bots();
  ASSERT_EQ(bots.size(), 3u);
  EXPECT_EQ(static_cast<int>(bots[2].heroType), 2) << "the seats' heroes are not all the same";
}

// Seven bots and two humans who stand still: the bots shoot and dig,
// every cut reaches the other client through the room, and the closing zone ends the match for both.
TEST_F(CharacterMatchTest, ABattleRoyaleOfFightingBotsEndsOnItsOwn) {
  StartServer();
  Side& host = AddSide("Host");
  Side& guest = AddSide("Guest");
  Enter(host, "QuickRoyale");
  Enter(guest, "QuickRoyale");
  SeatBots(host, 6, 5);
  bb::GameManager& hostManager = StartCharacterMatch(host);
  bb::GameManager& guestManager = StartCharacterMatch(guest);
  ASSERT_TRUE(StepUntil([&] { return hostManager.GameStarted(); }));
  // The humans never press a button: any trigger pulled is a bot's.
  bool shotsFlew = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        for (bb::PlayerController* c : CharactersOf(host)) shotsFlew = shotsFlew || c->shooting;
        return hostManager.IsGameOver() && guestManager.IsGameOver();
      },
      60 * 60 * 10));

  EXPECT_TRUE(shotsFlew) << "the bots never shot";
  EXPECT_GT(hostManager.TerrainCuts(), 0);
  EXPECT_GT(guestManager.TerrainCuts(), 0) << "the bots' cuts (made on the master) reach the guest";
  EXPECT_GE(hostManager.FinishingPosition(), 1);
  EXPECT_GE(guestManager.FinishingPosition(), 1);
}

// Unattended: the brain drives the local human too. It stays put until the match starts and then goes
// about the match as a bot would; a human without it never moves by itself.
TEST_F(CharacterMatchTest, OnAutopilotTheBrainDrivesTheLocalHuman) {
  StartServer();
  Side& host = AddSide("Host");
  Enter(host, "QuickRoyale");
  SeatBots(host, 1, 3);
  bb::GameManager& manager = StartCharacterMatch(host, "", true);
  ASSERT_TRUE(StepUntil([&] { return manager.OurPlayer() != nullptr && manager.PlayerControllers().size() == 2; }));
  auto* human = dynamic_cast<bb::PlayerController*>(manager.OurPlayer());
  ASSERT_NE(human, nullptr);
  StepFor(5);
  EXPECT_TRUE(human->ai->enabled());
  EXPECT_FALSE(human->isBot()) << "still the human's record";
  const float before = human->transform().position().x;
  ASSERT_TRUE(StepUntil([&] { return manager.GameStarted(); }));
  EXPECT_NEAR(human->transform().position().x, before, 0.2f) << "no walking before the start";
  bool moved = false;
  ASSERT_TRUE(StepUntil([&] {
    moved = moved || std::abs(human->transform().position().x - before) > 1;
    return moved || manager.IsGameOver() || human->IsDead();
  }));
  EXPECT_TRUE(moved);
}

}  // namespace
