// Renders each view of the menu headless (fast mode: a fixed frame time, so every run draws the same
// picture) from the MenuViews developer scene's pages, and checks what it shows in known places and the
// whole picture against a committed reference within a tolerance. BB_UPDATE_SCREENS=1 rewrites the
// references. At 1280 x 720 a canvas point (x, y) of the 1920 x 1080 reference, origin at the centre and y
// up, lands on the screen pixel (640 + x * 2 / 3, 360 - y * 2 / 3).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreenPicture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/ui/FocusNavigator.h"
#include "meta/views/MenuViewsScene.h"
#include "meta/views/ResultsView.h"
#include "meta/views/SetNameView.h"
#include "support/TempDir.h"

namespace {

using screens::Picture;

struct Shot {
  bb::MenuViewsPage page;
  long frames;
  // Run before the given frame (0 for none): what a player would do on the page.
  long actionFrame = 0;
  std::function<void()> action;
};

std::unique_ptr<Picture> Render(const Shot& shot, const std::string& path) {
  const std::string scene = std::string("MenuViewsTest") + bb::MenuViewsPageName(shot.page);
  bb::MenuViewsPage page = shot.page;
  engine::SceneManager::Register(scene, [page] { bb::BuildMenuViewsPage(page, false); });
  engine::Random::Seed(7);
  engine::ApplicationConfig config;
  config.headless = true;
  config.fast = true;
  config.frames = shot.frames;
  config.width = 1280;
  config.height = 720;
  config.screenshotPath = path;
  config.firstScene = scene;
  {
    engine::Application app(config);
    engine::Graphics::Install(app);
    for (long frame = 1; app.Step(); ++frame) {
      if (shot.action && frame == shot.actionFrame) shot.action();
    }
    engine::Graphics::Uninstall(app);
  }
  engine::SceneManager::ResetState();
  return screens::Load(path);
}

bool Green(SDL_Color c) { return c.g > 160 && c.g > c.r + 50 && c.g > c.b + 50; }
bool Gold(SDL_Color c) { return c.r > 220 && c.g > 160 && c.b < 110; }
bool Yellow(SDL_Color c) { return c.r > 220 && c.g > 200 && c.b < 60; }
bool White(SDL_Color c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Red(SDL_Color c) { return c.r > 200 && c.g < 110 && c.b < 110; }
bool Purple(SDL_Color c) { return c.r > 120 && c.b > 200 && c.g < 140; }

class MenuViewsScreenTest : public ::testing::Test {
 protected:
  std::unique_ptr<Picture> Shoot(const Shot& shot, const std::string& reference) {
    std::string path = (dir_.Path() / reference).string();
    auto picture = Render(shot, path);
    if (picture) {
      EXPECT_EQ(picture->Width(), 1280);
      screens::ExpectMatchesReference(path, reference);
    }
    return picture;
  }
  testing_support::TempDir dir_{"menu-screens"};
};

TEST_F(MenuViewsScreenTest, LoadingShowsTheYellowStatusUnderTheLogo) {
  auto p = Shoot({bb::MenuViewsPage::Loading, 40}, "MenuLoading.png");
  ASSERT_TRUE(p);
  EXPECT_GT(p->Count(440, 560, 400, 50, Yellow), 1500);  // "Connecting..." in the status strip
  EXPECT_GT(p->Count(340, 110, 600, 200, Gold), 10000);  // the logo's letters
}

TEST_F(MenuViewsScreenTest, ErrorPopupCoversTheConnectionScreenWithItsMessageAndOkButton) {
  auto p = Shoot({bb::MenuViewsPage::ErrorPopup, 40}, "MenuErrorPopup.png");
  ASSERT_TRUE(p);
  EXPECT_GT(p->Count(520, 460, 240, 70, Green), 8000);  // the OK button
  EXPECT_EQ(p->Count(440, 560, 400, 50, Yellow), 0);    // the status line is under the window
}

TEST_F(MenuViewsScreenTest, MainMenuShowsPlayTheTrophyBarAndTheDevelopmentButtons) {
  auto p = Shoot({bb::MenuViewsPage::MainMenu, 60}, "MenuMainMenu.png");
  ASSERT_TRUE(p);
  EXPECT_GT(p->Count(860, 440, 360, 110, Green), 25000);  // PLAY
  EXPECT_GT(p->Count(930, 140, 120, 30, Gold), 1500);     // the trophy fill, 45 %
  EXPECT_LT(p->Count(1100, 140, 120, 30, Gold), 100);     // and not beyond
  EXPECT_GT(p->Count(40, 510, 260, 50, Purple), 5000);    // custom games
}

TEST_F(MenuViewsScreenTest, MainMenuWithAClaimShowsAFullBarAndTheNewHeroBadge) {
  auto p = Shoot({bb::MenuViewsPage::MainMenuClaim, 60}, "MenuMainMenuClaim.png");
  ASSERT_TRUE(p);
  EXPECT_GT(p->Count(1100, 140, 120, 30, Gold) + p->Count(1100, 140, 120, 30, White), 1000);
  EXPECT_GT(p->Count(250, 160, 90, 40, Red), 300);  // NEW!
}

TEST_F(MenuViewsScreenTest, MatchmakingLightsFiveOfEightSeats) {
  auto p = Shoot({bb::MenuViewsPage::Matchmaking, 40}, "MenuMatchmaking.png");
  ASSERT_TRUE(p);
  EXPECT_GT(p->Count(460, 200, 360, 40, White), 2000);  // "Players found 5/8"
}

TEST_F(MenuViewsScreenTest, ResultsRevealRankAndTrophiesThenProceedFliesTrophiesToTheTopBar) {
  auto shown = Shoot({bb::MenuViewsPage::Results, 170}, "MenuResults.png");
  ASSERT_TRUE(shown);
  auto proceed = [] {
    if (auto* view = engine::GameObject::FindObjectOfType<bb::ResultsView>()) view->Close();
  };
  auto flying = Shoot({bb::MenuViewsPage::Results, 200, 170, proceed}, "MenuResultsFloaters.png");
  ASSERT_TRUE(flying);
}

TEST_F(MenuViewsScreenTest, NamingShowsTheHintAndTheErrorOfAnEmptyName) {
  auto confirm = [] {
    if (auto* view = engine::GameObject::FindObjectOfType<bb::SetNameView>()) view->SetNameButtonClicked();
  };
  auto p = Shoot({bb::MenuViewsPage::Naming, 40, 20, confirm}, "MenuNaming.png");
  ASSERT_TRUE(p);
  EXPECT_GT(p->Count(420, 370, 440, 35, Red), 1000);  // "Name cannot be empty!"
}

TEST_F(MenuViewsScreenTest, RewardRevealShowsTheUnlockedHeroWithItsGun) {
  auto p = Shoot({bb::MenuViewsPage::Reward, 120}, "MenuReward.png");
  ASSERT_TRUE(p);
  EXPECT_GT(p->Count(520, 500, 240, 80, Green), 8000);  // OK has grown in
}

TEST_F(MenuViewsScreenTest, CoinRewardShowsTheCoinAndItsAmount) {
  auto p = Shoot({bb::MenuViewsPage::RewardCoins, 120}, "MenuRewardCoins.png");
  ASSERT_TRUE(p);
  EXPECT_GT(p->Count(560, 250, 160, 160, Gold), 8000);  // the coin
  EXPECT_GT(p->Count(560, 470, 160, 50, White), 1000);  // "+50"
}

TEST_F(MenuViewsScreenTest, KeyboardFocusFramesTheFocusedButton) {
  auto focus = [] { engine::FocusNavigator::Move(engine::FocusNavigator::Direction::Next); };
  std::string path = (dir_.Path() / "focus.png").string();
  auto p = Render({bb::MenuViewsPage::Matchmaking, 30, 20, focus}, path);
  ASSERT_TRUE(p);
  // The cancel button (the screen's only widget) wears the gold frame around its 227 x 80 pixels at
  // (527, 400); nothing gold just inside it.
  int frame = p->Count(530, 394, 220, 6, Gold) + p->Count(530, 480, 220, 6, Gold);
  EXPECT_GT(frame, 1500);
  EXPECT_LT(p->Count(540, 470, 200, 6, Gold), 100);
}

}  // namespace
