// A bot on a shipped map: the practice scene's hero (the template's movement, jump pack and digging) driven
// by the bot brain through the scene's senses, sent after a standing character at another spawn point.
#include <gtest/gtest.h>

#include <deque>

#include "data/ProtoDataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "match/GameMapLoader.h"
#include "match/bots/HollinAIController.h"
#include "match/bots/SceneBotSenses.h"
#include "sandbox/SandboxHero.h"
#include "sandbox/SandboxScene.h"
#include "shooter/CharacterMovement.h"
#include "support/PhysicsAppTest.h"

namespace {

class BotOnMap : public PhysicsAppTest, public ::testing::WithParamInterface<int> {};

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

// The bot walks (flies, digs) from spawn point 0 to an enemy at spawn point GetParam(), over the hills and up
// to the high ledges, never standing still for three seconds on its way, and gets close enough to fight
// within 45 seconds.
TEST_P(BotOnMap, WalksToAnEnemyAcrossMeadowWithoutGettingStuck) {
  const char* map = "maps/Meadow.tmj";
  const bb::GameMapLayout layout = bb::GameMapLoader::Load(map);
  shooter::SandboxOptions options;
  options.map = map;
  options.spawnPoint = 0;
  shooter::BuildSandbox(options);
  Frames(2);
  auto* hero = engine::GameObject::FindObjectOfType<shooter::SandboxHero>();
  ASSERT_NE(hero, nullptr);
  const engine::Vec3 spawn = layout.playerSpawnPoints[static_cast<std::size_t>(GetParam())];
  engine::GameObject& target = StandingCharacter(spawn.xy());

  auto text = engine::Resources::LoadText("ProtoData");
  ASSERT_TRUE(text);
  auto data = bb::ProtoDataLoader::ReadDocument(*text);
  auto& senses = hero->gameObject().AddComponent<bb::SceneBotSenses>();
  senses.body.name = "Bot";
  auto& ai = hero->gameObject().AddComponent<bb::HollinAIController>();
  ai.data = data;
  ai.InitializeBot(8, 2, 77);
  hero->input = engine::Ref<shooter::InputSource>(&ai);
  const bb::HollinAIProfile& profile = data->GetHollinAIProfile(2);

  auto* body = hero->GetComponent<shooter::CharacterMovement>();
  ASSERT_NE(body, nullptr);
  std::deque<engine::Vec2> lastSeconds;  // positions every half second, three seconds back
  const long steps = 45 * 50;
  long arrivedAt = -1;
  float longestFar = 0;
  for (long step = 0; step < steps && arrivedAt < 0; ++step) {
    senses.body.jetpackFuelFraction = hero->fuel() / hero->jetpackFuelCapacity;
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

INSTANTIATE_TEST_SUITE_P(Meadow, BotOnMap, ::testing::Values(2, 3, 4, 5, 6, 7));

}  // namespace
