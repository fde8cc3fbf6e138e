#pragma once
// The controller of the menu scene ("MainMenu"). It owns the menu's views, shows and hides them, routes
// their events to each other, watches the connection to the room service and picks up the outcome of the
// match the player comes back from.
//
// On entry the profile is read again from the store and the connection screen shows. Once the service is
// connected and ready (outside any room) the hand-over runs, once per connection: it waits for the
// profanity filter, then 2 s, and, if the connection still holds, shows the main menu (with the naming view
// while the player has no name, else it sets the nickname) or, for a player whose tutorial is not done,
// goes straight into the tutorial's search. Losing the connection anywhere but on the connection and
// matchmaking screens (and the lobby's create window) hides every view and shows the connection screen
// again; more than 20 s there raise the "Connection error" popup, whose closing loads the menu scene again.
// Back from a match with a decided rank, the results show over the main menu; back from a match that lost
// its connection, the "Disconnected" popup does.
//
// The trophy road and the hero screens fill in their view slots and hooks when the scene is built (see
// MainMenuScene); a slot left empty makes its button show nothing.
//
// Escape is the back key on every platform (a desktop run stands in for the phone): the views that close on
// it subscribe to OnBackButtonPresesd. The connection-notification ErrorListener is built and answered, but
// not registered with the service: the watchdog already shows the connection screen on a drop and the
// connector reconnects by itself, so a popup whose closing reloads the scene would only throw that
// recovery away. Frame thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UiEvent.h"
#include "meta/ErrorListener.h"
#include "meta/views/ErrorPopup.h"
#include "meta/views/LoadingView.h"
#include "meta/views/MainMenuView.h"
#include "meta/views/OpenRewardsView.h"
#include "meta/views/ResultsView.h"
#include "meta/views/SearchingPlayersView.h"
#include "meta/views/SetNameView.h"

namespace net {
class RoomService;
}

namespace bb {

class CheatView;
class Connector;
class MatchmakingScreen;
class ProfanityFilter;

class MetaManager : public engine::Component {
 public:
  static constexpr const char* SceneName = "MainMenu";
  static constexpr float HandOverDelaySeconds = 2.0f;
  static constexpr float FilterRetrySeconds = 1.0f;
  static constexpr float ViewFadeTime = 0.4f;
  static constexpr float OverlayFadeTime = 0.3f;
  // With autoplay, how long the main menu rests before play is pressed again.
  static constexpr float AutoplayRestSeconds = 1.0f;

  static constexpr const char* ConnectionErrorTitle = "Connection error";
  static constexpr const char* ConnectionErrorMessage = "Check your internet connection.";
  static constexpr const char* DisconnectedTitle = "Disconnected";
  static constexpr const char* DisconnectedMessage =
      "Match ended prematurely due to connection error! Check your internet connection.";

  engine::Ref<MainMenuView> mainMenuView;
  engine::Ref<LoadingView> loadingView;
  engine::Ref<SearchingPlayersView> searchingPlayersView;
  engine::Ref<ResultsView> resultsView;
  engine::Ref<engine::GameObject> trophyRoadView;
  engine::Ref<OpenRewardsView> openRewardsView;
  engine::Ref<engine::GameObject> characterView;
  engine::Ref<engine::GameObject> characterSelectionView;
  engine::Ref<engine::GameObject> characterUnlockView;
  engine::Ref<CheatView> cheatView;
  engine::Ref<SetNameView> setNameView;
  engine::Ref<ErrorPopup> errorPopup;
  engine::Ref<engine::GameObject> lobbyBrowserPanel;
  engine::Ref<engine::GameObject> createWindowPanel;
  engine::Ref<MatchmakingScreen> matchmaking;
  ErrorListener errorListener;
  engine::UiEvent<> OnBackButtonPresesd;
  // The hand-over has run (or runs) for the current connection.
  bool connected = false;

  // Called after the trophy road or the hero list is shown and faded in (their own refresh).
  std::function<void()> refreshTrophyRoad;
  std::function<void()> refreshCharacterSelection;
  // The new-hero reveal: set up for the hero as it is shown, played once it has faded in.
  std::function<void(HeroType)> setupCharacterUnlock;
  std::function<void()> playCharacterUnlock;
  // Opens the custom-games lobby over the main menu (development builds; the scene builder sets it).
  std::function<void()> openCustomGames;

  // Where the menu talks to the room service; nullptr: the connector's service, else the game's own.
  net::RoomService* service = nullptr;
  // The filter the hand-over waits for and names are checked against; nullptr: the game's shared one.
  ProfanityFilter* filter = nullptr;

  // The menu walks itself: the naming view takes a drawn name, the results close, play is pressed again
  // and an error popup is closed. For unattended runs (--autoplay).
  static inline bool autoplay = false;
  // Run by the scene builder once the views and this controller exist: where other screens join the menu.
  static inline std::function<void(MetaManager&, engine::GameObject& canvas)> extendMenu;

  static MetaManager* Instance();

  void CloseAllViews();
  void UpdateLoadingView();
  void OpenSetNameView();
  // The reward reveal of a trophy-road claim: set up, shown, faded in over 0.4 s, then played (its end
  // saves the claim). unlockedHeroName: the game data's name of the hero an unlock reward unlocks.
  void OpenRewards(RewardType type, int amount, const std::string& unlockedHeroName = {});
  // The new-hero reveal after an unlock's reward reveal closes (when the hero screens provide one).
  void OpenCharacterUnlock(HeroType hero);
  void RefreshMainMenu();
  // Shows the error popup with the texts; with `reload` its closing loads the menu scene again.
  void ShowErrorPopup(const std::string& title, const std::string& message, bool reload);
  // Loads the menu scene again, as the error popups and the cheat panel's clears do.
  static void ReloadMenu();

  // True when the view's object is active.
  static bool Showing(const engine::GameObject* view);
  template <typename View>
  static bool Showing(const engine::Ref<View>& view) {
    const View* live = view.get();
    if constexpr (std::is_same_v<View, engine::GameObject>) {
      return Showing(live);
    } else {
      return live != nullptr && Showing(&live->gameObject());
    }
  }

  // The service's state as the connection screen reads it.
  static ConnectionInfo InfoOf(const net::RoomService* service);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  net::RoomService* Service() const;
  ProfanityFilter& Filter() const;
  bool FilterReady() const;
  void Subscribe();
  // The selected hero, its level and the player's hat, as the next match takes them.
  void CarryChoice();
  void HandlePlay();
  void HandleCustom();
  void HandleTrophyRoad();
  void HandleCharacterSelection();
  void HandleCheat();
  void HandleNameChosen(const std::string& name);
  void HandleDisconnectRequest();
  void PickUpMatchResult();
  void Autoplay();
  // The autoplay walk's trophy-road part: opens the road while a milestone waits, claims it, closes the
  // reveals and the road. False when there is nothing for it to do.
  bool AutoplayTrophyRoad();
  engine::Task<void> HandOver();

  int playListener_ = -1;
  int customListener_ = -1;
  int trophyRoadListener_ = -1;
  int heroesListener_ = -1;
  int cheatListener_ = -1;
  int nameListener_ = -1;
  int flightListener_ = -1;
  int cheatedListener_ = -1;
  int disconnectListener_ = -1;
  int cancelListener_ = -1;
  int revealedListener_ = -1;
  int reloadListener_ = -1;
  int unlockListener_ = -1;
  bool firstFrame_ = true;
  float autoplayRest_ = 0;
};

}  // namespace bb
