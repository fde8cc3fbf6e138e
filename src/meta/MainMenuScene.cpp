#include "meta/MainMenuScene.h"

#include <exception>
#include <optional>
#include <string>

#include "data/ProtoData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/ui/UiFader.h"
#include "matchmaking/Connector.h"
#include "matchmaking/lobby/LobbyBrowserUI.h"
#include "matchmaking/lobby/SampleMainMenu.h"
#include "meta/MatchmakingScreen.h"
#include "meta/MetaAudioManager.h"
#include "meta/MetaManager.h"
#include "meta/NameRules.h"
#include "meta/PlayerModel.h"
#include "meta/cheats/CheatView.h"
#include "meta/heroes/CharacterSelectionView.h"
#include "meta/heroes/CharacterUnlockView.h"
#include "meta/heroes/CharacterView.h"
#include "meta/road/TrophyRoadView.h"
#include "meta/views/MenuStyle.h"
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

std::string UnlockedHeroName(RewardType reward) {
  HeroType hero;
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  if (!data || !ProtoData::IsHeroUnlock(reward, hero)) return {};
  return data->GetHeroStatData(hero).Name.value_or("");
}

// The trophy road and the hero screens, with their events routed through the controller.
void AddRoadAndHeroes(MetaManager& manager, GameObject& safeArea) {
  Ref<TrophyRoadView> road(TrophyRoadView::Build(safeArea));
  Ref<CharacterSelectionView> list(CharacterSelectionView::Build(safeArea));
  Ref<CharacterView> hero(CharacterView::Build(safeArea));
  Ref<CharacterUnlockView> unlock(CharacterUnlockView::Build(safeArea));
  Ref<MetaManager> menu(manager);
  manager.trophyRoadView = road->gameObject();
  manager.characterSelectionView = list->gameObject();
  manager.characterView = hero->gameObject();
  manager.characterUnlockView = unlock->gameObject();
  manager.refreshTrophyRoad = [road] {
    if (road) road->RefreshTrophyRoad(true);
  };
  manager.refreshCharacterSelection = [list] {
    if (list) list->RefreshUI();
  };
  manager.setupCharacterUnlock = [unlock](HeroType type) {
    if (unlock) unlock->Setup(type);
  };
  manager.playCharacterUnlock = [unlock] {
    if (unlock) unlock->PlayAnimation();
  };
  road->OnRequestOpenRewardsView.AddListener([menu](RewardType reward, std::int32_t amount) {
    if (menu) menu->OpenRewards(reward, amount, UnlockedHeroName(reward));
  });
  road->OnClosing.AddListener([menu] {
    if (menu) menu->RefreshMainMenu();
  });
  list->CharacterViewRequested.AddListener([hero](HeroType type) {
    if (!hero) return;
    hero->RefreshUI(type);
    hero->Show();
    UiFader::FadeInSimple(hero->gameObject(), MetaManager::OverlayFadeTime);
  });
  hero->OnClosing.AddListener([menu, list](bool closeList) {
    if (closeList && list) list->Hide();
    if (menu) menu->RefreshMainMenu();
  });
  hero->OnUpgraded.AddListener([list] {
    if (list && list->IsShowing()) list->RefreshUI();
  });
  // The back key closes the top one: the hero view over the list, else the list, else the road. Each
  // checks for itself, so the order of these listeners does not matter.
  manager.OnBackButtonPresesd.AddListener([list, hero] {
    if (list && list->IsShowing()) list->BackButtonPress(hero && hero->IsShowing());
  });
  manager.OnBackButtonPresesd.AddListener([hero] {
    if (hero && hero->IsShowing()) hero->CloseView();
  });
  manager.OnBackButtonPresesd.AddListener([road] {
    if (road && road->IsShowing()) road->Close();
  });
}

// The custom-games lobby of development builds, opened by the main menu's custom-games button over the
// menu. Its name is the profile's, under the naming view's rules. While it is open the connection watchdog
// leaves the menu alone: the lobby shows its own connection state. Leaving it (its back button or the back
// key) leaves any room it joined and returns to the main menu.
void AddCustomGames(MetaManager& manager, GameObject& safeArea) {
  if (!LobbyBrowserUI::DefaultWidgets().Complete()) {
    Log::Warning("MainMenu", "no lobby widgets installed: the custom-games button opens nothing");
    return;
  }
  SampleMainMenu& panel = SampleMainMenu::Build(safeArea);
  panel.gameObject().SetActive(false);
  // Over the main menu, on the menu's own scenery: nothing of the menu beneath shows or takes a tap.
  GameObject& backdrop = menu::Blocker("Backdrop", panel.gameObject());
  MenuViews::BuildBackdrop(backdrop);
  backdrop.transform().SetAsFirstSibling();
  Ref<SampleMainMenu> lobby(panel);
  Ref<MetaManager> menu(manager);
  manager.lobbyBrowserPanel = panel.gameObject();
  if (LobbyBrowserUI* browser = panel.lobby.get()) manager.createWindowPanel = browser->gameObject();
  panel.profileName = [] { return PlayerModel::Instance().PlayerName; };
  panel.acceptName = [menu](const std::string& name) -> std::optional<std::string> {
    ProfanityFilter& filter = menu && menu->filter ? *menu->filter : ProfanityFilter::Instance();
    NameRules::Verdict verdict = NameRules(filter).Validate(name);
    if (!verdict.Accepted()) return std::nullopt;
    PlayerModel::Instance().PlayerName = verdict.name;
    PlayerModel::Save();
    return verdict.name;
  };
  manager.openCustomGames = [lobby] {
    if (lobby) lobby->Show();
  };
  auto leave = [lobby, menu] {
    SampleMainMenu* shown = lobby.get();
    if (!shown || !shown->gameObject().activeSelf()) return;
    if (GameObject* finding = shown->findingMatchPanel.get(); finding && finding->activeSelf()) shown->CancelFindMatch();
    if (LobbyBrowserUI* browser = shown->lobby.get()) browser->Leave();
    shown->Hide();
    if (menu) menu->RefreshMainMenu();
  };
  panel.onBack.AddListener(leave);
  manager.OnBackButtonPresesd.AddListener(leave);
}

}  // namespace

MetaManager& BuildMainMenuScene() {
  Connector::EnsureExists();
  try {
    MetaAudioManager::EnsureExists();
  } catch (const std::exception& e) {
    Log::Error("MainMenu", "no menu sounds: {}", e.what());
  }
  // On a virtual clock frames take no set real time, so the frame on which a worker's load would finish
  // (and the autoplayed naming that waits for it) would differ from run to run: read the lists at once.
  if (Application::HasCurrent() && Application::Current().virtualClock() != nullptr) {
    ProfanityFilter::Instance().Load();
  } else {
    ProfanityFilter::Instance().LoadAsync();
  }

  MenuViews views = MenuViews::Build();
  Ref<CheatView> cheats;
  if (DevelopmentBuild()) cheats = CheatView::Build(*views.safeArea);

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
  AddRoadAndHeroes(manager, *views.safeArea);
  if (DevelopmentBuild()) AddCustomGames(manager, *views.safeArea);
  // From the bottom up: the road and hero screens over the menu, the reward and new-hero reveals over the
  // road, the cheat panel, the naming view it can open, the flying rewards and the error popup on top.
  views.openRewards->transform().SetAsLastSibling();
  if (GameObject* unlock = manager.characterUnlockView.get()) unlock->transform().SetAsLastSibling();
  if (CheatView* panel = cheats.get()) panel->transform().SetAsLastSibling();
  views.setName->transform().SetAsLastSibling();
  views.floaters->transform().SetAsLastSibling();
  views.errorPopup->transform().SetAsLastSibling();
  if (MetaManager::extendMenu) MetaManager::extendMenu(manager, *views.canvas);
  root.SetActive(true);
  return manager;
}

void RegisterMainMenuScene() {
  SceneManager::Register(MetaManager::SceneName, [] { BuildMainMenuScene(); });
}

}  // namespace bb
