// A bot on a shipped map: the practice scene's hero (the template's movement, jump pack and digging) driven
// by the bot brain through the scene's senses, sent after a standing character at another spawn point. The
// practice scene plays in a room of its own, so the pickups the bot fetches on its way are collected.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "data/ProtoDataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "match/GameMapLoader.h"
#include "match/bots/HollinAIController.h"
#include "match/bots/SceneBotSenses.h"
#include "sandbox/GameRoom.h"
#include "match/character/PlayerController.h"
#include "sandbox/SandboxRoom.h"
#include "sandbox/SandboxScene.h"
#include "shooter/CharacterMovement.h"
#include "support/PhysicsAppTest.h"

namespace {

struct Errand {
  int spawnPoint;  // where the enemy stands; the bot starts at spawn point 0
  int profile;     // 2 leaves pickups alone, 5 fetches them when the enemy is far
};

class BotOnMap : public PhysicsAppTest, public ::testing::WithParamInterface<Errand> {};

// A character that stands where it is put, on its own body.
engine::GameObject& StandingCharacter(engine::Vec2 feet) {
  engine::GameObject& object = engine::GameObject::Create("Target");
  object.tag = "Player";
  object.transform().SetPosition({feet.x, feet.y + 0.8f});
  object.AddComponent<engine::Rigidbody2D>().SetConstraints(engine::FreezeRotation);
  object.AddComponent<engine::CapsuleCollider2D>().size = {0.8f, 1.5f};
  object.AddComponent<shooter::CharacterMovement>();
  return object;
}

// The bot walks (flies, digs) from spawn point 0 to an enemy at another spawn point, over the hills and up
// to the high ledges, never standing still for three seconds on its way, and gets close enough to fight
// within 45 seconds.
TEST_P(BotOnMap, WalksToAnEnemyAcrossMeadowWithoutGettingStuck) {
  const Errand errand = GetParam();
  const bb::GameMapLayout layout = bb::GameMapLoader::Load("maps/Meadow.tmj");
  GameRoom room(*app);
  ASSERT_TRUE(room.started);
  shooter::RegisterSandboxScene();
  engine::SceneManager::LoadScene("Sandbox");  // Meadow, the hero at spawn point 0
  for (int i = 0; i < 600; ++i) {
    auto* session = engine::GameObject::FindObjectOfType<shooter::SandboxRoom>();
    if (session && session->joined()) break;
    app->Step();
  }
  auto* hero = engine::GameObject::FindObjectOfType<bb::PlayerController>();
  for (int i = 0; i < 60 && hero == nullptr; ++i) {
    app->Step();
    hero = engine::GameObject::FindObjectOfType<bb::PlayerController>();
  }
  ASSERT_NE(hero, nullptr);
  const engine::Vec3 spawn = layout.playerSpawnPoints[static_cast<std::size_t>(errand.spawnPoint)];
  engine::GameObject& target = StandingCharacter(spawn.xy());

  auto text = engine::Resources::LoadText("ProtoData");
  ASSERT_TRUE(text);
  auto data = bb::ProtoDataLoader::ReadDocument(*text);
  // The practice character is a human: its own brain and senses, switched off, are put to work here.
  auto& senses = *hero->GetComponent<bb::SceneBotSenses>();
  senses.body.name = "Bot";
  auto& ai = *hero->GetComponent<bb::HollinAIController>();
  ai.SetEnabled(true);
  ai.data = data;
  ai.InitializeBot(8, errand.profile, 77);
  hero->input = engine::Ref<shooter::InputSource>(&ai);
  const bb::HollinAIProfile& profile = data->GetHollinAIProfile(errand.profile);

  auto* body = hero->GetComponent<shooter::CharacterMovement>();
  ASSERT_NE(body, nullptr);
  std::deque<engine::Vec2> lastSeconds;  // positions every half second, three seconds back
  const long steps = 45 * 50;
  long arrivedAt = -1;
  float longestFar = 0;
  for (long step = 0; step < steps && arrivedAt < 0; ++step) {
    senses.body.jetpackFuelFraction = hero->jetpackCurrentFuel / hero->jetpackFuelCapacity;
    Steps(1);
    const engine::Vec2 at = body->position();
    const float distance = engine::Vec2::Distance(at, target.transform().position().xy());
    longestFar = std::max(longestFar, distance);
    if (distance <= profile.MovementCloseEnoughDistance) arrivedAt = step;
    if (step % 25 != 0) continue;
    lastSeconds.push_back(at);
    if (lastSeconds.size() > 7) lastSeconds.pop_front();
    if (step * 0.02f > profile.ActivityDelayAtMatchStart + 2 && lastSeconds.size() == 7) {
      EXPECT_GT(engine::Vec2::Distance(lastSeconds.front(), at), 0.5f)
          << "stood still for three seconds at (" << at.x << ", " << at.y << "), " << distance << " m from the enemy";
    }
  }
  EXPECT_GE(arrivedAt, 0) << "still " << engine::Vec2::Distance(body->position(), target.transform().position().xy())
                          << " m away at (" << body->position().x << ", " << body->position().y << ")";
  EXPECT_GT(longestFar, 20.0f) << "the enemy was far to begin with";
}

// A fetching bot turns for every pickup nearer than its enemy, so it is sent after the nearer ones only.
INSTANTIATE_TEST_SUITE_P(Meadow, BotOnMap,
                         ::testing::Values(Errand{2, 2}, Errand{3, 2}, Errand{4, 2}, Errand{5, 2}, Errand{6, 2},
                                           Errand{7, 2}, Errand{2, 5}, Errand{3, 5}, Errand{5, 5}),
                         [](const ::testing::TestParamInfo<Errand>& param) {
                           return "Spawn" + std::to_string(param.param.spawnPoint) + "Profile" +
                                  std::to_string(param.param.profile);
                         });

}  // namespace
