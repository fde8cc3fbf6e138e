// The trophy road and hero views on a windowless application: where the road opens, claiming by a tap,
// the upgrade's count-up and when it saves, refusals, the highest level, choosing a hero, the list's groups
// and badges, the reveal's order, and the hat chooser.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ProtoDataLoader.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "meta/PlayerModel.h"
#include "meta/heroes/CharacterCustomizer.h"
#include "meta/heroes/CharacterSelectionView.h"
#include "meta/heroes/CharacterUnlockView.h"
#include "meta/heroes/CharacterView.h"
#include "meta/road/TrophyRoadView.h"
#include "platform/HatDatabase.h"
#include "startup/DataCarrier.h"
#include "support/GfxAppTest.h"

namespace {

using bb::HeroType;
using bb::PlayerModel;
using bb::RewardType;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::RectTransform;

// Installs small tables with known numbers, so that the texts and amounts expected below can be
// worked out by hand, and prepares a canvas with one full-size node under which the tests build
// their views. The store and the shared profile start out empty.
class RoadAndHeroesViewsTest : public GfxAppTest {
 protected:
  void SetUp() override {
    GfxAppTest::SetUp();
    PlayerPrefs::DeleteAll();
    PlayerModel::ClearInstance();
    data_ = std::make_shared<bb::ProtoData>();
    bb::HeroStatData hero;
    hero.Name = "Mottlewhisk";
    // A level adds one increment to the first level's value. Level 2 therefore has attack 12 + 3 =
    // 15 and health 400 + 10 = 410, and level 4 has health 430.
    hero.AttackAtLevel1 = 12, hero.AttackIncrement = 3, hero.Projectiles = 5;
    hero.HpAtLevel1 = 400, hero.HpIncrement = 10;
    std::vector<bb::HeroStatData> heroes;
    for (HeroType type : bb::AllHeroTypes) {
      // All heroes share one set of numbers; only the type differs between the rows.
      hero.Hero = type;
      heroes.push_back(hero);
    }
    data_->HeroStatDatas = heroes;
    // A row holds the current level, the tokens and the coins the upgrade costs. Three rows lead
    // from level 1 to level 4, and having no row for 4 makes it the highest level.
    data_->HeroUpgradeCostDatas = std::vector<bb::HeroUpgradeCostData>{{1, 5, 25}, {2, 10, 50}, {3, 20, 100}};
    std::vector<bb::TrophyRoadData> road;
    // Twenty milestones from 10 to 200 in steps of 10, with the amount five times the row number.
    // The one at 20 gives 10 coins, and the one at 30 unlocks the Rifler with the amount 15.
    for (int i = 1; i <= 20; ++i) road.push_back({10 * i, i == 3 ? RewardType::RiflerUnlock : RewardType::Coin, 5 * i});
    data_->TrophyRoadDatas = road;
    bb::ProtoDataLoader::Instance().SetData(data_);

    GameObject& canvas = engine::UiFactory::Canvas("Canvas");
    safe_ = &engine::UiFactory::Node("Safe", canvas);
    safe_->GetComponent<RectTransform>()->StretchToParent();
  }
  void TearDown() override {
    PlayerModel::ClearInstance();
    // The loader is shared by the whole process, so the table is taken out again before the next
    // test.
    bb::ProtoDataLoader::Instance().SetData(nullptr);
    GfxAppTest::TearDown();
  }

  // A full tap of the mouse on the middle of a node: down in one frame, up in the next.
  void TapOn(GameObject& node) {
    // The node's rectangle is read next, so the layout has to be up to date; a stale one would put
    // the tap beside a node that was just built or moved.
    engine::UiSystem::RefreshAll();
    auto* canvas = node.GetComponentInParent<engine::Canvas>();
    // Layout rectangles are in canvas units while mouse events carry screen positions, hence the
    // conversion.
    engine::Vec2 at = canvas->CanvasToScreen(node.GetComponent<RectTransform>()->canvasRect().center());
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(at.x);
    event.button.y = static_cast<int>(at.y);
    engine::Input::HandleEvent(event);
    // Lets the interface handle the press before the release arrives.
    Frames(1);
    event.type = SDL_MOUSEBUTTONUP;
    // The same event is sent again with only its type changed, so the release lands exactly where
    // the press did.
    engine::Input::HandleEvent(event);
    Frames(1);
  }

  // Parses the stored text afresh on each call. Comparing it with the live profile shows whether a
  // change was saved or is only in memory.
  static PlayerModel Stored() { return PlayerModel::FromJson(PlayerPrefs::GetString(PlayerModel::StoreKey)); }

  std::shared_ptr<bb::ProtoData> data_;
  GameObject* safe_ = nullptr;
};

TEST_F(RoadAndHeroesViewsTest, TheRoadOpensOnItsFirstMiddleAndLastMilestone) {
  struct Case {
    const char* what;
    int trophies;
    std::vector<int> collectable, collected;
    int target;
    float rightEdge;  // of the target, from the viewport's left edge
  };
  const std::vector<int> firstNine = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  std::vector<int> allButLast;
  // Collects 10 to 190, which leaves 200 as the only milestone not yet claimed.
  for (int m = 10; m < 200; m += 10) allButLast.push_back(m);
  const Case cases[] = {
      {"a new player: the first goal, the road at its start", 0, {}, {}, 10, 80 + bb::TrophyRoadTrackItem::Width},
      {"the first milestone not yet claimed", 104, {100}, firstNine, 100, 800},
      {"the last milestone, with room to its right", 260, {200}, allButLast, 200, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerModel& profile = PlayerModel::Instance();
    // The rows share one profile, so all three fields are set each time and nothing is left over
    // from the row before.
    profile.Trophies = c.trophies;
    profile.CollectableTrophyRoadMilestones = c.collectable;
    profile.CollectedTrophyRoadMilestones = c.collected;
    bb::TrophyRoadView& road = bb::TrophyRoadView::Build(*safe_);
    road.Show();
    road.RefreshTrophyRoad(true);
    Frames(2);  // laid out and kept inside its bounds by the scroll area
    ASSERT_NE(road.ScrollTarget(), nullptr);
    EXPECT_EQ(road.ScrollTarget()->milestone, c.target);
    const engine::UiRect item = road.ScrollTarget()->gameObject().GetComponent<RectTransform>()->canvasRect();
    const engine::UiRect view = road.scrollRect->viewRect()->canvasRect();
    // Measures where the target's right edge lies inside the viewport. For the new player it is 80
    // plus one item's width, so the item begins 80 units in; the other two rows expect the edge at
    // 800.
    EXPECT_NEAR(item.x + item.width - view.x, c.rightEdge, 1.0f);
    // Removes the road, so that the next row does not build a second one beside it under the same
    // node.
    GameObject::Destroy(road.gameObject());
    Frames(1);
  }
}

TEST_F(RoadAndHeroesViewsTest, ReopeningAfterScrollingAwayBringsTheMilestoneBackIntoView) {
  PlayerModel::Instance().Trophies = 45;
  bb::TrophyRoadView& road = bb::TrophyRoadView::Build(*safe_);
  road.Show();
  road.RefreshTrophyRoad(true);
  Frames(1);
  road.ScrollByItems(40);  // the player drags to the far end of the road
  Frames(1);
  road.Hide();
  road.Show();
  // The same calls as a first opening. The road object is reused, so its scroll position from the
  // drag has to be replaced rather than kept.
  road.RefreshTrophyRoad(true);
  Frames(2);
  const engine::UiRect item = road.ScrollTarget()->gameObject().GetComponent<RectTransform>()->canvasRect();
  const engine::UiRect view = road.scrollRect->viewRect()->canvasRect();
  // With 45 trophies the milestones up to 40 are reached, but the target is the earliest unclaimed
  // one and not the latest reached.
  EXPECT_EQ(road.ScrollTarget()->milestone, 10);  // reached, never claimed
  // The whole item must lie inside the viewport, with one unit of tolerance at either side.
  EXPECT_GE(item.x, view.x - 1);
  EXPECT_LE(item.x + item.width, view.x + view.width + 1);
}

TEST_F(RoadAndHeroesViewsTest, TappingAReachedMilestoneClaimsItSavesAndKeepsTheRoadWhereItIs) {
  PlayerModel& profile = PlayerModel::Instance();
  profile.Trophies = 35;
  // With 35 trophies this makes 10, 20 and 30 collectable.
  profile.SetCollectableMileStones();
  bb::TrophyRoadView& road = bb::TrophyRoadView::Build(*safe_);
  std::vector<std::pair<RewardType, int>> reveals;
  road.OnRequestOpenRewardsView.AddListener([&](RewardType r, int amount) { reveals.emplace_back(r, amount); });
  road.Show();
  road.RefreshTrophyRoad(true);
  Frames(2);
  // Remembered because a claim refreshes the items, and that refresh must not scroll the road back
  // to its target.
  const float position = road.trackItemParent->anchoredPosition.x;

  // Claims the third milestone while the first two are still waiting; claims need not follow the
  // order of the road.
  TapOn(road.ItemFor(30)->gameObject());
  ASSERT_EQ(reveals.size(), 1u);
  EXPECT_EQ(reveals[0], (std::pair<RewardType, int>{RewardType::RiflerUnlock, 15}));
  EXPECT_TRUE(profile.FindHero(HeroType::Rifler)->Unlocked);
  EXPECT_EQ(profile.CollectableTrophyRoadMilestones, (std::vector<int>{10, 20}));
  EXPECT_EQ(Stored().CollectedTrophyRoadMilestones, (std::vector<int>{30})) << "the claim is saved";
  EXPECT_TRUE(Stored().FindHero(HeroType::Rifler)->Unlocked);
  Frames(1);
  EXPECT_FLOAT_EQ(road.trackItemParent->anchoredPosition.x, position);
  // Looked up again after the claim instead of reusing the item from before the tap.
  bb::TrophyRoadTrackItem* claimed = road.ItemFor(30);
  ASSERT_NE(claimed, nullptr);
  EXPECT_TRUE(claimed->collectedIcon->activeSelf());
  EXPECT_FALSE(claimed->collectableGroup->activeSelf());
  EXPECT_FALSE(claimed->collectButton->effectOn);
  // The button's effect marks what can still be claimed: off for the 30 just taken, still on for
  // 10.
  EXPECT_TRUE(road.ItemFor(10)->collectButton->effectOn);

  // Tapping it again, or a milestone not reached, changes nothing.
  const PlayerModel before = profile;
  TapOn(road.ItemFor(30)->gameObject());
  TapOn(road.ItemFor(60)->gameObject());
  EXPECT_EQ(reveals.size(), 1u);
  EXPECT_EQ(profile, before);
}

TEST_F(RoadAndHeroesViewsTest, DraggingAcrossAMilestoneScrollsTheRoadWithoutClaimingIt) {
  PlayerModel& profile = PlayerModel::Instance();
  profile.Trophies = 35;
  profile.SetCollectableMileStones();
  bb::TrophyRoadView& road = bb::TrophyRoadView::Build(*safe_);
  int reveals = 0;
  road.OnRequestOpenRewardsView.AddListener([&](RewardType, int) { ++reveals; });
  road.Show();
  road.RefreshTrophyRoad(true);
  Frames(2);
  // With inertia the road would glide on after the release, and the exact distance expected below
  // would not hold.
  road.scrollRect->inertia = false;
  engine::UiSystem::RefreshAll();
  GameObject& item = road.ItemFor(20)->gameObject();
  auto* canvas = item.GetComponentInParent<engine::Canvas>();
  const engine::Vec2 from = canvas->CanvasToScreen(item.GetComponent<RectTransform>()->canvasRect().center());
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = static_cast<int>(from.x);
  event.button.y = static_cast<int>(from.y);
  engine::Input::HandleEvent(event);
  Frames(1);
  // Six moves of 100 pixels to the left with a frame after each, so the scroll area sees the
  // pointer travelling while the button is held.
  for (int step = 1; step <= 6; ++step) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = static_cast<int>(from.x) - 100 * step;
    motion.motion.y = static_cast<int>(from.y);
    engine::Input::HandleEvent(motion);
    Frames(1);
  }
  event.type = SDL_MOUSEBUTTONUP;
  // Released at the position of the last move, 6 times 100 to the left of the press.
  event.button.x = static_cast<int>(from.x) - 600;
  engine::Input::HandleEvent(event);
  Frames(1);
  // The road started at 0 and followed the pointer by its full 600.
  EXPECT_NEAR(road.trackItemParent->anchoredPosition.x, -600, 1.0f);
  EXPECT_EQ(reveals, 0);
  EXPECT_TRUE(road.ItemFor(20)->IsClaimable());
  // Claiming the milestone at 20 would have paid 10 coins, so a zero here confirms that the drag
  // did not count as a tap.
  EXPECT_EQ(profile.Coins, 0);
}

TEST_F(RoadAndHeroesViewsTest, TheNextGoalCarriesThePointerAtItsShareOfTheBar) {
  PlayerModel::Instance().Trophies = 35;
  bb::TrophyRoadView& road = bb::TrophyRoadView::Build(*safe_);
  road.Show();
  road.RefreshTrophyRoad(false);
  bb::TrophyRoadTrackItem* goal = road.ItemFor(40);
  ASSERT_NE(goal, nullptr);
  EXPECT_TRUE(goal->nextGoal->activeSelf());
  EXPECT_TRUE(goal->trophyPointer->gameObject().activeSelf());
  EXPECT_EQ(goal->progressPointerText->text, "35");
  // The bar of an item covers the stretch from the milestone before it to its own: (35 - 30) / (40
  // - 30) = 0.5.
  EXPECT_FLOAT_EQ(goal->progressBarFillImage->fillAmount, 0.5f);
  EXPECT_NEAR(goal->trophyPointer->anchoredPosition.x, 0, 1e-3);  // half way along a bar centred on the item
  // Only the next goal has the pointer; an item further along the road hides it.
  EXPECT_FALSE(road.ItemFor(50)->trophyPointer->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(road.ItemFor(30)->progressBarFillImage->fillAmount, 1.0f);
  // The hero unlock shows no amount.
  EXPECT_FALSE(road.ItemFor(30)->rewardAmountText->gameObject().activeSelf());
  EXPECT_TRUE(road.ItemFor(20)->rewardAmountText->gameObject().activeSelf());
  // The milestone at 20 is the second row, and 5 times 2 gives the amount of 10.
  EXPECT_EQ(road.ItemFor(20)->rewardAmountText->text, "x10");
}

TEST_F(RoadAndHeroesViewsTest, AnUpgradeCountsUpAndSavesOnlyWhenItEnds) {
  PlayerModel& profile = PlayerModel::Instance();
  // Exactly the price of the first upgrade, 25 coins and 5 tokens, so the upgrade is allowed and
  // leaves no coins.
  profile.Coins = 25;
  profile.FindHero(HeroType::ShotGunner)->Tokens = 5;
  // Puts a level 1 record into the store, which the check during the count-up can then tell from
  // the upgraded profile in memory.
  PlayerModel::Save();
  bb::CharacterView& view = bb::CharacterView::Build(*safe_);
  int upgraded = 0;
  view.OnUpgraded.AddListener([&] { ++upgraded; });
  view.Show();
  view.RefreshUI(HeroType::ShotGunner);
  EXPECT_EQ(view.healthText->text, "400");
  // The number of projectiles, then the damage of one; the view does not multiply them.
  EXPECT_EQ(view.damageText->text, "5 * 12");
  EXPECT_EQ(view.healthNextText->text, "+10");

  view.UpgradeClicked();
  EXPECT_EQ(upgraded, 1);
  EXPECT_EQ(profile.FindHero(HeroType::ShotGunner)->Level, 2) << "the profile changes at once";
  EXPECT_EQ(profile.Coins, 0);
  EXPECT_EQ(Stored().FindHero(HeroType::ShotGunner)->Level, 1) << "but is saved when the count-up ends";
  // The button is hidden while the count-up runs, so a real tap cannot reach it. The direct call
  // below shows that the handler refuses on its own as well.
  EXPECT_FALSE(view.upgradeButton->activeSelf());
  view.UpgradeClicked();  // a second tap while it runs does nothing
  EXPECT_EQ(upgraded, 1);

  std::vector<int> health;
  std::vector<std::string> damage;
  // The limit of 150 frames turns a count-up that never ends into a failed assertion instead of an
  // endless loop. The texts are sampled after every frame.
  for (int frame = 0; frame < 150 && view.IsUpgrading(); ++frame) {
    Frames(1);
    health.push_back(std::stoi(view.healthText->text));
    damage.push_back(view.damageText->text);
  }
  ASSERT_FALSE(view.IsUpgrading());
  EXPECT_TRUE(std::is_sorted(health.begin(), health.end()));
  // After the first frame the old value still shows; the rise comes in later frames.
  EXPECT_EQ(health.front(), 400);
  EXPECT_EQ(health.back(), 410);
  EXPECT_TRUE(std::any_of(health.begin(), health.end(), [](int h) { return h > 400 && h < 410; }))
      << "the health text counts up rather than jumping";
  // The damage passes through values between 12 and 15 too, so 13 must turn up among the samples.
  EXPECT_NE(std::find(damage.begin(), damage.end(), "5 * 13"), damage.end());
  EXPECT_EQ(view.damageText->text, "5 * 15");
  EXPECT_EQ(view.heroLevelText->text, "2");
  EXPECT_EQ(view.healthText->color, engine::Color::White());
  EXPECT_EQ(Stored().FindHero(HeroType::ShotGunner)->Level, 2);
  EXPECT_EQ(Stored().Coins, 0);
  // Back to the next level's cost, which the player cannot pay.
  EXPECT_TRUE(view.upgradeButton->activeSelf());
  EXPECT_EQ(view.coinCost->text, "50");
  // At level 2 the price is 50 coins and the profile has none left, so the cost is shown in red.
  EXPECT_EQ(view.coinCost->color, engine::Color::Red());
}

TEST_F(RoadAndHeroesViewsTest, AnUpgradeOneCoinOrOneTokenShortIsRefusedWithItsReason) {
  struct Case {
    int coins, tokens;
    const char* reason;
    bool coinRed, tokenRed;
  };
  // The upgrade costs 25 coins and 5 tokens. Each row has enough of one and is one short of the
  // other, which tests both limits and the singular wording.
  for (const Case& c :
       {Case{24, 5, "You need 1 more coin", true, false}, Case{25, 4, "You need 1 more token", false, true}}) {
    SCOPED_TRACE(c.reason);
    // The next call to Instance then starts from a fresh profile, because nothing was saved in the
    // row before.
    PlayerModel::ClearInstance();
    PlayerModel& profile = PlayerModel::Instance();
    profile.Coins = c.coins;
    profile.FindHero(HeroType::ShotGunner)->Tokens = c.tokens;
    const PlayerModel before = profile;
    bb::CharacterView& view = bb::CharacterView::Build(*safe_);
    int upgraded = 0;
    view.OnUpgraded.AddListener([&] { ++upgraded; });
    view.Show();
    view.RefreshUI(HeroType::ShotGunner);
    // Compares the outcome of the colour test with the flag, so the cost that can be paid is
    // checked for not being red.
    EXPECT_EQ(view.coinCost->color == engine::Color::Red(), c.coinRed);
    EXPECT_EQ(view.tokenCost->color == engine::Color::Red(), c.tokenRed);
    view.UpgradeClicked();
    EXPECT_EQ(upgraded, 0);
    EXPECT_EQ(profile, before);
    EXPECT_TRUE(view.refusalText->gameObject().activeSelf());
    EXPECT_EQ(view.refusalText->text, c.reason);
    EXPECT_TRUE(view.upgradeButton->activeSelf());
    // A refusal does not save at all, not even an unchanged profile.
    EXPECT_FALSE(PlayerPrefs::HasKey(PlayerModel::StoreKey));
    Frames(200);
    EXPECT_FALSE(view.refusalText->gameObject().activeSelf()) << "the reason goes away after a while";
    GameObject::Destroy(view.gameObject());
    Frames(1);
  }
}

TEST_F(RoadAndHeroesViewsTest, AHeroAtItsHighestLevelShowsItAndOffersNoUpgrade) {
  PlayerModel& profile = PlayerModel::Instance();
  profile.Coins = 10000;
  // The cost table has no row for level 4. Coins and tokens are plentiful, so the refusal below
  // can only come from the level.
  profile.FindHero(HeroType::ShotGunner)->Level = 4;
  profile.FindHero(HeroType::ShotGunner)->Tokens = 500;
  bb::CharacterView& view = bb::CharacterView::Build(*safe_);
  view.Show();
  view.RefreshUI(HeroType::ShotGunner);
  EXPECT_TRUE(view.maxLevelLabel->activeSelf());
  EXPECT_FALSE(view.costGroup->activeSelf());
  EXPECT_FALSE(view.upgradeButton->activeSelf());
  EXPECT_FALSE(view.healthNextText->gameObject().activeSelf());
  // Three increments on top of the first level: 400 + 3 * 10.
  EXPECT_EQ(view.healthText->text, "430");
  const PlayerModel before = profile;
  // Called although the button is hidden, which shows that the handler checks the level itself.
  view.UpgradeClicked();
  EXPECT_EQ(profile, before);
  EXPECT_EQ(view.refusalText->text, "This hero is at the highest level");
}

TEST_F(RoadAndHeroesViewsTest, SelectingAHeroClosesTheListTooAndSaves) {
  PlayerModel& profile = PlayerModel::Instance();
  // Changed in memory only; the first SelectClicked below writes it to the store along with the
  // rest of the profile.
  profile.FindHero(HeroType::Rifler)->Unlocked = true;
  bb::CharacterView& view = bb::CharacterView::Build(*safe_);
  std::vector<bool> closings;
  view.OnClosing.AddListener([&](bool closeList) { closings.push_back(closeList); });
  view.Show();
  view.RefreshUI(HeroType::Sniper);
  EXPECT_TRUE(view.lockedText->activeSelf());
  EXPECT_FALSE(view.selectButton->activeSelf());
  view.SelectClicked();  // a locked hero: nothing changes, but the view closes and the profile is saved
  // The selection stays with the ShotGunner, since a locked hero cannot take it over.
  EXPECT_TRUE(Stored().FindHero(HeroType::ShotGunner)->Selected);
  EXPECT_FALSE(Stored().FindHero(HeroType::Sniper)->Selected);

  view.Show();
  view.RefreshUI(HeroType::Rifler);
  EXPECT_TRUE(view.selectButton->activeSelf());
  EXPECT_FALSE(view.selectedLabel->activeSelf());
  view.SelectClicked();
  // The argument tells the listener to close the hero list as well. Both calls of SelectClicked
  // send true, including the one for the locked hero.
  EXPECT_EQ(closings, (std::vector<bool>{true, true}));
  EXPECT_TRUE(Stored().FindHero(HeroType::Rifler)->Selected);
  // Selecting a hero clears the flag on the previous one, so that one hero at a time is selected.
  EXPECT_FALSE(Stored().FindHero(HeroType::ShotGunner)->Selected);
  Frames(30);
  EXPECT_FALSE(view.IsShowing());

  // The close button goes back to the list instead.
  view.Show();
  view.RefreshUI(HeroType::Rifler);
  EXPECT_TRUE(view.selectedLabel->activeSelf());
  view.CloseView();
  // False leaves the list open behind the hero view.
  EXPECT_EQ(closings.back(), false);
}

TEST_F(RoadAndHeroesViewsTest, TheListGroupsHeroesAndShowsANewHeroOnce) {
  bb::CharacterSelectionView& list = bb::CharacterSelectionView::Build(*safe_);
  std::vector<HeroType> requested;
  list.CharacterViewRequested.AddListener([&](HeroType hero) { requested.push_back(hero); });
  list.Show();
  list.RefreshUI();
  // Gathers the heroes shown under one parent in their order on screen. Children without an item
  // component and inactive ones are skipped, so hidden items do not count.
  auto heroesUnder = [](GameObject& parent) {
    std::vector<HeroType> heroes;
    for (engine::Transform* child : parent.transform().children()) {
      auto* item = child->gameObject().GetComponent<bb::CharacterSelectionItem>();
      if (item && child->gameObject().activeSelf()) heroes.push_back(item->heroType);
    }
    return heroes;
  };
  EXPECT_EQ(heroesUnder(*list.unlockedParent), (std::vector<HeroType>{HeroType::ShotGunner}));
  // The fresh profile stores the Sniper before the Rifler, so the list does not simply follow the
  // order of the records.
  EXPECT_EQ(heroesUnder(*list.lockedParent), (std::vector<HeroType>{HeroType::Rifler, HeroType::Sniper}));
  EXPECT_TRUE(list.ItemFor(HeroType::Rifler)->lockedStateObject->activeSelf());
  // The first hero of a fresh profile is already marked seen and therefore gets no badge.
  EXPECT_FALSE(list.ItemFor(HeroType::ShotGunner)->newNotification->activeSelf());

  PlayerModel::Instance().GiveRewards(RewardType::RiflerUnlock, 1);  // claimed on the road, list not yet open
  // This refresh shows the badge and marks the hero seen in the same step. The badge stays up
  // until the next refresh, which finds the flag set and hides it.
  list.RefreshUI();
  Frames(1);
  EXPECT_EQ(heroesUnder(*list.unlockedParent), (std::vector<HeroType>{HeroType::ShotGunner, HeroType::Rifler}));
  EXPECT_TRUE(list.ItemFor(HeroType::Rifler)->newNotification->activeSelf());
  EXPECT_TRUE(Stored().FindHero(HeroType::Rifler)->Seen) << "seen is saved as soon as the badge shows";
  EXPECT_FALSE(Stored().FindHero(HeroType::Sniper)->Seen) << "a locked hero is not marked seen";
  list.RefreshUI();
  Frames(1);
  EXPECT_FALSE(list.ItemFor(HeroType::Rifler)->newNotification->activeSelf());

  TapOn(list.ItemFor(HeroType::Rifler)->gameObject());
  // A tap only announces which hero was chosen; opening the hero view is left to the listener.
  EXPECT_EQ(requested, (std::vector<HeroType>{HeroType::Rifler}));
}

TEST_F(RoadAndHeroesViewsTest, TheRevealGrowsTheHeroThenItsTextsThenTheButton) {
  bb::CharacterUnlockView& reveal = bb::CharacterUnlockView::Build(*safe_);
  reveal.Show();
  // Prepares the parts at scale 0 without starting them; nothing grows until PlayAnimation is
  // called.
  reveal.Setup(HeroType::Sniper);
  EXPECT_EQ(reveal.heroNameLabel->text, "Mottlewhisk");  // the fixture's heroes share one name
  auto scale = [](const engine::Ref<GameObject>& part) { return part->transform().localScale.x; };
  EXPECT_EQ(scale(reveal.heroContainer), 0);
  EXPECT_EQ(scale(reveal.okButton), 0);
  reveal.PlayAnimation();
  Frames(24);  // 0.4 s: the hero is in, the texts are growing, the button waits
  EXPECT_FLOAT_EQ(scale(reveal.heroContainer), 1);
  EXPECT_GT(scale(reveal.infoContainer), 0);
  EXPECT_EQ(scale(reveal.okButton), 0);
  // Together with the 24 frames before, a little over one second at 60 frames a second, by which
  // time the last part is at full size.
  Frames(40);
  EXPECT_FLOAT_EQ(scale(reveal.infoContainer), 1);
  EXPECT_FLOAT_EQ(scale(reveal.okButton), 1);
  int closed = 0;
  reveal.OnClosed.AddListener([&] { ++closed; });
  TapOn(*reveal.okButton);
  Frames(40);
  EXPECT_FALSE(reveal.IsShowing());
  // The listener must be told exactly once, however many frames the closing takes.
  EXPECT_EQ(closed, 1);
}

}  // namespace

namespace {

TEST_F(RoadAndHeroesViewsTest, TheHatChooserWearsTakesOffKeepsAndCarriesTheHat) {
  // A static value that outlives the test, so it is reset here and again at the end to keep a hat
  // from leaking into other tests.
  bb::DataCarrier::chosenHat = -1;
  bb::CharacterView& view = bb::CharacterView::Build(*safe_);
  view.Show();
  view.RefreshUI(HeroType::ShotGunner);
  ASSERT_TRUE(view.hatButton->activeSelf());
  EXPECT_EQ(view.heroPreview->wornHat(), -1);
  TapOn(*view.hatButton);
  bb::CharacterCustomizer& chooser = *view.hatChooser;
  ASSERT_TRUE(chooser.IsShowing());
  // Taken from the database rather than fixed, so the slot count and the last step follow the hat
  // list. Hats are numbered from 0 to one below this count.
  const int hats = shooter::HatDatabase::Instance().count();
  ASSERT_EQ(chooser.curSlots.size(), static_cast<std::size_t>(hats + 1)) << "a no-hat slot and one per hat";
  // Returns the hats of all slots with a visible check mark. Comparing the whole list with a
  // single value also catches an old mark that was not removed.
  auto checked = [&] {
    std::vector<int> on;
    for (const auto& slot : chooser.curSlots)
      if (slot.check->activeSelf()) on.push_back(slot.hat);
    return on;
  };
  EXPECT_EQ(checked(), (std::vector<int>{-1}));

  // The steps build on each other. Hat 1 is tapped twice: the first tap replaces hat 3, and the
  // second finds it worn and takes it off, giving -1. The last step leaves the highest hat on for
  // the checks after the loop.
  struct Step {
    int tapped;
    int worn;  // afterwards
  };
  // Another hat replaces the worn one; the worn one's slot takes it off; "no hat" keeps none.
  for (const Step step : {Step{3, 3}, Step{1, 1}, Step{1, -1}, Step{-1, -1}, Step{hats - 1, hats - 1}}) {
    SCOPED_TRACE(step.tapped);
    TapOn(*chooser.SlotFor(step.tapped)->root);
    EXPECT_EQ(checked(), (std::vector<int>{step.worn}));
    EXPECT_EQ(chooser.preview->wornHat(), step.worn);
    EXPECT_EQ(view.heroPreview->wornHat(), step.worn) << "the hero view's card wears it too";
    EXPECT_EQ(Stored().ChosenHat, step.worn) << "saved at once";
    EXPECT_EQ(bb::DataCarrier::chosenHat, step.worn);
  }

  // The back key closes the chooser before the hero view; the hero view reopens with the hat on.
  view.CloseView();
  EXPECT_FALSE(chooser.IsShowing());
  EXPECT_TRUE(view.IsShowing());
  view.RefreshUI(HeroType::Rifler);
  EXPECT_FALSE(view.hatButton->activeSelf()) << "a locked hero offers no hats";
  EXPECT_EQ(view.heroPreview->wornHat(), -1) << "a locked hero is a silhouette wearing nothing";
  // The same hero is refreshed after the unlock, so the only thing that changes between the two
  // checks is the lock.
  PlayerModel::Instance().FindHero(HeroType::Rifler)->Unlocked = true;
  view.RefreshUI(HeroType::Rifler);
  EXPECT_EQ(view.heroPreview->wornHat(), hats - 1) << "the hat is the player's, worn by every hero";

  // A kept hat the hat list no longer has is worn as none.
  PlayerModel::Instance().ChosenHat = hats;
  // Valid hats end at one below the count, so the count itself is the first number past the list.
  EXPECT_EQ(bb::CharacterCustomizer::WornHat(PlayerModel::Instance()), -1);
  view.RefreshUI(HeroType::Rifler);
  EXPECT_EQ(view.heroPreview->wornHat(), -1);
  bb::DataCarrier::chosenHat = -1;
}

}  // namespace
