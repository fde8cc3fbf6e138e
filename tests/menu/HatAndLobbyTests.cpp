// The menu's hat chooser and custom-games lobby over a real room server: a hat chosen in the hero view is
// kept in the profile and worn into the next match, and the main menu's custom-games button opens the
// lobby, which its back button leaves for the main menu (out of any room it joined).
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "matchmaking/lobby/LobbyBrowserUI.h"
#include "matchmaking/lobby/SampleMainMenu.h"
#include "meta/heroes/CharacterCustomizer.h"
#include "meta/heroes/CharacterView.h"
#include "platform/RoomValue.h"
#include "scenes/CustomGamesScene.h"

namespace {

using bb::DataCarrier;
using menutest::MenuTest;

class HatAndLobbyTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    bb::RegisterCustomGamesScene();  // installs the lobby's widgets, as the game does at start
  }
  void TearDown() override {
    DataCarrier::chosenHat = -1;
    MenuTest::TearDown();
  }
  void EnterMainMenu() {
    EnterMenu();
    ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));
  }
  bb::SampleMainMenu* Lobby() {
    engine::GameObject* panel = Menu().lobbyBrowserPanel.get();
    return panel ? panel->GetComponent<bb::SampleMainMenu>() : nullptr;
  }
};

TEST_F(HatAndLobbyTest, AHatChosenInTheHeroViewIsKeptAndWornIntoTheNextMatch) {
  StoreProfile(true, "Jolly Mole", 10);
  EnterMainMenu();
  Menu().mainMenuView->CharacterSelectionClicked();
  auto* hero = Menu().characterView->GetComponent<bb::CharacterView>();
  ASSERT_NE(hero, nullptr);
  hero->RefreshUI(bb::HeroType::ShotGunner);
  hero->Show();
  hero->OpenHatChooser();
  ASSERT_TRUE(hero->hatChooser->IsShowing());
  hero->hatChooser->Equip(4);
  EXPECT_EQ(DataCarrier::chosenHat, 4);

  // A new run of the menu: nothing carried over but the stored profile.
  DataCarrier::chosenHat = -1;
  bb::PlayerModel::ClearInstance();
  EnterMainMenu();
  EXPECT_EQ(DataCarrier::chosenHat, 4);
  Menu().mainMenuView->PlayClicked();
  ASSERT_TRUE(StepUntil([&] {
    const net::Player* me = client_.LocalPlayer();
    return me && net::Find<std::vector<std::int32_t>>(me->customProperties, "cosmetics");
  }));
  EXPECT_EQ(*net::Find<std::vector<std::int32_t>>(client_.LocalPlayer()->customProperties, "cosmetics"),
            (std::vector<std::int32_t>{4}));
}

TEST_F(HatAndLobbyTest, TheCustomGamesButtonOpensTheLobbyAndItsBackButtonReturnsToTheMenu) {
  StoreProfile(true, "Jolly Mole", 10);
  EnterMainMenu();
  ASSERT_TRUE(Menu().mainMenuView->customButton->activeSelf()) << "a development build";
  bb::SampleMainMenu* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_FALSE(Shows(Menu().lobbyBrowserPanel));

  Menu().mainMenuView->CustomClicked();
  StepFor(5);
  EXPECT_TRUE(Shows(Menu().lobbyBrowserPanel));
  EXPECT_TRUE(lobby->lobby->shown());
  EXPECT_EQ(lobby->playerNameInput->text(), "Jolly Mole") << "the lobby goes by the profile's name";
  EXPECT_EQ(client_.Nickname(), "Jolly Mole");

  // A typed name goes by the naming rules: a bad word is refused, a good one becomes the profile's.
  lobby->SetPlayerName("badword");
  EXPECT_EQ(bb::PlayerModel::Instance().PlayerName, "Jolly Mole");
  EXPECT_EQ(lobby->playerNameInput->text(), "Jolly Mole");
  lobby->SetPlayerName("  Zany Otter ");
  EXPECT_EQ(bb::PlayerModel::FromJson(engine::PlayerPrefs::GetString("PM")).PlayerName, "Zany Otter");
  EXPECT_EQ(client_.Nickname(), "Zany Otter");

  // Sitting in a custom game of one's own: the menu's connection watchdog leaves the lobby alone.
  lobby->lobby->Create();
  ASSERT_TRUE(StepUntil([&] { return client_.InRoom(); }));
  StepFor(30);
  EXPECT_FALSE(Shows(Menu().loadingView));
  EXPECT_TRUE(lobby->lobby->roomPanel->activeSelf());

  // Back leaves the room and the lobby; the main menu is there again.
  lobby->backBTN->onClick.Invoke();
  EXPECT_FALSE(Shows(Menu().lobbyBrowserPanel));
  ASSERT_TRUE(StepUntil([&] { return !client_.InRoom(); }));
  ASSERT_TRUE(StepUntil([&] { return MainMenuUp(); }));

  // The back key leaves it too.
  Menu().mainMenuView->CustomClicked();
  StepFor(2);
  EXPECT_TRUE(Shows(Menu().lobbyBrowserPanel));
  Menu().OnBackButtonPresesd.Invoke();
  EXPECT_FALSE(Shows(Menu().lobbyBrowserPanel));
  EXPECT_TRUE(MainMenuUp());
}

}  // namespace
