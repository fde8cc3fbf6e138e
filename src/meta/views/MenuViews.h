#pragma once
// Every view of the menu on one canvas, built the way the menu scene builds them: the backdrop over the
// whole screen, then inside the safe area, from bottom to top, the main menu, the top bar, the results, the
// matchmaking screen, the connection screen, the reward reveal, the naming view, the flying reward icons
// and the error popup. All views start hidden except the top bar; the results' trophy flight is wired to the
// main menu, the top bar and the floaters.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "meta/views/ErrorPopup.h"
#include "meta/views/FloaterManager.h"
#include "meta/views/LoadingView.h"
#include "meta/views/MainMenuView.h"
#include "meta/views/OpenRewardsView.h"
#include "meta/views/ResultsView.h"
#include "meta/views/SearchingPlayersView.h"
#include "meta/views/SetNameView.h"
#include "meta/views/TopBar.h"

namespace bb {

struct MenuViews {
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<engine::GameObject> safeArea;
  engine::Ref<MainMenuView> mainMenu;
  engine::Ref<TopBar> topBar;
  engine::Ref<ResultsView> results;
  engine::Ref<SearchingPlayersView> searchingPlayers;
  engine::Ref<LoadingView> loading;
  engine::Ref<OpenRewardsView> openRewards;
  engine::Ref<SetNameView> setName;
  engine::Ref<FloaterManager> floaters;
  engine::Ref<ErrorPopup> errorPopup;

  static MenuViews Build();
  // The sky, mountains and hills behind the menus, spanning `canvas`.
  static void BuildBackdrop(engine::GameObject& canvas);
};

}  // namespace bb
