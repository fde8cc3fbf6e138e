// The custom-games scene rendered headless (fast mode, 1280 x 720) on a room server over ENet: the list of
// open games, and the room panel with two players and a chat, each against a committed reference within a
// tolerance (BB_UPDATE_SCREENS=1 rewrites them), and checked in known places. At 1280 x 720 a canvas point
// (x, y) of the 1920 x 1080 reference, origin at the centre and y up, lands on the screen pixel
// (640 + x * 2 / 3, 360 - y * 2 / 3).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../screens/ScreenPicture.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Graphics.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "matchmaking/Connector.h"
#include "matchmaking/lobby/LobbyBrowserUI.h"
#include "matchmaking/lobby/LobbyChat.h"
#include "matchmaking/lobby/SampleMainMenu.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkSystem.h"
#include "scenes/CustomGamesScene.h"
#include "startup/DataCarrier.h"
#include "support/TempDir.h"

namespace {

using bb::Connector;
using bb::LobbyBrowserUI;
using screens::Picture;

bool Green(SDL_Color c) { return c.g > 200 && c.r < 80 && c.b < 80; }
bool JoinGreen(SDL_Color c) { return c.g > 180 && c.r < 140 && c.b < 120; }
bool Dark(SDL_Color c) { return c.r < 90 && c.g < 80 && c.b < 140; }
bool Cream(SDL_Color c) { return c.r > 235 && c.g > 215 && c.b > 170 && c.b < 230; }

class LobbyScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Started());
    net::ConnectSettings settings;
    settings.port = server_.Port();
    client_.SetAppSettings(settings);
    auto text = engine::Resources::LoadText("ProtoData");
    ASSERT_TRUE(text);
    data_ = bb::ProtoDataLoader::ReadDocument(*text);
    bb::ProtoDataLoader::Instance().SetData(data_);
    bb::DataCarrier::chosenHat = -1;
    engine::PlayerPrefs::SetString(bb::SampleMainMenu::NameKey, "Host");
  }
  void TearDown() override {
    bb::ProtoDataLoader::Instance().SetData(nullptr);
    engine::SceneManager::ResetState();
  }

  // Runs the scene until `ready` holds (servicing the other players), then a few frames more for the
  // picture; returns the screenshot.
  std::unique_ptr<Picture> Shoot(const std::string& reference, const std::function<void()>& setUp,
                                 const std::function<bool()>& ready,
                                 std::initializer_list<nettest::TestClient*> others) {
    const std::string path = (dir_.Path() / reference).string();
    engine::Random::Seed(3);
    engine::ApplicationConfig config;
    config.headless = true;
    config.fast = true;
    config.width = 1280;
    config.height = 720;
    config.screenshotPath = path;
    config.firstScene = bb::CustomGamesSceneName;
    bb::RegisterCustomGamesScene();
    {
      engine::Application app(config);
      engine::Graphics::Install(app);
      net::NetworkSystem network(client_);
      app.AddSystem(&network);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      bool set = false;
      int after = -1;
      while (std::chrono::steady_clock::now() < deadline && after != 0) {
        for (auto* other : others) other->client.Service();
        app.Step();
        if (!set && client_.InLobby()) {
          setUp();
          set = true;
        } else if (set && after < 0 && ready()) {
          after = 40;  // let the fades and the layout settle
        } else if (after > 0) {
          --after;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
      EXPECT_EQ(after, 0) << "the scene never reached the state to photograph";
      app.Quit();  // the next frame is the last, and its picture is written
      app.Step();
      app.RemoveSystem(&network);
      engine::Graphics::Uninstall(app);
    }
    auto picture = screens::Load(path);
    if (picture) screens::ExpectMatchesReference(path, reference, 0.015);
    return picture;
  }

  LobbyBrowserUI* Lobby() const {
    for (auto* lobby : engine::GameObject::FindObjectsOfType<LobbyBrowserUI>()) return lobby;
    return nullptr;
  }

  nettest::ServerThread server_;
  net::RoomClient client_{engine::SystemClock::Shared()};
  std::shared_ptr<bb::ProtoData> data_;
  testing_support::TempDir dir_{"lobby-screens"};
};

bool HostElsewhere(nettest::TestClient& other, const std::string& map, int seats) {
  const auto properties = Connector::CustomGameProperties(map, true, false, false, false, {0, 1, 2, 3, 4, 5, 6, 7});
  return other.client.Connect(other.settings) &&
         nettest::Pump({&other}, [&] { return other.client.State() == net::ClientState::ConnectedToMaster; }) &&
         other.client.CreateRoom(other.settings.nickname, Connector::CustomGameOptions(seats, properties)) &&
         nettest::Pump({&other}, [&] { return other.client.InRoom(); });
}

TEST_F(LobbyScreenTest, TheListOfOpenGames) {
  nettest::TestClient ava(server_.Port(), "Ava");
  nettest::TestClient bruno(server_.Port(), "Bruno");
  ASSERT_TRUE(HostElsewhere(ava, "Meadow", 4));
  ASSERT_TRUE(HostElsewhere(bruno, "Canyon", 8));
  auto picture = Shoot(
      "LobbyList.png", [] {}, [this] { return Lobby() && Lobby()->roomRows().size() == 2; }, {&ava, &bruno});
  ASSERT_TRUE(picture);
  // The connection line is green at the top left; the list panel is cream on the right; each row wears
  // its green join button.
  EXPECT_GT(picture->Count(20, 20, 400, 40, Green), 200);
  EXPECT_GT(picture->Count(472, 200, 14, 400, Cream), 4000);
  for (int rowY : {216, 285}) EXPECT_GT(picture->Count(1010, rowY - 10, 120, 20, JoinGreen), 500) << rowY;
}

TEST_F(LobbyScreenTest, TheRoomPanelWithPlayersAndChat) {
  nettest::TestClient bob(server_.Port(), "Bob");
  int step = 0;
  auto picture = Shoot(
      "LobbyRoom.png",
      [this] {
        LobbyBrowserUI* lobby = Lobby();
        lobby->mapSelector->Select(1);
        lobby->enableBotsOption->SetIsOn(true);
        lobby->Create();
      },
      [&, this] {
        if (step == 0 && client_.InRoom()) {
          step = 1;
          bob.client.Connect(bob.settings);
        } else if (step == 1 && bob.client.State() == net::ClientState::ConnectedToMaster) {
          step = 2;
          bob.client.JoinRoom("Host");
        } else if (step == 2 && bob.client.InRoom()) {
          step = 3;
          bob.client.SetPlayerProperties(bob.client.LocalPlayer()->actorNumber,
                                         {{bb::LobbyChat::LineKey, net::Value(std::string("gl hf!"))},
                                          {bb::LobbyChat::SequenceKey, net::Value(1)}});
        }
        return step == 3 && Lobby() && Lobby()->playerRows().size() == 2;
      },
      {&bob});
  ASSERT_TRUE(picture);
  // The host's start button is lit (two humans), and both player rows are drawn dark on the list.
  EXPECT_GT(picture->Count(900, 622, 40, 30, JoinGreen), 800);
  for (int rowY : {331, 384}) EXPECT_GT(picture->Count(700, rowY - 6, 90, 12, Dark), 600) << rowY;
}

}  // namespace
