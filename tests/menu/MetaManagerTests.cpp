// The menu controller in its real scene: the connection screen and its hand-over, the naming flow, results
// from the carried match values, the watchdog and the error popups, reloads.
#include <optional>
#include <string>

#include "MenuFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/cheats/CheatView.h"
#include "meta/heroes/CharacterSelectionView.h"
#include "meta/views/LoadingView.h"
#include "startup/Reloader.h"
#include "startup/StartupSettings.h"

namespace {

using bb::DataCarrier;
using bb::MetaManager;
using bb::PlayerModel;
using menutest::MenuTest;

// The profile as the store holds it, leaving the one in memory alone.
PlayerModel StoredProfile() { return PlayerModel::FromJson(engine::PlayerPrefs::GetString(PlayerModel::StoreKey)); }

std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text : std::string("<none>"); }

// Each pass waits for a ready connection, checks the connection screen, then takes one of two
// ways. With the tutorial done the main menu comes up, and the naming view shows exactly when no
// name is stored. Without it no menu appears: a two-player tutorial room is built straight from
// the hand-over.
TEST_F(MenuTest, TheHandOverShowsTheMainMenuWithTheNamingViewOrTheNicknameOrTheTutorialSearch) {
  struct Case {
    bool tutorialDone;
    std::optional<std::string> name;
  };
  // Each case is its own menu entry on the same connection; the hand-over runs again for each scene.
  for (const Case& c : {Case{true, std::nullopt}, Case{true, "Jolly Mole"}, Case{false, std::nullopt}}) {
    SCOPED_TRACE(c.tutorialDone ? (c.name ? *c.name : "no name") : "tutorial not done");
    StoreProfile(c.tutorialDone, c.name);
    EnterMenu();
    MetaManager& menu = Menu();
    EXPECT_TRUE(Shows(menu.loadingView));
    EXPECT_FALSE(Shows(menu.mainMenuView));
    ASSERT_TRUE(StepUntil([&] { return client_.IsConnectedAndReady() && !client_.InRoom(); }));
    // Two more steps give the menu time to take over the client's new state before its text,
    // colour and flag are read.
    StepFor(2);
    EXPECT_EQ(TextOf(menu.loadingView->statusTextField),
              "Connected! (" + client_.Region() + ") | Ping: " + std::to_string(client_.PingMs()));
    EXPECT_EQ(menu.loadingView->statusTextField->color, bb::LoadingView::Green);
    EXPECT_TRUE(menu.connected);
    // With the two steps above this makes 102, or 1.7 s at 60 steps a second.
    StepFor(100);  // less than the 2 s of the hand-over
    EXPECT_TRUE(Shows(menu.loadingView)) << "the hand-over waits 2 s";

    if (c.tutorialDone) {
      ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
      EXPECT_FALSE(Shows(menu.loadingView));
      EXPECT_EQ(Shows(menu.setNameView), !c.name.has_value());
      if (c.name) {
        EXPECT_EQ(client_.Nickname(), *c.name);
      }
    } else {
      // The counter is compared with its value just before the wait, so only a newly built match
      // ends it.
      const int before = matchesBuilt_;
      ASSERT_TRUE(StepUntil([&] { return matchesBuilt_ > before; })) << "the tutorial room starts with its bot";
      EXPECT_EQ(client_.MaxPlayers(), 2);
      EXPECT_EQ(*net::Find<std::string>(client_.RoomProperties(), "map"), "Tutorial");
      // Two seats and one player leave exactly one for a bot.
      EXPECT_EQ(bb::Connector::instance()->curBots().size(), 1u);
      // The pass ends with the client back on the master server. A pass that left it in the room
      // would break the `!InRoom()` wait with which the next menu entry begins.
      client_.LeaveRoom();
      ASSERT_TRUE(StepUntil([&] { return client_.State() == net::ClientState::ConnectedToMaster; }));
    }
  }
}

// One view goes through a refused word, a refused blank and an accepted name. The stored profile
// and the nickname must stay untouched until the accepted one, then change together.
TEST_F(MenuTest, NamingRefusesABadWordAndStoresAGoodNameTrimmedWithTheNickname) {
  StoreProfile(true, std::nullopt);
  EnterMenu();
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  bb::SetNameView& naming = *Menu().setNameView;
  ASSERT_TRUE(Shows(Menu().setNameView));
  const std::string before = client_.Nickname();

  // This name is neither empty nor blank, so only the word check can refuse it. The 40 steps would
  // also be long enough for the view to fade out, had the name been accepted.
  naming.inputField->SetText("Mr Badword");
  naming.SetNameButtonClicked();
  StepFor(40);
  EXPECT_EQ(TextOf(naming.errorText), bb::SetNameView::ProfanityError);
  EXPECT_TRUE(Shows(Menu().setNameView));
  EXPECT_FALSE(PlayerModel::Load().PlayerName.has_value()) << "nothing stored";
  EXPECT_EQ(client_.Nickname(), before);

  naming.inputField->SetText("   ");
  // The refusal of a blank name is expected within the click itself, with no step in between.
  naming.SetNameButtonClicked();
  EXPECT_EQ(TextOf(naming.errorText), bb::SetNameView::WhitespaceError);

  naming.GenerateName();
  // The draw is not predictable here, so the test only asks that it fills the field.
  const std::string drawn = naming.inputField->text();
  EXPECT_FALSE(drawn.empty());
  // Two spaces lead and one trails; the stored name and the nickname must both come without them.
  naming.inputField->SetText("  Witty Otter ");
  naming.SetNameButtonClicked();
  StepFor(40);
  EXPECT_FALSE(Shows(Menu().setNameView)) << "faded out and hidden";
  EXPECT_EQ(PlayerModel::Load().PlayerName, std::optional<std::string>("Witty Otter")) << "saved, trimmed";
  EXPECT_EQ(client_.Nickname(), "Witty Otter");
}

// Two menu entries share one carried flag. With position -1 the first shows nothing and leaves
// `comingFromMatch` set; the second finds the flag still set, now with rank 3, shows the results
// and clears it.
TEST_F(MenuTest, ResultsComeFromTheCarriedMatchValuesOnceAndOnlyWithADecidedRank) {
  StoreProfile(true, "Jolly Mole", 28);
  DataCarrier::comingFromMatch = true;
  DataCarrier::matchPosition = -1;  // left before the rank was known
  EnterMenu();
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  StepFor(30);
  EXPECT_FALSE(Shows(Menu().resultsView));
  EXPECT_TRUE(DataCarrier::comingFromMatch) << "kept until a later match replaces it";

  EnterMenu();
  // The rank and the amount are set after the scene is entered, which works because they are read
  // only when the main menu comes up.
  DataCarrier::matchPosition = 3;
  DataCarrier::trophyAmount = 8;
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  StepFor(2);
  bb::ResultsView& results = *Menu().resultsView;
  EXPECT_TRUE(Shows(Menu().resultsView));
  EXPECT_FALSE(DataCarrier::comingFromMatch);
  // 150 steps are 2.5 s, enough for the rank and trophy lines to have been revealed in turn.
  StepFor(150);
  EXPECT_EQ(TextOf(results.rankText), "Your Rank: 3");
  EXPECT_EQ(TextOf(results.trophiesText), "+8");
  results.Close();
  ASSERT_TRUE(StepUntil([&] { return !Shows(Menu().resultsView); }));
  StepFor(200);  // the flight lands
  // The stored 28 already holds the 8 won. The flight counts from 20 back up to 28, so the end is
  // 28 and not 36.
  EXPECT_EQ(Menu().mainMenuView->State().trophies, 28);
  EXPECT_FALSE(Shows(Menu().resultsView)) << "shown once";
}

// The carried flag is used up by the first showing. That is why the second hand-over, after the
// reconnect, brings the main menu without the results.
TEST_F(MenuTest, ADropDuringTheResultsGoesBackToTheConnectionScreenAndReturnsToTheMenuAlone) {
  StoreProfile(true, "Jolly Mole", 10);
  DataCarrier::comingFromMatch = true;
  DataCarrier::matchPosition = 1;
  DataCarrier::trophyAmount = 10;
  EnterMenu();
  ASSERT_TRUE(StepUntil([&] { return Shows(Menu().resultsView); }));
  client_.Disconnect();
  ASSERT_TRUE(StepUntil([&] { return Shows(Menu().loadingView); }));
  EXPECT_FALSE(Shows(Menu().resultsView));
  EXPECT_FALSE(Shows(Menu().mainMenuView));
  // The flag has to fall with the connection, since the hand-over starts over for the next one.
  EXPECT_FALSE(Menu().connected);
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); })) << "the connector reconnects, the hand-over runs again";
  EXPECT_FALSE(Shows(Menu().resultsView)) << "the results are not shown a second time";
  EXPECT_FALSE(Shows(Menu().errorPopup)) << "the disconnection listener is not registered";
}

// The drop falls inside the 2 s between the connection and the main menu. A hand-over that kept
// its timer running would open the menu with nobody connected.
TEST_F(MenuTest, ADropDuringTheHandOverNeverShowsTheMenuWhileDisconnected) {
  StoreProfile(true, "Jolly Mole");
  EnterMenu();
  // The wait ends as soon as the flag is set, so the drop comes at the very start of the
  // hand-over.
  ASSERT_TRUE(StepUntil([&] { return Menu().connected; }));
  client_.Disconnect();
  bool shownWhileDown = false;
  // The bad state is looked for whenever the condition is checked, so even a brief appearance is
  // remembered, while the wait itself ends only once menu and connection are both up.
  ASSERT_TRUE(StepUntil([&] {
    if (MainMenuUp() && !client_.IsConnectedAndReady()) shownWhileDown = true;
    return MainMenuUp() && client_.IsConnectedAndReady();
  }));
  EXPECT_FALSE(shownWhileDown);
}

// The same popup serves two sources. Raised for a drop carried over from a match it only hides
// when closed; raised by the error listener over the main menu it reloads the scene.
TEST_F(MenuTest, ErrorPopupsAndWhatTheirClosingDoes) {
  StoreProfile(true, "Jolly Mole");
  // Only the flag chooses the popup: its texts are the menu's fixed ones, and the carried "lost"
  // is not displayed.
  DataCarrier::disconnected = true;
  DataCarrier::message = "lost";
  EnterMenu();
  StepFor(1);
  bb::ErrorPopup& popup = *Menu().errorPopup;
  EXPECT_TRUE(Shows(Menu().errorPopup));
  EXPECT_EQ(TextOf(popup.titleText), MetaManager::DisconnectedTitle);
  EXPECT_EQ(TextOf(popup.messageText), MetaManager::DisconnectedMessage);
  // Both carried values are cleared on showing, so a later menu entry does not raise the popup
  // again.
  EXPECT_FALSE(DataCarrier::disconnected);
  EXPECT_EQ(DataCarrier::message, "");
  popup.Close();
  StepFor(30);
  EXPECT_FALSE(Shows(Menu().errorPopup));
  EXPECT_EQ(menusBuilt_, 1) << "the match's popup only hides";

  // A disconnection request over the connection screen is quiet; over the main menu it brings the popup
  // whose closing reloads the menu.
  Menu().errorListener.OnDisconnected("test");
  EXPECT_FALSE(Shows(Menu().errorPopup));
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  Menu().errorListener.OnDisconnected("test");
  EXPECT_TRUE(Shows(Menu().errorPopup));
  EXPECT_EQ(TextOf(popup.titleText), MetaManager::ConnectionErrorTitle);
  // This close replaces the scene, and `popup` belongs to the old one, so it must not be used
  // after the wait.
  popup.Close();
  ASSERT_TRUE(StepUntil([&] { return menusBuilt_ == 2; }));
}

// The menu can never connect here, so the popup can only come from the time spent on the
// connection screen.
TEST_F(MenuTest, TwentySecondsOnTheConnectionScreenRaiseThePopupThatReloads) {
  net::ConnectSettings nowhere;
  nowhere.port = 1;  // nobody listens there
  nowhere.connectTimeoutSeconds = 0.2;
  // The settings must be in place before the menu is entered, so that the connector's attempts
  // there go to the dead port.
  client_.SetAppSettings(nowhere);
  StoreProfile(true, "Jolly Mole");
  EnterMenu();
  // 1140 steps are 19 s, just short of the limit; the 120 below bring it to 21 s, just past it.
  StepFor(60 * 19);
  EXPECT_FALSE(Shows(Menu().errorPopup));
  EXPECT_EQ(TextOf(Menu().loadingView->statusTextField), "Finding network...");
  EXPECT_EQ(Menu().loadingView->statusTextField->color, bb::LoadingView::Yellow);
  StepFor(60 * 2);
  ASSERT_TRUE(Shows(Menu().errorPopup));
  EXPECT_EQ(TextOf(Menu().errorPopup->titleText), MetaManager::ConnectionErrorTitle);
  EXPECT_EQ(TextOf(Menu().errorPopup->messageText), MetaManager::ConnectionErrorMessage);
  Menu().errorPopup->Close();
  ASSERT_TRUE(StepUntil([&] { return menusBuilt_ == 2; }));
  // One step lets the new scene set up its views. `Menu()` is asked anew for each check, because
  // the old scene's views are gone.
  StepFor(1);
  EXPECT_TRUE(Shows(Menu().loadingView)) << "the new scene starts on the connection screen";
  EXPECT_FALSE(Shows(Menu().errorPopup));
}

// The connector outlives the menu scene. A reload that made another would leave two of them
// driving one client, so both the count and the identity are checked after two different reloads.
TEST_F(MenuTest, ReloadsLeaveExactlyOneWorkingConnector) {
  StoreProfile(true, "Jolly Mole");
  EnterMenu();
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  bb::Connector* first = bb::Connector::instance();
  ASSERT_NE(first, nullptr);

  // Once through an error popup's reload, once through the cheat that clears the profile but skips the
  // tutorial.
  Menu().ShowErrorPopup(MetaManager::ConnectionErrorTitle, MetaManager::ConnectionErrorMessage, true);
  // The `true` passed to the popup is what makes this close reload the menu instead of only hiding
  // the popup.
  Menu().errorPopup->Close();
  // The count is part of the condition because the old scene's main menu is still up when the wait
  // begins.
  ASSERT_TRUE(StepUntil([&] { return menusBuilt_ == 2 && MainMenuUp(); }));
  ASSERT_TRUE(Menu().cheatView);
  Menu().cheatView->Find("Clear PlayerModel but skip tutorial")->Press();
  ASSERT_TRUE(StepUntil([&] { return menusBuilt_ == 3; }));
  ASSERT_TRUE(StepUntil([&] { return Shows(Menu().setNameView); })) << "a fresh profile past the tutorial";

  EXPECT_EQ(Connectors(), 1);
  EXPECT_EQ(bb::Connector::instance(), first);
  // The surviving connector must still hold the fixture's client, and that client must have
  // reached the lobby; a mere object left over would not pass both.
  EXPECT_EQ(first->service(), &client_);
  EXPECT_TRUE(client_.InLobby());
}

TEST_F(MenuTest, CheatsChangeTheProfileSaveItAndRedrawTheMenu) {
  StoreProfile(true, "Jolly Mole", 0);
  // This setting has nothing to do with the profile. It is here so that clearing the profile can
  // be seen to delete it too.
  engine::PlayerPrefs::SetInt("Music", 0);
  EnterMenu();
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  bb::CheatView& cheats = *Menu().cheatView;
  Menu().mainMenuView->CheatButtonClicked();
  EXPECT_TRUE(Shows(Menu().cheatView));

  cheats.Find("Add 100 trophies")->Press();
  EXPECT_EQ(PlayerModel::Load().Trophies, 100) << "saved";
  EXPECT_FALSE(PlayerModel::Instance().CollectableTrophyRoadMilestones.empty());
  EXPECT_TRUE(Menu().mainMenuView->State().claimable) << "the menu shows the claim at once";
  // Two presses take 100 to -100: the cheat does not stop at zero.
  cheats.Find("Remove 100 trophies")->Press();
  cheats.Find("Remove 100 trophies")->Press();
  EXPECT_EQ(PlayerModel::Load().Trophies, -100);
  EXPECT_FALSE(PlayerModel::Instance().CollectableTrophyRoadMilestones.empty()) << "claims stay";
  cheats.Find("Add 10 tokens to all characters")->Press();
  for (const auto& hero : PlayerModel::Load().HeroModels) EXPECT_EQ(hero.Tokens, 10);

  cheats.Find("SetName")->Press();
  EXPECT_FALSE(Shows(Menu().cheatView));
  EXPECT_TRUE(Shows(Menu().setNameView));
  // The naming view opened by the cheat starts with the present name, ready to be edited.
  EXPECT_EQ(Menu().setNameView->inputField->text(), "Jolly Mole");

  cheats.Find("Clear PlayerModel")->Press();
  // The key is looked up straight after the press, before any step can build the new scene.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Music")) << "every setting goes";
  ASSERT_TRUE(StepUntil([&] { return menusBuilt_ == 2; }));
  EXPECT_FALSE(PlayerModel::Load().TutorialDone);
  ASSERT_TRUE(StepUntil([&] { return Shows(Menu().searchingPlayersView); })) << "the next entry starts the tutorial";
  EXPECT_EQ(Menu().matchmaking->CurrentMode(), bb::MatchmakingScreen::Mode::Tutorial);
}

// The debug menu's reload runs the whole start-up again through "Empty" and "ProtoLoader", which ends in
// the packaged first scene, the menu: the connector made before is still the only one, and it still works.
TEST_F(MenuTest, TheDebugMenuReloadEndsInTheMenuWithTheSameConnector) {
  // The reload goes through these scenes by name, so they have to be registered first.
  bb::RegisterStartupScenes();
  StoreProfile(true, "Jolly Mole");
  EnterMenu();
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  bb::Connector* first = bb::Connector::instance();
  bb::DebugMenuItems::Reload();
  ASSERT_TRUE(StepUntil([&] { return menusBuilt_ == 2; }, {}, 20.0)) << "the start-up ends in the menu again";
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  EXPECT_EQ(Connectors(), 1);
  EXPECT_EQ(bb::Connector::instance(), first);
  EXPECT_TRUE(client_.IsConnectedAndReady());
}

}  // namespace

namespace {

// A claim changes the profile in memory at once, but it is written to the store only when the
// reveal has played. The test therefore compares the stored copy before and after.
TEST_F(MenuTest, TheRewardRevealOfAClaimKeepsTheClaimOnceItHasPlayed) {
  StoreProfile(true, "Jolly Mole");
  EnterMenu();
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  PlayerModel::Instance().Coins += 50;  // what the trophy road's claim did
  Menu().OpenRewards(bb::RewardType::Coin, 50);
  EXPECT_TRUE(Shows(Menu().openRewardsView));
  StepFor(10);
  // 10 steps are far less than the reveal takes. The store is read through `StoredProfile`, so the
  // 50 coins in memory stay there for the save to come.
  EXPECT_EQ(StoredProfile().Coins, 0) << "not kept before the reveal has played";
  ASSERT_TRUE(StepUntil([&] { return Menu().openRewardsView->IsRevealed(); }));
  EXPECT_EQ(TextOf(Menu().openRewardsView->amountText), "+50");
  EXPECT_EQ(StoredProfile().Coins, 50);
}

}  // namespace

namespace {

// The hero view lies over the hero list, and each back press may close only the topmost of them. A
// press that reached both would drop the player straight to the main menu.
TEST_F(MenuTest, TheBackKeyClosesTheHeroViewBeforeTheHeroListAndTheTrophyRoad) {
  StoreProfile(true, "Jolly Mole");
  EnterMenu();
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  MetaManager& menu = Menu();
  menu.mainMenuView->CharacterSelectionClicked();
  StepFor(30);
  ASSERT_TRUE(Shows(menu.characterSelectionView));
  auto* list = menu.characterSelectionView->GetComponent<bb::CharacterSelectionView>();
  ASSERT_NE(list, nullptr);
  // Raising the list's event stands for a tap on the hero's entry.
  list->CharacterViewRequested.Invoke(bb::HeroType::ShotGunner);
  StepFor(30);
  ASSERT_TRUE(Shows(menu.characterView));

  menu.OnBackButtonPresesd.Invoke();
  StepFor(40);
  EXPECT_FALSE(Shows(menu.characterView));
  EXPECT_TRUE(Shows(menu.characterSelectionView)) << "one press closes only the hero view";
  menu.OnBackButtonPresesd.Invoke();
  StepFor(40);
  EXPECT_FALSE(Shows(menu.characterSelectionView));

  menu.mainMenuView->TrophyRoadClicked();
  StepFor(30);
  ASSERT_TRUE(Shows(menu.trophyRoadView));
  // With the hero views gone the same event reaches the trophy road; the main menu below it does
  // not react.
  menu.OnBackButtonPresesd.Invoke();
  StepFor(40);
  EXPECT_FALSE(Shows(menu.trophyRoadView));
  EXPECT_TRUE(MainMenuUp()) << "the main menu itself stays";
}

// A view opened over the main menu has to go when the connection screen returns, and the next
// hand-over must not bring it back.
TEST_F(MenuTest, ADropWithTheTrophyRoadOpenHidesItAndOnlyTheMainMenuReturns) {
  StoreProfile(true, "Jolly Mole");
  EnterMenu();
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  Menu().mainMenuView->TrophyRoadClicked();
  StepFor(30);
  ASSERT_TRUE(Shows(Menu().trophyRoadView));
  client_.Disconnect();
  ASSERT_TRUE(StepUntil([&] { return Shows(Menu().loadingView); }));
  EXPECT_FALSE(Shows(Menu().trophyRoadView));
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  EXPECT_FALSE(Shows(Menu().trophyRoadView));
}

}  // namespace
