#pragma once
// The menu scene against a real room server in the process: the menu's client runs in a fast, windowless
// frame loop (game time on a virtual clock, so the connector's 2-second turns and the hand-over pass
// quickly); other players are plain room clients serviced alongside it. "Match" is a stand-in scene that
// only counts its loads. The profanity filter is the test's own, refusing "badword".
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/ProtoDataLoader.h"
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
#include "services/profanity/ProfanityFilter.h"
#include "startup/DataCarrier.h"
#include "support/ServedAppTest.h"

namespace menutest {

class MenuTest : public ServedAppTest {
 protected:
  MenuTest() : ServedAppTest(1.0, 10.0) {}

  void SetUp() override {
    ServedAppTest::SetUp();
    if (HasFatalFailure()) return;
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
    ServedAppTest::TearDown();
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

  engine::TweenSystem tweens_;
  bb::ProfanityFilter filter_{bb::ProfanityFilter::Sources{}};
  int menusBuilt_ = 0;
  int matchesBuilt_ = 0;
};

}  // namespace menutest
