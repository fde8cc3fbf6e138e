#pragma once
// The menu scene against a real room server in the process: the menu's client runs in a fast, windowless
// frame loop (game time on a virtual clock, so the connector's 2-second turns and the hand-over pass
// quickly); other players are plain room clients serviced alongside it. "Match" is a stand-in scene that
// only counts its loads. The profanity filter is the test's own, refusing "badword".
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "data/ProtoDataLoader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenSystem.h"
#include "matchmaking/Connector.h"
#include "meta/MainMenuScene.h"
#include "meta/MatchmakingScreen.h"
#include "meta/MetaManager.h"
#include "meta/PlayerModel.h"
#include "net/NetHarness.h"
#include "net/engine/NetworkSystem.h"
#include "services/profanity/ProfanityFilter.h"
#include "startup/DataCarrier.h"

namespace menutest {

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Started());
    net::ConnectSettings settings;
    settings.port = server_.Port();
    settings.peerTimeoutSeconds = 2.0;
    settings.connectTimeoutSeconds = 1.0;
    client_.SetAppSettings(settings);
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app_ = std::make_unique<engine::Application>(config);
    app_->AddSystem(&network_);
    app_->AddSystem(&tweens_);

    auto text = engine::Resources::LoadText("ProtoData");
    ASSERT_TRUE(text);
    bb::ProtoDataLoader::Instance().SetData(bb::ProtoDataLoader::ReadDocument(*text));
    filter_.LoadFromText({"badword\n"}, {});
    engine::Random::Seed(5);
    engine::SceneManager::Register(bb::MetaManager::SceneName, [this] {
      bb::MetaManager& manager = bb::BuildMainMenuScene();
      manager.filter = &filter_;
      ++menusBuilt_;
    });
    engine::SceneManager::Register("Match", [this] { ++matchesBuilt_; });
  }
  void TearDown() override {
    app_.reset();
    engine::TextRenderer::Shutdown();  // the hero screens measure their texts with the fonts
    bb::ProtoDataLoader::Instance().SetData(nullptr);
  }

  // A stored profile past the tutorial, with that name (none for nullopt) and trophies.
  static void StoreProfile(bool tutorialDone, std::optional<std::string> name, int trophies = 0) {
    bb::PlayerModel& profile = bb::PlayerModel::Instance();
    profile = bb::PlayerModel::Fresh();
    profile.TutorialDone = tutorialDone;
    profile.PlayerName = std::move(name);
    profile.Trophies = trophies;
    bb::PlayerModel::Save();
  }

  // Loads the menu scene and steps until its controller has started.
  void EnterMenu() {
    const int before = menusBuilt_;
    engine::SceneManager::LoadScene(bb::MetaManager::SceneName);
    while (menusBuilt_ == before) app_->Step();
    app_->Step();
  }

  bb::MetaManager& Menu() {
    bb::MetaManager* manager = bb::MetaManager::Instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  template <typename View>
  static bool Shows(const engine::Ref<View>& view) {
    return bb::MetaManager::Showing(view);
  }

  // Steps frames (servicing the other clients) until `done` holds; gives up after some seconds of real time.
  template <typename Done>
  bool StepUntil(Done done, std::initializer_list<nettest::TestClient*> others = {}, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto* other : others) other->client.Service();
      app_->Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  void StepFor(int frames, std::initializer_list<nettest::TestClient*> others = {}) {
    for (int i = 0; i < frames; ++i) {
      for (auto* other : others) other->client.Service();
      app_->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  bool MainMenuUp() {
    bb::MetaManager* manager = bb::MetaManager::Instance();
    return manager != nullptr && Shows(manager->mainMenuView);
  }
  int Connectors() {
    int count = 0;
    for (engine::GameObject* object : app_->world().Objects()) {
      if (auto* connector = object->GetComponent<bb::Connector>(); connector && !connector->destroyed()) ++count;
    }
    return count;
  }

  nettest::ServerThread server_;
  net::RoomClient client_{engine::SystemClock::Shared()};
  net::NetworkSystem network_{client_};
  engine::TweenSystem tweens_;
  std::unique_ptr<engine::Application> app_;
  bb::ProfanityFilter filter_{bb::ProfanityFilter::Sources{}};
  int menusBuilt_ = 0;
  int matchesBuilt_ = 0;
};

}  // namespace menutest
