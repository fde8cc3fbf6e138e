#include "meta/MainMenuScene.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "matchmaking/Connector.h"
#include "meta/MatchmakingScreen.h"
#include "meta/MetaAudioManager.h"
#include "meta/MetaManager.h"
#include "meta/cheats/CheatView.h"
#include "meta/views/MenuViews.h"
#include "services/profanity/ProfanityFilter.h"
#include "startup/EnvironmentConfigurationManager.h"

namespace bb {

using namespace engine;

namespace {

bool DevelopmentBuild() {
  try {
    return EnvironmentConfigurationManager::Instance().ActiveConfiguration().IsDevelopmentBuild();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

MetaManager& BuildMainMenuScene() {
  Connector::EnsureExists();
  try {
    MetaAudioManager::EnsureExists();
  } catch (const std::exception& e) {
    Log::Error("MainMenu", "no menu sounds: {}", e.what());
  }
  ProfanityFilter::Instance().LoadAsync();

  MenuViews views = MenuViews::Build();
  Ref<CheatView> cheats;
  if (DevelopmentBuild()) {
    // Over the other views, under the naming view it can open and the error popup.
    CheatView& panel = CheatView::Build(*views.safeArea);
    views.setName->transform().SetAsLastSibling();
    views.floaters->transform().SetAsLastSibling();
    views.errorPopup->transform().SetAsLastSibling();
    cheats = panel;
  }

  GameObject& root = GameObject::Create("MetaManager");
  root.SetActive(false);  // its fields are set before it wakes
  auto& manager = root.AddComponent<MetaManager>();
  auto& matchmaking = root.AddComponent<MatchmakingScreen>();
  manager.mainMenuView = views.mainMenu;
  manager.loadingView = views.loading;
  manager.searchingPlayersView = views.searchingPlayers;
  manager.resultsView = views.results;
  manager.openRewardsView = views.openRewards;
  manager.setNameView = views.setName;
  manager.errorPopup = views.errorPopup;
  manager.cheatView = cheats;
  manager.matchmaking = matchmaking;
  matchmaking.view = views.searchingPlayers;
  if (MetaManager::extendMenu) MetaManager::extendMenu(manager, *views.canvas);
  root.SetActive(true);
  return manager;
}

void RegisterMainMenuScene() {
  SceneManager::Register(MetaManager::SceneName, [] { BuildMainMenuScene(); });
}

}  // namespace bb
