// The sandbox built on each shipped map without a window or renderer: the shared map reader places the
// character, the pickups and the portals where the map says.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "platform/CharacterData.h"
#include "shooter/ItemPickups.h"
#include "match/character/PlayerController.h"
#include "sandbox/SandboxScene.h"
#include "sandbox/SandboxTuner.h"
#include "support/PhysicsAppTest.h"

namespace {

// Builds the sandbox with BuildSandbox, steps a few frames, then finds the live objects by type
// and holds them against their source: the map layout as GameMapLoader reads it, or the numbers
// the tuner was given. The parameterised fixture repeats one set of checks for each shipped map,
// while the plain one carries the tests that need a single sandbox.
class SandboxSceneTest : public PhysicsAppTest {};
class SandboxOnMap : public PhysicsAppTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SandboxOnMap, GivesTheHeroItsSpawnAndAPickupOnEveryItemPoint) {
  const char* name = GetParam();
  const bb::GameMapLayout layout = bb::GameMapLoader::Load(name);
  shooter::SandboxOptions options;
  options.map = name;
  options.heroType = 0;
  options.spawnPoint = 2;
  shooter::BuildSandbox(options);
  Frames(3);

  auto* hero = engine::GameObject::FindObjectOfType<bb::PlayerController>();
  ASSERT_NE(hero, nullptr);
  // The index is the spawnPoint asked for above, so each map in the list needs three player spawn
  // points or more.
  const engine::Vec3 spawn = layout.playerSpawnPoints[2];
  const engine::Vec2 at = hero->transform().position().xy();
  EXPECT_NEAR(at.x, spawn.x, 0.05f);
  // The character's origin is expected 0.8 above the map's point: a spawn at y = 3 gives 3.8, and
  // 3.7 to 3.9 passes.
  EXPECT_NEAR(at.y, spawn.y + 0.8f, 0.1f) << "the body stands on the spawn point";
  EXPECT_EQ(hero->currentHeroType, 0);
  EXPECT_TRUE(hero->isPlayerOurs()) << "without a room the character is a local one, driven here";

  auto powerUps = engine::GameObject::FindObjectsOfType<shooter::PowerUpPickup>();
  EXPECT_EQ(powerUps.size(), layout.powerUpSpawnPoints.size());
  auto weapons = engine::GameObject::FindObjectsOfType<shooter::WeaponPickup>();
  // Fatal, unlike the power-up count, because the loop below uses one index for both lists.
  ASSERT_EQ(weapons.size(), layout.weaponSpawnPoints.size());
  const std::string heroGun = shooter::FindCharacterData(shooter::LoadCharacterDatas(), 0)->startingWeapon;
  // Pickup i is paired with spawn point i, so this relies on the pickups being found in the order
  // of the map's points.
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    const std::string& only = layout.weaponSpawnPoints[i].onlySpawnThisHere;
    // A point that names no weapon of its own holds the hero's starting weapon.
    EXPECT_EQ(weapons[i]->GetComponent<engine::SpriteRenderer>()->sheet(), "WeaponPickup" + (only.empty() ? heroGun : only));
  }

  auto* map = engine::GameObject::FindObjectOfType<bb::GameMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->portalObjects.size(), layout.portals.size());
  EXPECT_EQ(map->terrain.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, SandboxOnMap,
                         ::testing::Values("maps/Meadow.tmj", "maps/Canyon.tmj", "maps/Arena.tmj", "maps/Tutorial.tmj",
                                           "maps/QuickRoyale.tmj"));

// The tuner changes the look's own numbers, which the character hands to its movement again when it
// restarts.
TEST_F(SandboxSceneTest, TunedLooksReachTheMovementAndOutlastARestart) {
  shooter::BuildSandbox({});
  Frames(3);
  auto* tuner = engine::GameObject::FindObjectOfType<shooter::SandboxTuner>();
  auto* hero = engine::GameObject::FindObjectOfType<bb::PlayerController>();
  ASSERT_TRUE(tuner && hero);
  ASSERT_EQ(tuner->hero(), hero);
  shooter::CharacterMovement* movement = tuner->movement();
  ASSERT_NE(movement, nullptr);
  shooter::CharacterData* look = tuner->TunedLook();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->heroType, hero->currentHeroType);
  look->moveSpeed = 9.5f;
  look->jumpForce = 14;
  tuner->ApplyLook();
  EXPECT_FLOAT_EQ(movement->moveSpeed, 9.5f);
  EXPECT_FLOAT_EQ(movement->jumpForce, 14);
  // Spoils the value that ApplyLook set. Without this, 9.5 would still be there after the restart
  // even if RestartPlayer copied nothing from the look.
  movement->moveSpeed = 1;
  hero->RestartPlayer();
  EXPECT_FLOAT_EQ(movement->moveSpeed, 9.5f);
  EXPECT_FLOAT_EQ(movement->jumpForce, 14);
}

TEST_F(SandboxSceneTest, AMapThatDoesNotLoadBuildsNothing) {
  shooter::SandboxOptions options;
  options.map = "maps/NoSuchMap.tmj";
  shooter::BuildSandbox(options);
  Frames(1);
  EXPECT_EQ(engine::GameObject::FindObjectOfType<bb::PlayerController>(), nullptr);
}

}  // namespace
