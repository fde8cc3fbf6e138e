#pragma once
// The developer scene of the menu views: each view of the menu with sample values, one page at a time, with
// a "NEXT VIEW" button (also reachable with Tab and Return) that moves to the next page.
// `burrowbrawl --scene MenuViews`.
#include <string>

namespace bb {

inline constexpr const char* MenuViewsSceneName = "MenuViews";

enum class MenuViewsPage {
  Loading,
  ErrorPopup,
  MainMenu,
  MainMenuClaim,
  Matchmaking,
  Results,
  Naming,
  Reward,
  RewardCoins,
  Count
};

const char* MenuViewsPageName(MenuViewsPage page);

// Registers the scene "MenuViews" (starting at the main menu page).
void RegisterMenuViewsScene();
// Builds one page into the active scene; without the switcher it shows the views alone.
void BuildMenuViewsPage(MenuViewsPage page, bool switcher);

}  // namespace bb
