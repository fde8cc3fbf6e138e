// The developer scene over the shipped game data: a hero unlocked on the road is revealed and can then be
// chosen, and the player's own stored profile comes back when the scene ends.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/PlayerModel.h"
#include "meta/gallery/RoadAndHeroesScene.h"
#include "meta/heroes/CharacterSelectionView.h"
#include "meta/heroes/CharacterUnlockView.h"
#include "meta/heroes/CharacterView.h"
#include "meta/road/TrophyRoadView.h"
#include "meta/views/OpenRewardsView.h"
#include "support/GfxAppTest.h"

namespace {

using bb::HeroType;
using bb::PlayerModel;
using engine::GameObject;
using engine::PlayerPrefs;

// Starts each test with an empty store and no profile in memory, so the profile in use comes from
// the scene or from what the test stores itself. The base class is set up first and torn down
// last, which keeps the application alive around the profile's cleanup.
class RoadAndHeroesSceneTest : public GfxAppTest {
 protected:
  void SetUp() override {
    GfxAppTest::SetUp();
    PlayerPrefs::DeleteAll();
    PlayerModel::ClearInstance();
  }
  void TearDown() override {
    PlayerModel::ClearInstance();
    GfxAppTest::TearDown();
  }
  template <typename T>
  static T& Find() {
    T* found = GameObject::FindObjectOfType<T>(true);
    EXPECT_NE(found, nullptr);
    return *found;
  }
};

TEST_F(RoadAndHeroesSceneTest, AHeroUnlockedOnTheRoadIsRevealedAndCanThenBeChosen) {
  bb::BuildRoadAndHeroes({bb::RoadAndHeroesStart::View::TrophyRoad});
  Frames(30);
  PlayerModel& profile = PlayerModel::Instance();
  ASSERT_FALSE(profile.FindHero(HeroType::Sniper)->Unlocked);
  // The sample player wins enough to reach the road's Sniper unlock and claims what waits on the road.
  profile.Trophies = 170;
  // Both milestones claimed below lie under 170 trophies. The list has to be filled before the
  // road is refreshed, because the items show what the profile holds at that moment.
  profile.SetCollectableMileStones();
  auto& road = Find<bb::TrophyRoadView>();
  road.RefreshTrophyRoad(true);
  auto& reveal = Find<bb::CharacterUnlockView>();
  auto& rewards = Find<bb::OpenRewardsView>();
  // Each claim opens the menu's reward reveal; OK on the unlock's leads on to the new-hero reveal.
  for (int milestone : {120, 160}) {
    SCOPED_TRACE(milestone);
    ASSERT_TRUE(road.ItemFor(milestone) && road.ItemFor(milestone)->IsClaimable());
    // Calls the click handler directly, so the item need not be scrolled into view as it would for
    // a real tap.
    road.TrackItemOnOnClicked(*road.ItemFor(milestone));
    EXPECT_TRUE(rewards.gameObject().activeInHierarchy());
    // The rewards have to be fully revealed before Close, and the 40 frames after it give the view
    // time to disappear before the next claim.
    Frames(150);
    ASSERT_TRUE(rewards.IsRevealed());
    rewards.Close();
    Frames(40);
    EXPECT_FALSE(rewards.gameObject().activeInHierarchy());
  }
  ASSERT_TRUE(reveal.IsShowing());
  EXPECT_EQ(reveal.heroType, HeroType::Sniper);
  // Reads the store instead of the live profile. The test never calls Save, so the claim must have
  // done it.
  EXPECT_TRUE(PlayerModel::FromJson(PlayerPrefs::GetString("PM")).FindHero(HeroType::Sniper)->Unlocked);
  Frames(90);
  EXPECT_FLOAT_EQ(reveal.okButton->transform().localScale.x, 1);
  reveal.Close();
  Frames(40);
  EXPECT_FALSE(reveal.IsShowing());
  road.Close();
  Frames(40);

  auto& list = Find<bb::CharacterSelectionView>();
  list.Show();
  list.RefreshUI();
  ASSERT_NE(list.ItemFor(HeroType::Sniper), nullptr);
  EXPECT_TRUE(list.ItemFor(HeroType::Sniper)->newNotification->activeSelf());
  list.ItemFor(HeroType::Sniper)->Clicked();
  auto& hero = Find<bb::CharacterView>();
  ASSERT_TRUE(hero.IsShowing());
  EXPECT_EQ(hero.heroType, HeroType::Sniper);
  EXPECT_TRUE(hero.selectButton->activeSelf());
  hero.SelectClicked();
  Frames(40);
  EXPECT_FALSE(hero.IsShowing());
  EXPECT_FALSE(list.IsShowing()) << "choosing a hero closes the list as well";
  EXPECT_TRUE(PlayerModel::FromJson(PlayerPrefs::GetString("PM")).FindHero(HeroType::Sniper)->Selected);
}

TEST_F(RoadAndHeroesSceneTest, ThePlayersOwnProfileComesBackWhenTheSceneEnds) {
  // Written straight to the store before the scene is built, so the scene finds a player's profile
  // that it has to put aside. The 7 coins and the name tell it apart from the sample.
  PlayerModel own = PlayerModel::Fresh();
  own.Coins = 7;
  own.PlayerName = "Own";
  PlayerPrefs::SetString("PM", own.ToJson());
  bb::BuildRoadAndHeroes({bb::RoadAndHeroesStart::View::HeroList});
  Frames(2);
  EXPECT_EQ(PlayerModel::Instance().PlayerName, "Digger");
  EXPECT_NE(PlayerPrefs::GetString("PM"), own.ToJson()) << "the sample is what the views save into";
  GameObject::Destroy(*GameObject::Find("RoadAndHeroes"));
  // Gives the destroyed scene a frame to finish before the store is read.
  Frames(1);
  EXPECT_EQ(PlayerPrefs::GetString("PM"), own.ToJson());
  // The live profile has to change back as well as the stored text; otherwise the next Save would
  // write the sample over the player's record.
  EXPECT_EQ(PlayerModel::Instance().Coins, 7);
}

}  // namespace
