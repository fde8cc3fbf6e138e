// The sandbox on the game's room client: it opens a one-seat hidden room of its own, spawns the character
// in it, and a pickup the character walks into reaches it as the room's call.
#include <gtest/gtest.h>

#include "GameRoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/GameMap.h"
#include "platform/MatchContext.h"
#include "match/character/PlayerController.h"
#include "sandbox/SandboxRoom.h"
#include "sandbox/SandboxScene.h"
#include "shooter/ItemPickups.h"

namespace {

TEST(SandboxRoom, TheSandboxPlaysInARoomOfItsOwnAndTheHeroGetsThePickupsCalls) {
  engine::ApplicationConfig config;
  config.fast = true;
  config.createWindow = false;
  engine::Application app(config);
  engine::PhysicsWorld physics(&app);
  GameRoom room(app);
  ASSERT_TRUE(room.started);
  shooter::RegisterSandboxScene();
  engine::SceneManager::LoadScene("Sandbox");
  auto stepUntil = [&](auto done) {
    for (int i = 0; i < 600 && !done(); ++i) app.Step();
    return done();
  };
  ASSERT_TRUE(stepUntil([] {
    auto* session = engine::GameObject::FindObjectOfType<shooter::SandboxRoom>();
    return session && session->joined();
  }));
  for (int i = 0; i < 9 * 60; ++i) app.Step();  // past the spawners' first try
  auto* map = engine::GameObject::FindObjectOfType<bb::GameMap>();
  ASSERT_NE(map, nullptr);
  const std::size_t points = map->powerUpSpawnPoints.size();
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<shooter::PowerUpPickup>().size(), points)
      << "the spawners add none beside the pickups the map placed while those lie there";
  EXPECT_EQ(room.client->MaxPlayers(), 1);
  EXPECT_FALSE(room.client->IsVisible()) << "nobody else is sent into the sandbox's room";

  auto* hero = engine::GameObject::FindObjectOfType<bb::PlayerController>();
  ASSERT_NE(hero, nullptr);
  auto* context = bb::MatchContext::For(hero->gameObject());
  ASSERT_NE(context, nullptr);
  EXPECT_NE(context->ViewIdOf(hero->gameObject()), 0) << "the character is one of the room's networked objects";
  EXPECT_TRUE(hero->isPlayerOurs());
  EXPECT_TRUE(context->DrivesRoomObjects());
  EXPECT_TRUE(context->Drives(hero->gameObject()));

  // Onto a power-up: the room's call reaches the character, and the pickup is gone.
  auto* power = engine::GameObject::FindObjectOfType<shooter::PowerUpPickup>();
  ASSERT_NE(power, nullptr);
  engine::Ref<shooter::PowerUpPickup> held(power);
  hero->GetComponent<engine::Rigidbody2D>()->SetPosition(power->transform().position().xy());
  ASSERT_TRUE(stepUntil([&] { return hero->receivedPowerUps == 1; }));
  EXPECT_FALSE(held);

  engine::SceneManager::Register("AfterSandbox", [] {});
  engine::SceneManager::LoadScene("AfterSandbox");
  ASSERT_TRUE(stepUntil([&] { return !room.client->InRoom(); })) << "leaving the sandbox leaves its room";
}

}  // namespace
