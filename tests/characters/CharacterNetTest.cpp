// Two clients in one frame loop over a real room server, each with its own practice match and its own
// copy of the terrain: the character of one walks, jumps, digs down and is hurt by the other; the other
// client's copy ends where the owner stands, with the same health, and both terrains carry the same cuts.
#include <memory>

#include <gtest/gtest.h>

#include "characters/CharacterPrefabs.h"
#include "characters/PracticeMatch.h"
#include "data/ProtoData.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/character/PlayerController.h"
#include "net/engine/NetworkSystem.h"
#include "net/engine/NetworkView.h"
#include "support/ScriptedInput.h"
#include "support/TwoClientRoom.h"

namespace {

struct Side : nettest::RoomSide {
  using RoomSide::RoomSide;
  bb::MatchContext* context = nullptr;
  bb::PracticeMatch* match = nullptr;
  engine::DestructibleTerrain* terrain = nullptr;

  // The scene of one client: its context, its match on the match controller's view, its map's terrain.
  void Build() {
    engine::GameObject& object = engine::GameObject::Create("Match");
    context = &object.AddComponent<bb::MatchContext>();
    context->Use(*system);
    match = &object.AddComponent<bb::PracticeMatch>();
    match->matchContext = context;
    match->invulnerabilityDuration = 0.3f;
    context->AddSceneView(object, net::SceneViewIds::MatchController);
    engine::GameObject& ground = engine::GameObject::Create("Terrain");
    ground.tag = "Dest";
    ground.transform().SetPosition({-8, 0});
    terrain = &ground.AddComponent<engine::DestructibleTerrain>();
    terrain->SetPixels(768, 192, std::vector<std::uint8_t>(768 * 192 * 4, 255));
    auto& map = engine::GameObject::Create("Map").AddComponent<bb::GameMap>();
    map.terrain.emplace_back(terrain);
    match->map = &map;
  }
  bb::PlayerController* Character() { return FindOwn<bb::PlayerController>(); }
};

// The practice matches' data, prefabs and calls, before either client builds its scene.
void RegisterPractice() {
  if (!bb::ProtoData::Instance()) bb::ProtoDataLoader::Instance().LoadLocalData();
  bb::RegisterCharacterPrefabs();
  bb::PracticeMatch::RegisterCalls();
}

TEST(CharacterNet, TheCopyEndsWhereTheOwnerIsWithItsHealthAndTheSameTerrain) {
  nettest::TwoClientRoom<Side> room;
  RegisterPractice();
  Side& a = room.a;
  Side& b = room.b;
  room.AddSystems([](Side& side) { side.Build(); });
  ASSERT_NO_FATAL_FAILURE(room.MeetIn("practice"));

  ASSERT_NE(b.match->SpawnCharacter({0, 0.05f}), nullptr);
  ASSERT_TRUE(room.StepUntil([&] { return a.Character() != nullptr && b.Character() != nullptr; }, 5));
  bb::PlayerController& owner = *b.Character();
  bb::PlayerController& copy = *a.Character();
  ASSERT_TRUE(owner.IsOwner());
  ASSERT_FALSE(copy.IsOwner());
  ASSERT_TRUE(owner.isPlayerOurs());
  ASSERT_FALSE(copy.isPlayerOurs());
  ASSERT_EQ(copy.playerId(), owner.playerId());
  ScriptedInput script;
  owner.input = &script;
  const std::uint64_t untouched = a.terrain->MaskHash();
  ASSERT_EQ(untouched, b.terrain->MaskHash());
  room.StepFor(0.5);  // standing, past the spawn protection
  ASSERT_EQ(copy.hp(), owner.hp());
  const int full = owner.hp();

  // Walk right, jump, land, then dig straight down for a while.
  script.next.walk = 1;
  script.next.move = {1, 0};
  room.StepFor(0.6);
  EXPECT_FLOAT_EQ(copy.xInput, 1) << "the copy walks as the owner does (its look runs)";
  EXPECT_TRUE(copy.moving());
  script.next.jumpPressed = true;
  script.next.jumpHeld = true;
  room.StepFor(0.3);
  script.next.jumpHeld = false;
  room.StepFor(0.8);
  EXPECT_GT(owner.transform().position().x, 2.0f) << "the owner walked";
  script.next = {};
  script.next.move = {0, -1};
  script.next.dig = true;
  room.StepFor(1.0);
  script.next = {};
  EXPECT_GE(owner.digs, 3);
  EXPECT_LT(owner.transform().position().y, 0.5f) << "the owner dug down into the ground";

  // The other client hurts it.
  copy.ApplyDamage(a.player.client.LocalPlayer()->actorNumber, 2, 20);  // (int)(1.2 x 20) = 24
  ASSERT_TRUE(room.StepUntil([&] { return owner.hp() == full - 24 && copy.hp() == full - 24; }, 3))
      << "owner " << owner.hp() << ", copy " << copy.hp();

  auto settled = [&] {
    const engine::Vec2 gap = copy.transform().position().xy() - owner.transform().position().xy();
    return gap.Length() < 0.05f && owner.movement()->velocity().Length() < 0.01f &&
           a.match->cuts() == b.match->cuts() && a.terrain->MaskHash() == b.terrain->MaskHash();
  };
  EXPECT_TRUE(room.StepUntil(settled, 3))
      << "copy at " << copy.transform().position().x << ", " << copy.transform().position().y << "; owner at "
      << owner.transform().position().x << ", " << owner.transform().position().y;
  EXPECT_EQ(copy.hp(), owner.hp());
  EXPECT_EQ(copy.maxHealth(), owner.maxHealth());
  EXPECT_EQ(a.match->cuts(), owner.digs);
  EXPECT_NE(a.terrain->MaskHash(), untouched);
  EXPECT_EQ(a.terrain->MaskHash(), b.terrain->MaskHash());
  EXPECT_EQ(copy.facing(), owner.facing());
}

// A bot's character is the room's: the master drives it, the other client shows a copy; when the master
// leaves, the other client takes it over at once and it moves on its own body there.
TEST(CharacterNet, ABotsCharacterPassesToTheNewMasterWhenTheMasterLeaves) {
  nettest::TwoClientRoom<Side> room;
  RegisterPractice();
  Side& a = room.a;
  Side& b = room.b;
  bb::PlayerInstance bot;
  bot.playerID = 108;
  bot.playerName = "Burdock";
  bot.isBot = true;
  bot.heroType = bb::HeroType::Sniper;
  bot.aiProfileId = 1;
  room.AddSystems([&](Side& side) {
    side.Build();
    side.match->AddRecord(bot);
  });
  ASSERT_NO_FATAL_FAILURE(room.MeetIn("bots"));

  ASSERT_NE(a.context->InstantiateRoomObject(bb::CharacterPrefabName(2), {0, 8, 0}, 0, {bot.playerID}), nullptr);
  ASSERT_TRUE(room.StepUntil([&] { return a.Character() != nullptr && b.Character() != nullptr; }, 5));
  bb::PlayerController& copy = *b.Character();
  ASSERT_TRUE(room.StepUntil([&] { return a.Character()->isBot() && copy.isBot(); }, 2));
  EXPECT_EQ(copy.playerId(), bot.playerID);
  EXPECT_TRUE(a.Character()->IsOwner());
  EXPECT_FALSE(copy.IsOwner());
  EXPECT_FALSE(copy.movement()->isOwner);

  ASSERT_TRUE(a.player.client.LeaveRoom());
  ASSERT_TRUE(room.StepUntil([&] { return b.player.client.IsMasterClient() && copy.IsOwner(); }, 5))
      << "the new master drives the bot";
  EXPECT_TRUE(copy.movement()->isOwner);
  const float y = copy.transform().position().y;
  copy.movement()->SetVelocity({0, 8});
  EXPECT_TRUE(room.StepUntil([&] { return copy.transform().position().y > y + 0.5f; }, 2))
      << "its own body, no longer frozen, moves";
}

}  // namespace
