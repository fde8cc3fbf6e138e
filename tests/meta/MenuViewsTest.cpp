// The menu views' behaviour without pictures: what they show for given values, the events they raise, and
// the timing of their reveals and fades, on a fast, windowless application (60 frames a second).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ProtoData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/FocusNavigator.h"
#include "meta/MetaAudioManager.h"
#include "meta/PlayerModel.h"
#include "meta/views/MenuViews.h"
#include "support/GfxAppTest.h"

namespace {

using bb::HeroType;
using bb::PlayerModel;
using bb::RewardType;

// Milestones 10, 30 and 60; one step costs 100 coins and 10 tokens from level 1.
bb::ProtoData Data() {
  bb::ProtoData data;
  // The milestones are out of order, so the bar has to find its two neighbours by value and not by
  // position.
  data.TrophyRoadDatas = std::vector<bb::TrophyRoadData>{
      {30, RewardType::RiflerToken, 5}, {10, RewardType::Coin, 50}, {60, RewardType::SniperUnlock, 1}};
  // Each row gives the level, then tokens, then coins.
  data.HeroUpgradeCostDatas = std::vector<bb::HeroUpgradeCostData>{{1, 10, 100}, {2, 20, 200}};
  bb::HeroStatData rifler;
  rifler.Hero = HeroType::Rifler;
  rifler.Name = "Rolf Ember";
  bb::HeroStatData shotgunner;
  shotgunner.Hero = HeroType::ShotGunner;
  shotgunner.Name = "Mottlewhisk";
  // The sniper has no row, although a fresh profile holds a record for that hero.
  data.HeroStatDatas = std::vector<bb::HeroStatData>{shotgunner, rifler};
  return data;
}

TEST(MainMenuStateTest, TrophyBarClaimHintPointerAndBadgesFollowTheProfile) {
  struct Case {
    const char* name;
    std::function<void(PlayerModel&)> change;
    float fill;
    bool claimable, pointer, newHero, upgradeable;
  };
  const std::vector<Case> cases = {
      {"a new player: empty bar, the pointer", [](PlayerModel&) {}, 0.0f, false, true, false, false},
      {"half-way between 10 and 30", [](PlayerModel& p) { p.Trophies = 20; }, 0.5f, false, false, false, false},
      {"19 trophies still shows the pointer", [](PlayerModel& p) { p.Trophies = 19; }, 0.45f, false, true, false,
       false},
      {"a collectable milestone, even after falling below it",
       [](PlayerModel& p) {
         // By the span rule 5 trophies would leave the bar short. The open claim overrides it with
         // a full bar and also hides the pointer.
         p.Trophies = 5;
         p.CollectableTrophyRoadMilestones = {10};
       },
       1.0f, true, false, false, false},
      {"a collectable milestone already collected is no claim",
       [](PlayerModel& p) {
         p.Trophies = 40;
         p.CollectableTrophyRoadMilestones = {10};
         // A milestone can stay in the collectable list after it was collected, so the claim hint
         // has to look at both lists.
         p.CollectedTrophyRoadMilestones = {10};
       },
       1.0f / 3.0f, false, false, false, false},
      {"past the last milestone the bar overfills", [](PlayerModel& p) { p.Trophies = 75; }, 1.5f, false, false, false,
       false},
      {"coins and tokens for the step: upgradeable",
       [](PlayerModel& p) {
         // The first record is the shotgunner, the one hero unlocked from the start, and these
         // amounts are exactly its cost at level 1.
         p.Coins = 100;
         p.HeroModels[0].Tokens = 10;
       },
       0.0f, false, true, false, true},
      {"one coin short: not upgradeable",
       [](PlayerModel& p) {
         p.Coins = 99;
         p.HeroModels[0].Tokens = 10;
       },
       0.0f, false, true, false, false},
      {"a locked hero's tokens do not count",
       [](PlayerModel& p) {
         p.Coins = 500;
         p.HeroModels[1].Tokens = 50;
       },
       0.0f, false, true, false, false},
      {"a new hero hides the upgrade badge",
       [](PlayerModel& p) {
         p.Coins = 100;
         p.HeroModels[0].Tokens = 10;
         // The third record is the rifler, unlocked but not seen yet. The shotgunner could still
         // be upgraded, but the new-hero badge takes precedence.
         p.HeroModels[2].Unlocked = true;
       },
       0.0f, false, true, true, false},
  };
  bb::ProtoData data = Data();
  for (const Case& c : cases) {
    PlayerModel profile = PlayerModel::Fresh();
    c.change(profile);
    bb::MainMenuState state = bb::MainMenuState::From(profile, data, false);
    // 1 / 3 and 0.45 have no exact float value, hence the tolerance.
    EXPECT_NEAR(state.trophyFill, c.fill, 1e-4) << c.name;
    EXPECT_EQ(state.claimable, c.claimable) << c.name;
    EXPECT_EQ(state.tutorialPointer, c.pointer) << c.name;
    EXPECT_EQ(state.newHero, c.newHero) << c.name;
    EXPECT_EQ(state.upgradeableHero, c.upgradeable) << c.name;
  }
}

TEST(MainMenuStateTest, ShowsTheFirstSelectedHeroWithItsDataNameAndTheBuildKind) {
  PlayerModel profile = PlayerModel::Fresh();
  // The loop moves the choice, clearing the flag on the others while it sets it on the rifler.
  for (auto& hero : profile.HeroModels) hero.Selected = hero.HeroType == HeroType::Rifler;
  profile.HeroModels[2].Unlocked = true;
  // Without the seen mark the unlocked hero would raise the new-hero badge, which is expected to
  // stay off below.
  profile.HeroModels[2].Seen = true;
  bb::MainMenuState state = bb::MainMenuState::From(profile, Data(), true);
  EXPECT_EQ(state.hero, HeroType::Rifler);
  EXPECT_EQ(state.heroName, "Rolf Ember");
  EXPECT_TRUE(state.developmentBuild);
  EXPECT_FALSE(state.newHero);
}

// The first flag alone decides the colour. Text and readiness are stricter: "Connected!" and the
// hand-over also need the second and third flag to be clear, so a state can be green and still say
// "Finding network...". The fourth flag turns the yellow text into "Connecting...".
TEST(ConnectionStatusTest, TextAndColourFollowTheServiceState) {
  struct Case {
    bb::ConnectionInfo info;
    std::string text;
    bool green, ready;
  };
  const std::vector<Case> cases = {
      {{true, false, false, false, "Local", 23}, "Connected! (Local) | Ping: 23", true, true},
      {{true, false, true, false, "Local", 23},
       "Finding network...",
       true,
       false},  // in a room: ready, not handed over
      {{false, false, false, true, "", 0}, "Connecting...", false, false},
      {{false, false, false, false, "", 0}, "Finding network...", false, false},
      {{true, true, false, false, "Local", 5}, "Finding network...", true, false},
  };
  for (const Case& c : cases) {
    bb::ConnectionStatus status = bb::LoadingView::StatusFor(c.info);
    EXPECT_EQ(status.text, c.text);
    EXPECT_EQ(status.color == bb::LoadingView::Green, c.green) << c.text;
    // Together with the line above this pins the colour to exactly one of the two; a third colour
    // would fail one of them.
    EXPECT_EQ(status.color == bb::LoadingView::Yellow, !c.green) << c.text;
    EXPECT_EQ(status.ready, c.ready) << c.text;
  }
}

// The checks run in the order empty, blank, bad word, and the first that fails gives the text. An
// empty result means the name is accepted.
TEST(NameRulesTest, ErrorsComeInOrderAndTrimmingKeepsInnerSpaces) {
  // The word check is passed in by the caller, so the rules can be tested with a single known
  // word.
  auto bad = [](const std::string& s) { return s.find("darn") != std::string::npos; };
  EXPECT_EQ(bb::SetNameView::NameError("", bad), "Name cannot be empty!");
  EXPECT_EQ(bb::SetNameView::NameError("   ", bad), "Name cannot be only whitespace!");
  EXPECT_EQ(bb::SetNameView::NameError(" \t", bad), "Name cannot be only whitespace!");
  EXPECT_EQ(bb::SetNameView::NameError("darn it", bad), "Profanity detected! Bad words not allowed!");
  EXPECT_EQ(bb::SetNameView::NameError("darn it"), "");  // no check plugged in
  EXPECT_EQ(bb::SetNameView::NameError("Jolly Otter", bad), "");
  EXPECT_EQ(bb::SetNameView::Trim("  Jolly  Otter \t"), "Jolly  Otter");
}

TEST(RewardTextsTest, EachRewardTypeHasItsTitle) {
  EXPECT_EQ(bb::OpenRewardsView::YouGotText(RewardType::Coin, ""), "Coins");
  // For tokens the hero's name follows from the reward type alone; for an unlock it has to be
  // passed in, as the sniper case below shows.
  EXPECT_EQ(bb::OpenRewardsView::YouGotText(RewardType::RiflerToken, ""), "Upgrade Tokens for: Rolf Ember");
  EXPECT_EQ(bb::OpenRewardsView::YouGotText(RewardType::SniperToken, ""), "Upgrade Tokens for: Tamsin Vole");
  EXPECT_EQ(bb::OpenRewardsView::YouGotText(RewardType::ShotgunnerToken, ""), "Upgrade Tokens for: Mottlewhisk");
  EXPECT_EQ(bb::OpenRewardsView::YouGotText(RewardType::Trophy, ""), "Trophies");
  EXPECT_EQ(bb::OpenRewardsView::YouGotText(RewardType::SniperUnlock, "Tamsin Vole"),
            "Unlocked new character: Tamsin Vole");
  // A value outside the enumeration must end in a text of its own and not in a blank title.
  EXPECT_EQ(bb::OpenRewardsView::YouGotText(static_cast<RewardType>(42), ""),
            "Game has no idea what you got, contact support.");
  EXPECT_EQ(bb::ResultsView::TrophyChangeText(20), "+20");
  // The plus sign belongs to gains only: zero stays bare, and a loss brings its own minus.
  EXPECT_EQ(bb::ResultsView::TrophyChangeText(0), "0");
  EXPECT_EQ(bb::ResultsView::TrophyChangeText(-5), "-5");
  EXPECT_EQ(bb::SearchingPlayersView::PlayersFoundText(3), "Players found 3/8");
}

// Every view of the menu built as the menu scene builds them.
class MenuViewsTest : public GfxAppTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the views are built in the application it starts.
    GfxAppTest::SetUp();
    views_ = bb::MenuViews::Build();
    // Otherwise the bar would take its numbers from the profile, and the tests could not set them
    // with `SetValues`.
    views_.topBar->followProfile = false;
    Frames(1);
  }
  // This looks at the whole parent chain: an object that is active itself but sits in a hidden
  // view does not count as shown. A null pointer counts as hidden.
  static bool Shown(engine::GameObject* object) { return object && object->activeInHierarchy(); }
  static float ScaleOf(engine::GameObject* object) { return object->transform().localScale.x; }
  bb::MenuViews views_;
};

TEST_F(MenuViewsTest, MainMenuShowsDevelopmentButtonsOnlyInDevelopmentBuildsAndRaisesEachButtonsEvent) {
  views_.mainMenu->gameObject().SetActive(true);
  // The state asks for both badges at once, so the view itself must apply the rule that a new hero
  // hides the upgrade badge.
  bb::MainMenuState state;
  state.newHero = true;
  state.upgradeableHero = true;
  views_.mainMenu->Refresh(state);
  EXPECT_FALSE(Shown(views_.mainMenu->customButton.get()));
  EXPECT_FALSE(Shown(views_.mainMenu->cheatButton.get()));
  EXPECT_TRUE(Shown(views_.mainMenu->newHeroNotif.get()));
  EXPECT_FALSE(Shown(views_.mainMenu->upgradeableHeroNotif.get()));
  state.developmentBuild = true;
  // The same view is refreshed again, so the buttons must also come back after having been hidden.
  views_.mainMenu->Refresh(state);
  ASSERT_TRUE(Shown(views_.mainMenu->customButton.get()));
  ASSERT_TRUE(Shown(views_.mainMenu->cheatButton.get()));

  // A single string records which events came, how often and in what order, so a button wired to
  // the wrong event or raising twice is caught.
  std::string raised;
  views_.mainMenu->OnPlayClicked.AddListener([&] { raised += "play;"; });
  views_.mainMenu->OnCustomClicked.AddListener([&] { raised += "custom;"; });
  views_.mainMenu->OnTrophyRodClicked.AddListener([&] { raised += "road;"; });
  views_.mainMenu->OnCharacterSelectionClicked.AddListener([&] { raised += "heroes;"; });
  views_.mainMenu->OnCheatClicked.AddListener([&] { raised += "cheat;"; });
  views_.mainMenu->playButton->Press();
  // The two development buttons are held as game objects, since the whole object is switched on
  // and off; the button component has to be fetched.
  views_.mainMenu->customButton->GetComponent<engine::Button>()->Press();
  views_.mainMenu->trophyRoadButton->Press();
  views_.mainMenu->heroesButton->Press();
  views_.mainMenu->cheatButton->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(raised, "play;custom;road;heroes;cheat;");
}

// Both hints are endless animations that `Refresh` starts and stops. A refresh that did not reset
// them would let offsets pile up or leave a scale behind.
TEST_F(MenuViewsTest, ClaimHintPulsesAndThePointerBobsFromRestAfterEveryRefresh) {
  bb::MainMenuView& menu = *views_.mainMenu;
  menu.gameObject().SetActive(true);
  bb::MainMenuState claim;
  claim.claimable = true;
  claim.trophyFill = 1;
  menu.Refresh(claim);
  EXPECT_FLOAT_EQ(menu.trophySlider->fillAmount, 1);
  EXPECT_FALSE(Shown(menu.tutorialPointer.get()));
  Frames(46);  // 0.75 s: the icon at its peak, the text at its own
  EXPECT_NEAR(ScaleOf(menu.collectable.get()), 1.5f, 0.05f);
  EXPECT_NEAR(ScaleOf(menu.collectableText.get()), 1.05f, 0.01f);
  // A pulse lasts about 1.5 s: 45 frames up and 45 back down to the normal size.
  Frames(45);
  EXPECT_NEAR(ScaleOf(menu.collectable.get()), 1.0f, 0.05f);
  Frames(45);  // and again: the pulse is endless
  EXPECT_NEAR(ScaleOf(menu.collectable.get()), 1.5f, 0.05f);

  bb::MainMenuState fresh;
  fresh.tutorialPointer = true;
  menu.Refresh(fresh);
  EXPECT_FALSE(Shown(menu.collectable.get()));
  EXPECT_FALSE(Shown(menu.collectableText.get()));
  ASSERT_TRUE(Shown(menu.tutorialPointer.get()));
  // The height is measured from the pointer's rest position, which is 0.
  auto pointerY = [&] { return menu.tutorialPointer->GetComponent<engine::RectTransform>()->localPosition().y; };
  // The bob takes about 1 s down by `PointerTravel` and 1 s back up.
  Frames(61);
  EXPECT_NEAR(pointerY(), -bb::MainMenuView::PointerTravel, 5.0f);
  Frames(60);
  EXPECT_NEAR(pointerY(), 0, 5.0f);
  // Half a second into the next bob the pointer is well away from rest, so the jump back to 0
  // below comes from the refresh.
  Frames(30);
  menu.Refresh(fresh);  // a refresh mid-bob starts again from rest
  EXPECT_NEAR(pointerY(), 0, 0.01f);
  fresh.trophies = 20;
  fresh.tutorialPointer = false;
  menu.Refresh(fresh);
  EXPECT_FALSE(Shown(menu.tutorialPointer.get()));
}

// The view hands a name over through its event and closes by itself. Refused names keep it open
// and raise nothing; an accepted one is handed over once, however often the button is pressed
// during the fade.
TEST_F(MenuViewsTest, NamingViewRefusesBadNamesAndHandsOverATrimmedNameThenFadesOut) {
  bb::SetNameView& view = *views_.setName;
  std::vector<std::string> chosen;
  view.OnNameChosen.AddListener([&](const std::string& name) { chosen.push_back(name); });
  view.Show(std::string("Old Name"));
  EXPECT_EQ(view.inputField->text(), "Old Name");
  for (const char* typed : {"", "   "}) {
    view.inputField->SetText(typed);
    view.SetNameButtonClicked();
    // Half a second is longer than the fade, so a view that had wrongly begun to close would be
    // gone by now.
    Frames(30);
    EXPECT_TRUE(view.gameObject().activeSelf()) << "'" << typed << "' keeps the view open";
    EXPECT_EQ(view.errorText->text, bb::SetNameView::NameError(typed));
  }
  view.inputField->SetText("");
  Frames(1);
  EXPECT_TRUE(Shown(view.placeholder.get()));  // the hint shows while the field is empty
  EXPECT_TRUE(chosen.empty());
  view.inputField->SetText("  Jolly Otter ");
  view.SetNameButtonClicked();
  view.SetNameButtonClicked();  // a second tap during the fade hands nothing over again
  EXPECT_EQ(chosen, (std::vector<std::string>{"Jolly Otter"}));
  EXPECT_EQ(view.errorText->text, "");
  Frames(1);
  EXPECT_FALSE(Shown(view.placeholder.get()));
  // The fade ends between these two checks: at 21 frames, 0.35 s, the view is still there, and at
  // 27 frames, 0.45 s, it is hidden.
  Frames(20);
  EXPECT_TRUE(view.gameObject().activeSelf());
  Frames(6);
  EXPECT_FALSE(view.gameObject().activeSelf());
}

TEST_F(MenuViewsTest, GenerateNeverRepeatsTheCurrentNameAndSkipsNamesTheRulesRefuse) {
  bb::SetNameView& view = *views_.setName;
  // The first press takes the first entry. The second draws the same name again, then a refused
  // one, and stops at "Witty Stoat".
  std::vector<std::string> draws = {"Jolly Otter", "Jolly Otter", "Darn Mole", "Witty Stoat"};
  std::size_t next = 0;
  // The index wraps round, so extra draws start over instead of running past the end.
  view.generateName = [&] { return draws[next++ % draws.size()]; };
  // The view's own check is replaced here: it returns the error text, and an empty text lets the
  // name through.
  view.validateName = [](const std::string& name) {
    return bb::SetNameView::NameError(name, [](const std::string& s) { return s.find("Darn") == 0; });
  };
  view.Show(std::nullopt);
  view.GenerateName();
  EXPECT_EQ(view.inputField->text(), "Jolly Otter");
  view.GenerateName();  // skips the same name and the refused one
  EXPECT_EQ(view.inputField->text(), "Witty Stoat");
  view.generateName = [] { return std::string("Witty Stoat"); };
  view.GenerateName();  // a generator with nothing new leaves the field alone instead of hanging
  EXPECT_EQ(view.inputField->text(), "Witty Stoat");
}

// One view is set up three times in a row, so each setup must also undo what the one before had
// shown: the coin icon goes for an unlock, and hero and gun come instead.
TEST_F(MenuViewsTest, RewardRevealShowsWhatWasGrantedGrowsItInThenAsksForTheNewHero) {
  bb::OpenRewardsView& view = *views_.openRewards;
  view.Setup(RewardType::Coin, 50);
  EXPECT_EQ(view.youGotText->text, "Coins");
  EXPECT_EQ(view.amountText->text, "+50");
  EXPECT_TRUE(view.currencyIcon->gameObject().activeSelf());
  EXPECT_FALSE(view.heroIcon->gameObject().activeSelf());
  EXPECT_FALSE(view.gunImage->gameObject().activeSelf());

  view.Setup(RewardType::SniperUnlock, 1, "Tamsin Vole");
  EXPECT_EQ(view.youGotText->text, "Unlocked new character: Tamsin Vole");
  EXPECT_FALSE(view.currencyIcon->gameObject().activeSelf());
  EXPECT_TRUE(view.heroIcon->gameObject().activeSelf());
  EXPECT_TRUE(view.gunImage->gameObject().activeSelf());
  EXPECT_FALSE(view.amountText->gameObject().activeSelf());
  // The button starts at scale 0, so it stays out of sight until the animation grows it as the
  // last part.
  EXPECT_FLOAT_EQ(view.okButton->transform().localScale.x, 0);

  // The view is made active before the animation starts, as its growth is followed frame by frame
  // from here.
  view.gameObject().SetActive(true);
  int revealed = 0;
  view.OnRevealed.AddListener([&] { ++revealed; });
  view.PlayAnimation();
  Frames(13);  // 0.2 s: the title has grown, the reward grows next
  EXPECT_NEAR(view.youGotText->transform().localScale.x, 1, 0.01f);
  EXPECT_LT(view.rewardContainer->transform().localScale.x, 0.2f);
  Frames(50);  // 1.03 s: the OK button is still growing
  EXPECT_EQ(revealed, 0);
  // 69 frames are 1.15 s. By then the button has grown and the reveal is reported, exactly once.
  Frames(6);
  EXPECT_EQ(revealed, 1);
  EXPECT_NEAR(view.okButton->transform().localScale.x, 1, 0.01f);

  std::vector<HeroType> requested;
  view.RequestCharacterUnlockView.AddListener([&](HeroType hero) { requested.push_back(hero); });
  view.Close();
  // The second close falls into the fade and must not ask for the hero view again.
  view.Close();
  EXPECT_EQ(requested, (std::vector<HeroType>{HeroType::Sniper}));
  Frames(32);
  EXPECT_FALSE(view.gameObject().activeSelf());

  view.Setup(RewardType::Trophy, 3);
  view.gameObject().SetActive(true);
  view.Close();
  EXPECT_EQ(requested.size(), 1u);  // only unlocks ask for the new-hero reveal
}

// The profile holds the gain before the results appear, so the display has to step back before it
// can count up. On PROCEED the bar drops from 40 to 20, then the landing trophies bring it to 40
// again.
TEST_F(MenuViewsTest, ResultsRevealPartsInTurnAndTheFlightCountsTheTopBarAndTheBarUpPerArrival) {
  bb::ResultsView& results = *views_.results;
  // The flight writes into the main menu's number and bar, so that view has to be shown as well.
  views_.mainMenu->gameObject().SetActive(true);
  bb::ResultsState state;
  state.matchPosition = 1;
  state.trophyAmount = 20;
  // This total includes the 20 won, which puts the start of the count at 40 - 20 = 20.
  state.trophiesAfter = 40;
  state.goalMilestone = 30;
  state.previousMilestone = 10;
  views_.topBar->SetValues(0, 40);  // the profile already holds the gain
  results.StartShow(state);
  EXPECT_EQ(results.rankText->text, "Your Rank: 1");
  EXPECT_EQ(results.trophiesText->text, "+20");
  EXPECT_FALSE(results.rankLine->activeSelf());
  Frames(14);  // 0.22 s
  EXPECT_TRUE(results.rankLine->activeSelf());
  EXPECT_FALSE(results.trophyLine->activeSelf());
  Frames(56);  // 1.15 s
  EXPECT_TRUE(results.trophyLine->activeSelf());
  EXPECT_FALSE(results.proceedButton->gameObject().activeSelf());
  Frames(60);  // 2.15 s
  EXPECT_TRUE(results.proceedButton->gameObject().activeSelf());
  EXPECT_FALSE(results.progressBar->activeSelf());

  std::vector<int> counts;
  std::vector<float> fills;
  int finished = 0;
  results.OnFlightFinished.AddListener([&] { ++finished; });
  results.proceedButton->Press();
  EXPECT_EQ(views_.topBar->Trophies(), 20);
  EXPECT_EQ(views_.mainMenu->trophiesText->text, "20");
  // The loop advances frame by frame to catch the values in between, and gives up after 120
  // frames, or 2 s, if the flight never finishes.
  for (int frame = 0; frame < 120 && finished == 0; ++frame) {
    Frames(1);
    int shown = std::stoi(views_.mainMenu->trophiesText->text);
    // The top bar and the main menu show the same count in every frame, not just at the end.
    EXPECT_EQ(views_.topBar->Trophies(), shown);
    // Only changes are recorded, and the bar is stored with them, so `counts` and `fills` share
    // their indices.
    if (counts.empty() || counts.back() != shown) {
      counts.push_back(shown);
      fills.push_back(views_.mainMenu->trophySlider->fillAmount);
    }
  }
  ASSERT_EQ(finished, 1);
  // One step per arrival (a frame may see several land): never down, never past the gain.
  EXPECT_EQ(counts.back(), 40);
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  // More than eight different values rule out a count that jumps to the end in one or two steps.
  EXPECT_GT(counts.size(), 8u);
  EXPECT_EQ(views_.mainMenu->trophiesText->text, "40");
  // Between the milestones the bar fills by the span; from the goal on it stays full.
  for (std::size_t i = 0; i < counts.size(); ++i) {
    // With the span from 10 to 30, a count of 20 gives 10 / 20 = 0.5 and 25 gives 0.75; from 30 on
    // the bar is held at 1.
    EXPECT_NEAR(fills[i], counts[i] >= 30 ? 1.0f : (counts[i] - 10) / 20.0f, 1e-4) << counts[i];
  }
  EXPECT_EQ(views_.floaters->FlyingCount(), 0);
  EXPECT_FALSE(results.gameObject().activeSelf());
  // More than three seconds later the end of the flight must still have been reported only once.
  Frames(200);
  EXPECT_EQ(finished, 1);
}

// With nothing to fly, closing reports the end at once, within the call. Whoever waits for that
// event would otherwise wait for ever after a loss.
TEST_F(MenuViewsTest, ALossClosesTheResultsWithoutAnyFlight) {
  bb::ResultsState state;
  state.matchPosition = 6;
  state.trophyAmount = -5;
  state.trophiesAfter = 15;
  views_.results->StartShow(state);
  EXPECT_EQ(views_.results->trophiesText->text, "-5");
  int finished = 0;
  views_.results->OnFlightFinished.AddListener([&] { ++finished; });
  views_.results->Close();
  EXPECT_EQ(finished, 1);
  Frames(2);
  EXPECT_EQ(views_.floaters->FlyingCount(), 0);
}

TEST_F(MenuViewsTest, ALoneFloaterGrowsLargerAndLandsAfterItsWait) {
  bb::FloaterManager& floaters = *views_.floaters;
  int arrived = 0;
  int all = 0;
  // The last two arguments are called for each icon that lands and once after all have landed;
  // with a single icon both count to 1.
  floaters.FlyRewards(
      RewardType::Coin, {0, 0}, {-600, 400}, 1, [&] { ++arrived; }, [&] { ++all; });
  Frames(31);  // 0.5 s: grown to its larger size, not yet launched
  // Flying icons are children of the manager. The empty case gives null, so the test fails with a
  // message instead of reading past the end.
  engine::GameObject* icon =
      floaters.transform().children().empty() ? nullptr : &floaters.transform().children()[0]->gameObject();
  ASSERT_NE(icon, nullptr);
  EXPECT_NEAR(icon->transform().localScale.x, 1.3f, 0.01f);
  // Before its launch the icon may be scattered up to 200 units from the start; the extra half
  // unit allows for rounding.
  EXPECT_LE(icon->GetComponent<engine::RectTransform>()->localPosition().Length(), 200.5f);
  Frames(25);  // 0.93 s: in flight
  EXPECT_EQ(arrived, 0);
  Frames(8);  // 1.07 s: landed (0.525 s wait and launch, 0.5 s flight)
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(all, 1);
  // The landed icon leaves the scene within two frames and does not stay behind as a hidden child.
  Frames(2);
  EXPECT_TRUE(floaters.transform().children().empty());
}

// The callback starts new flights while the manager is still busy with the landing one, so its
// list of icons may grow in the middle of a pass. Three arrivals each start a flight of two icons,
// and each of those flights reports its end once, which makes 3.
TEST_F(MenuViewsTest, AnArrivalMayStartAnotherFlight) {
  bb::FloaterManager& floaters = *views_.floaters;
  int second = 0;
  floaters.FlyRewards(
      RewardType::Trophy, {0, 0}, {100, 100}, 3,
      [&] {
        floaters.FlyRewards(RewardType::Coin, {0, 0}, {50, 50}, 2, nullptr, [&] { ++second; });
      },
      nullptr);
  Frames(180);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(floaters.FlyingCount(), 0);
}

TEST_F(MenuViewsTest, ScreensCountTheirTimeWhileShownFromZero) {
  bb::LoadingView& loading = *views_.loading;
  loading.gameObject().SetActive(true);
  // 1190 frames are 19.8 s, and the 20 more below make 20.2 s, so the limit of 20 s lies between
  // the two checks.
  Frames(1190);
  EXPECT_FALSE(loading.TimedOut());
  Frames(20);
  EXPECT_TRUE(loading.TimedOut());
  loading.gameObject().SetActive(false);
  // Showing the view again starts its clock at zero; otherwise a second visit would time out at
  // once.
  loading.gameObject().SetActive(true);
  EXPECT_FALSE(loading.TimedOut());

  bb::SearchingPlayersView& search = *views_.searchingPlayers;
  search.gameObject().SetActive(true);
  search.ShowSearch(1);
  EXPECT_EQ(search.titleText->text, "SEARCHING FOR PLAYERS");
  EXPECT_EQ(search.subtitleText->text, "Players found 1/8");
  EXPECT_EQ(search.tipBody->text, search.tipTexts[1]);
  // Counts above the eight seats are capped, in the text as well as in the lights.
  search.SetPlayersFound(12);
  EXPECT_EQ(search.subtitleText->text, "Players found 8/8");
  int lit = 0;
  for (auto& seat : search.seatLights) lit += seat->activeSelf() ? 1 : 0;
  EXPECT_EQ(lit, 8);
  search.ShowTutorial();
  EXPECT_EQ(search.subtitleText->text, "Loading Tutorial...");
  EXPECT_EQ(search.tipBody->text, "Finish the tutorial to enter a real match!.\nGood luck!");
  int cancelled = 0;
  search.OnCancelClicked.AddListener([&] { ++cancelled; });
  search.cancelButton->Press();
  EXPECT_EQ(cancelled, 1);
}

// The closing event comes only after the popup is hidden, because a listener may reload the scene
// or show something else in its place.
TEST_F(MenuViewsTest, ErrorPopupFadesOutThenHidesAndRaisesOnClosingOnce) {
  bb::ErrorPopup& popup = *views_.errorPopup;
  popup.Setup("Disconnected", "Match ended prematurely due to connection error! Check your internet connection.");
  popup.Show();
  EXPECT_EQ(popup.titleText->text, "Disconnected");
  int closed = 0;
  popup.OnClosing.AddListener([&] {
    EXPECT_FALSE(popup.gameObject().activeSelf());
    ++closed;
  });
  popup.closeButton->Press();
  // The press above has already begun the fade, so this second close must neither restart it nor
  // raise the event twice.
  popup.Close();
  Frames(15);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(popup.gameObject().activeSelf());
  // The fade ends between 15 and 20 frames, that is between 0.25 and 0.33 s after the press.
  Frames(5);
  EXPECT_EQ(closed, 1);
  Frames(30);
  EXPECT_EQ(closed, 1);
}

TEST_F(MenuViewsTest, TheMainMenuAnswersATapAndTheKeyboard) {
  views_.mainMenu->gameObject().SetActive(true);
  bb::MainMenuState state;
  state.developmentBuild = true;
  views_.mainMenu->Refresh(state);
  int plays = 0;
  int roads = 0;
  views_.mainMenu->OnPlayClicked.AddListener([&] { ++plays; });
  views_.mainMenu->OnTrophyRodClicked.AddListener([&] { ++roads; });
  // One frame lays the menu out before its buttons are hit by position.
  Frames(1);
  // PLAY keeps 70 units from the right edge, 580 x 200, 210 below the middle: its centre on a 1920 x 1080 screen.
  auto mouse = [](Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    engine::Input::HandleEvent(event);
  };
  // Half of the button's width of 580 is 290, so its centre lies at x = 1920 - 70 - 290 = 1560.
  // Screen y grows downwards, which puts 210 below the middle at 540 + 210 = 750.
  mouse(SDL_MOUSEBUTTONDOWN, 1920 - 70 - 290, 540 + 210);
  // Press and release go into separate frames, so the button sees first the one and then the other
  // at the same point.
  Frames(1);
  mouse(SDL_MOUSEBUTTONUP, 1920 - 70 - 290, 540 + 210);
  Frames(1);
  EXPECT_EQ(plays, 1);

  // Every button of the menu takes keyboard focus; Return on the trophy bar opens the trophy road.
  std::vector<engine::Selectable*> reachable = engine::FocusNavigator::Candidates();
  EXPECT_EQ(reachable.size(), 5u);  // trophy road, heroes, custom games, cheats, play
  engine::FocusNavigator::SetFocused(views_.mainMenu->trophyRoadButton.get());
  EXPECT_TRUE(engine::FocusNavigator::Submit());
  EXPECT_EQ(roads, 1);
  // The move starts at the trophy bar focused above and returns the button that takes the focus
  // next.
  EXPECT_EQ(engine::FocusNavigator::Move(engine::FocusNavigator::Direction::Down), views_.mainMenu->playButton.get());
}

TEST_F(MenuViewsTest, ButtonsAndLandingTrophiesSoundThroughTheMetaAudioManager) {
  // Stored settings from an earlier test could change how sounds are played, so all of them are
  // removed first.
  engine::PlayerPrefs::DeleteAll();
  if (!engine::Audio::Open()) GTEST_SKIP() << "no audio device, not even the dummy one";
  bb::MetaAudioManager& audio = bb::MetaAudioManager::EnsureExists();
  // Looks a clip up by its type and gives null if the manager has none of that type.
  auto clipOf = [&](bb::AudioClipType type) {
    for (const auto& clip : audio.clips)
      if (clip.audioClipType == type) return clip.clip;
    return std::shared_ptr<engine::AudioClip>();
  };
  // Without this check a missing click sound would go unnoticed, since the comparison below would
  // then hold between two null pointers.
  ASSERT_NE(clipOf(bb::AudioClipType::UIClick), nullptr);
  views_.mainMenu->gameObject().SetActive(true);
  views_.mainMenu->CustomClicked();  // the one button without a click
  // An empty source shows that no effect has been played so far, so the clip found after the next
  // press comes from that press.
  EXPECT_EQ(audio.sfxSource().clip, nullptr);
  views_.mainMenu->PlayClicked();
  EXPECT_EQ(audio.sfxSource().clip, clipOf(bb::AudioClipType::UIClick));
  views_.floaters->FlyRewards(RewardType::Trophy, {0, 0}, {10, 10}, 2, nullptr, nullptr);
  Frames(60);
  EXPECT_EQ(audio.sfxSource().clip, clipOf(bb::AudioClipType::UIFloaterArrive));
  // The manager is not one of the menu's views, so the test removes it itself. `audio` refers to
  // it and must not be used from here on.
  engine::GameObject::Destroy(audio.gameObject());
  // The destruction takes effect with this frame, and the music is released only afterwards.
  Frames(1);
  engine::MusicPlayer::ReleaseAll();
}

}  // namespace
