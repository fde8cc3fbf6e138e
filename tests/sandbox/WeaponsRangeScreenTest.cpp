// The weapons range played by its demo script (a Rifler firing bursts at the nearest dummy, a step forward,
// more bursts), drawn headless and compared with the committed reference picture; BB_UPDATE_SCREENS=1
// rewrites it after a deliberate change of the look.
#include <filesystem>

#include <gtest/gtest.h>

#include "HeadlessScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "match/arena/TutorialDummyEnemy.h"
#include "sandbox/WeaponsRangeMatch.h"
#include "sandbox/WeaponsRangeScene.h"
#include "screens/ScreenPicture.h"
#include "support/TempDir.h"

namespace {

TEST(WeaponsRangeScreen, TheDemosBurstsHitTheFirstDummyAndTheRangeMatchesTheReference) {
  testing_support::TempDir dir("weapons-range-screen");
  const std::filesystem::path shot = dir.Path() / "range.png";
  ASSERT_NO_FATAL_FAILURE(PlayHeadless(shot, 200, [] { shooter::RegisterWeaponsRangeScene(); }, "WeaponsRangeDemo", [] {
    auto* range = engine::GameObject::FindObjectOfType<shooter::WeaponsRangeMatch>();
    ASSERT_NE(range, nullptr);
    ASSERT_NE(range->Hero(), nullptr);
    const shooter::RangeStats& stats = range->Stats();
    EXPECT_GE(stats.shots, 9) << "three bursts or more";
    EXPECT_EQ(stats.hits, stats.shots) << "every round of the bursts reached a target";
    engine::GameObject* first = range->TargetAt(0);
    ASSERT_NE(first, nullptr);
    auto* dummy = first->GetComponent<bb::TutorialDummyEnemy>();
    EXPECT_EQ(dummy->MaxHp() - dummy->Hp(), stats.damage) << "all of it went into the nearest dummy";
  }));
  screens::ExpectMatchesReference(shot.string(), "WeaponsRangeDemo.png", 0.03);
}

}  // namespace
