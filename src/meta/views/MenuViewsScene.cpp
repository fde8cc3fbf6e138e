/*
 * Fills the menu views with made-up values, so that one page can be looked at without a profile or
 * a match. The registered scene builder reads the page from ShownPage, and BuildMenuViewsPage
 * builds the whole set of views before it switches on and feeds the ones that page needs. NEXT
 * VIEW stores the following page and loads the scene again, so the page number outlives the scene
 * while the views are built anew.
 */
#include "meta/views/MenuViewsScene.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiFader.h"
#include "meta/views/MenuStyle.h"
#include "meta/views/MenuViews.h"

namespace bb {

using namespace engine;

namespace {

// Returns a reference to a function-local static, so the button handler can assign to it and the
// value survives a scene load.
MenuViewsPage& ShownPage() {
  static MenuViewsPage page = MenuViewsPage::MainMenu;
  return page;
}

// The plain sample's 46 trophies agree with the Results page, which shows 58 after a gain of 12.
MainMenuState SampleMenu(bool claimable) {
  MainMenuState state;
  state.hero = HeroType::Rifler;
  state.heroName = "Rolf Ember";
  state.trophies = claimable ? 64 : 46;
  state.trophyFill = claimable ? 1.0f : 0.45f;
  state.claimable = claimable;
  state.tutorialPointer = false;
  state.newHero = claimable;
  state.upgradeableHero = true;
  state.developmentBuild = true;
  return state;
}

void ShowMainMenu(const MenuViews& views, bool claimable) {
  views.mainMenu->gameObject().SetActive(true);
  views.mainMenu->Refresh(SampleMenu(claimable));
  views.topBar->followProfile = false;
  views.topBar->SetValues(1250, SampleMenu(claimable).trophies);
}

// The range bounds 6 and 4 are the lengths of the two arrays and have to change along with them.
std::string SampleName() {
  static const char* adjectives[] = {"Jolly", "Witty", "Zesty", "Bouncy", "Cheeky", "Peppy"};
  static const char* nouns[] = {"Mole", "Otter", "Stoat", "Ferret"};
  return std::string(adjectives[Random::Range(0, 6)]) + " " + nouns[Random::Range(0, 4)];
}

}  // namespace

// There is no default label, so a compiler that warns about unhandled enumerators can point to a
// page added without a name; Count and stray values end at "?".
const char* MenuViewsPageName(MenuViewsPage page) {
  switch (page) {
    case MenuViewsPage::Loading: return "Loading";
    case MenuViewsPage::ErrorPopup: return "ErrorPopup";
    case MenuViewsPage::MainMenu: return "MainMenu";
    case MenuViewsPage::MainMenuClaim: return "MainMenuClaim";
    case MenuViewsPage::Matchmaking: return "Matchmaking";
    case MenuViewsPage::Results: return "Results";
    case MenuViewsPage::Naming: return "Naming";
    case MenuViewsPage::Reward: return "Reward";
    case MenuViewsPage::RewardCoins: return "RewardCoins";
    case MenuViewsPage::Count: break;
  }
  return "?";
}

void BuildMenuViewsPage(MenuViewsPage page, bool switcher) {
  MenuViews views = MenuViews::Build();
  views.topBar->followProfile = false;
  switch (page) {
    case MenuViewsPage::Loading:
    // The popup page keeps the connection screen visible behind the popup, with
    // connectingToGameServer false.
    case MenuViewsPage::ErrorPopup: {
      views.topBar->gameObject().SetActive(false);
      views.loading->gameObject().SetActive(true);
      ConnectionInfo info;
      info.connectingToGameServer = page == MenuViewsPage::Loading;
      views.loading->SetConnectionStatus(info);
      if (page == MenuViewsPage::ErrorPopup) {
        views.errorPopup->Setup("Connection error", "Check your internet connection.");
        views.errorPopup->Show();
      }
      break;
    }
    case MenuViewsPage::MainMenu:
    case MenuViewsPage::MainMenuClaim: ShowMainMenu(views, page == MenuViewsPage::MainMenuClaim); break;
    case MenuViewsPage::Matchmaking:
      views.topBar->gameObject().SetActive(false);
      views.searchingPlayers->gameObject().SetActive(true);
      views.searchingPlayers->ShowSearch(0);
      views.searchingPlayers->SetPlayersFound(5);
      break;
    // With milestones 30 and 70, the count of 46 before the match fills (46 - 30) / 40 = 0.4 of
    // the bar and 58 fills 0.7.
    case MenuViewsPage::Results: {
      ShowMainMenu(views, false);
      ResultsState state;
      state.matchPosition = 2;
      state.trophyAmount = 12;
      state.trophiesAfter = 58;
      state.hero = HeroType::Rifler;
      state.goalMilestone = 70;
      state.previousMilestone = 30;
      views.results->StartShow(state);
      break;
    }
    case MenuViewsPage::Naming:
      ShowMainMenu(views, false);
      views.setName->generateName = SampleName;
      views.setName->Show(std::nullopt);
      break;
    case MenuViewsPage::Reward:
    case MenuViewsPage::RewardCoins: {
      ShowMainMenu(views, false);
      if (page == MenuViewsPage::Reward) {
        views.openRewards->Setup(RewardType::SniperUnlock, 1, "Tamsin Vole");
      } else {
        views.openRewards->Setup(RewardType::Coin, 50);
      }
      views.openRewards->gameObject().SetActive(true);
      Ref<OpenRewardsView> reveal(views.openRewards);
      // Setup has left the parts at zero scale, so they stay out of sight during the 0.4 s fade
      // and start growing when it completes. The lambda holds a Ref because it runs after this
      // function has returned, when the view may be gone.
      UiFader::FadeIn(reveal->gameObject(), 0.4f)->OnComplete([reveal] {
        if (OpenRewardsView* view = reveal.get()) view->PlayAnimation();
      });
      break;
    }
    case MenuViewsPage::Count: break;
  }
  if (!switcher) return;
  GameObject& next =
      menu::Button("NextViewButton", *views.canvas, {}, {300, 90}, "NEXT VIEW", menu::ButtonStyle::Grey, 34);
  // Anchor {1, 0} is the bottom right corner, and the offset moves the button 30 units inward on
  // both axes.
  menu::Pin(next, {1, 0}, {-30, 30});
  menu::Label("PageName", next, {0, 80}, {420, 50}, MenuViewsPageName(page), 30);
  next.GetComponent<engine::Button>()->onClick.AddListener([] {
    // Count serves as the modulus: from RewardCoins, (8 + 1) % 9 = 0 leads back to Loading.
    int following = (static_cast<int>(ShownPage()) + 1) % static_cast<int>(MenuViewsPage::Count);
    // Has to be stored before LoadScene, because the scene builder reads it to choose the page.
    ShownPage() = static_cast<MenuViewsPage>(following);
    SceneManager::LoadScene(MenuViewsSceneName);
  });
}

// The lambda asks for ShownPage when the scene is built, not at registration, so each load picks
// up the latest page.
void RegisterMenuViewsScene() {
  SceneManager::Register(MenuViewsSceneName, [] { BuildMenuViewsPage(ShownPage(), true); });
}

}  // namespace bb
