// The menu scene drawn headless over a real room server: the cheat panel and the custom-games lobby of a
// development build opened over the main menu, each compared with a reference picture (BB_UPDATE_SCREENS=1
// rewrites it). At 1280 x 720 a canvas point (x, y) of the 1920 x 1080 reference, origin at the centre and y up, lands on the screen pixel
// (640 + x * 2 / 3, 360 - y * 2 / 3).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "../screens/ScreenPicture.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/resources/Resources.h"
#include "meta/MainMenuScene.h"
#include "meta/MetaManager.h"
#include "meta/PlayerModel.h"
#include "meta/cheats/CheatView.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkSystem.h"
#include "scenes/CustomGamesScene.h"
#include "support/TempDir.h"

namespace {

// Draws the menu of a development build until the main menu shows, then runs `open` on it and draws 60
// frames more; the last one is written to `path`.
void DrawMenuWith(const std::string& path, const std::function<void(bb::MetaManager&)>& open) {
  nettest::ServerThread server;
  ASSERT_TRUE(server.Started());
  net::RoomClient client{engine::SystemClock::Shared()};
  net::ConnectSettings settings;
  settings.port = server.Port();
  client.SetAppSettings(settings);
  net::NetworkSystem network{client};
  auto text = engine::Resources::LoadText("ProtoData");
  ASSERT_TRUE(text);
  bb::ProtoDataLoader::Instance().SetData(bb::ProtoDataLoader::ReadDocument(*text));
  bb::PlayerModel& profile = bb::PlayerModel::Instance();
  profile = bb::PlayerModel::Fresh();
  profile.TutorialDone = true;
  profile.PlayerName = "Jolly Mole";
  profile.Trophies = 12;
  bb::PlayerModel::Save();
  bb::RegisterMainMenuScene();

  engine::ApplicationConfig config;
  config.headless = true;
  config.fast = true;
  config.width = 1280;
  config.height = 720;
  config.screenshotPath = path;
  config.firstScene = bb::MetaManager::SceneName;
  {
    engine::Application app(config);
    engine::Graphics::Install(app);
    app.AddSystem(&network);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::seconds(90);  // a software renderer under a sanitizer, beside other tests
    int afterOpening = -1;
    while (std::chrono::steady_clock::now() < deadline && afterOpening < 60) {
      app.Step();
      bb::MetaManager* menu = bb::MetaManager::Instance();
      if (afterOpening >= 0) {
        ++afterOpening;
      } else if (menu && bb::MetaManager::Showing(menu->mainMenuView)) {
        open(*menu);
        afterOpening = 0;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_EQ(afterOpening, 60) << "the main menu never came";
    app.Quit();
    app.Step();
    // Objects kept across scenes (the connector, the app's sounds) go while the client and the mixer live.
    for (engine::GameObject* object : std::vector<engine::GameObject*>(app.world().Objects()))
      engine::GameObject::Destroy(*object);
    app.world().FlushDestroyed();
    app.RemoveSystem(&network);
    engine::Graphics::Uninstall(app);
  }
  bb::ProtoDataLoader::Instance().SetData(nullptr);
}

TEST(MenuScreenTest, TheCheatPanelOverTheMainMenu) {
  testing_support::TempDir dir("menu-screens");
  const std::string path = (dir.Path() / "MenuCheats.png").string();
  DrawMenuWith(path, [](bb::MetaManager& menu) { menu.mainMenuView->CheatButtonClicked(); });
  if (HasFatalFailure()) return;
  auto picture = screens::Load(path);
  ASSERT_TRUE(picture) << "no screenshot";
  // The panel's title in gold at its top, the first row of cheat buttons in blue.
  auto gold = [](SDL_Color c) { return c.r > 220 && c.g > 160 && c.b < 110; };
  auto blue = [](SDL_Color c) { return c.b > 180 && c.r < 120; };
  EXPECT_GT(picture->Count(560, 80, 160, 50, gold), 200);
  EXPECT_GT(picture->Count(300, 170, 300, 60, blue), 3000);
  screens::ExpectMatchesReference(path, "MenuCheats.png");
}

TEST(MenuScreenTest, TheCustomGamesLobbyOverTheMainMenu) {
  bb::RegisterCustomGamesScene();  // the lobby's widgets, as the game installs them
  testing_support::TempDir dir("menu-screens");
  const std::string path = (dir.Path() / "MenuLobby.png").string();
  DrawMenuWith(path, [](bb::MetaManager& menu) { menu.mainMenuView->CustomClicked(); });
  if (HasFatalFailure()) return;
  auto picture = screens::Load(path);
  ASSERT_TRUE(picture) << "no screenshot";
  // The lobby's gold title over its list, and the menu's sky where the main menu's play button would be.
  auto gold = [](SDL_Color c) { return c.r > 220 && c.g > 160 && c.b < 110; };
  EXPECT_GT(picture->Count(760, 90, 200, 40, gold), 200);
  screens::ExpectMatchesReference(path, "MenuLobby.png");
}

}  // namespace
