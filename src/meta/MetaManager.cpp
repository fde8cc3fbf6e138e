/*
 * Drives the menu from the connection screen to the main menu and on into searches, rewards and
 * match results. Start hides the views, shows the connection screen and wires the events; from
 * then on Update polls the connection each frame and starts the hand-over coroutine once it is
 * ready. The `connected` flag links the two: it is set before the coroutine starts and cleared
 * when the connection is lost, which allows the next hand-over. What is shown is read from the
 * views' active flags, so showing or hiding a view also changes what Update does next. DataCarrier
 * brings the last match's outcome in and takes the chosen hero and hat out.
 */
#include "meta/MetaManager.h"

#include <SDL_scancode.h>

#include "data/ProtoData.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/UiFader.h"
#include "matchmaking/Connector.h"
#include "meta/AutoplayDriver.h"
#include "meta/MatchmakingScreen.h"
#include "meta/MetaAudioManager.h"
#include "meta/NameRules.h"
#include "meta/PlayerModel.h"
#include "meta/cheats/CheatView.h"
#include "meta/heroes/CharacterCustomizer.h"
#include "meta/heroes/CharacterUnlockView.h"
#include "meta/road/TrophyRoad.h"
#include "meta/road/TrophyRoadView.h"
#include "services/profanity/ProfanityFilter.h"
#include "startup/DataCarrier.h"
#include "startup/EnvironmentConfigurationManager.h"

namespace bb {

using namespace engine;

namespace {

constexpr const char* kLog = "MetaManager";

Ref<MetaManager>& Remembered() {
  static Ref<MetaManager> remembered;
  return remembered;
}

// A missing or failing configuration counts as a release build, so an error here cannot bring up
// development features.
bool DevelopmentBuild() {
  try {
    return EnvironmentConfigurationManager::Instance().ActiveConfiguration().IsDevelopmentBuild();
  } catch (const std::exception& e) {
    Log::Warning(kLog, "no active environment, showing a release menu: {}", e.what());
    return false;
  }
}

void Hide(GameObject* view) {
  if (view != nullptr) view->SetActive(false);
}

// A view slot holds either a plain object or a component; for a component it is the owning object
// that gets hidden. An empty or dead reference is skipped.
template <typename View>
void HideView(const Ref<View>& view) {
  if constexpr (std::is_same_v<View, GameObject>) {
    Hide(view.get());
  } else if (View* live = view.get()) {
    Hide(&live->gameObject());
  }
}

template <typename View>
GameObject* ObjectOf(const Ref<View>& view) {
  if constexpr (std::is_same_v<View, GameObject>) {
    return view.get();
  } else {
    View* live = view.get();
    return live != nullptr ? &live->gameObject() : nullptr;
  }
}

// Replaces the earlier registration `id` (if any) by `listener`.
template <typename... Args, typename Listener>
void Resubscribe(UiEvent<Args...>& event, int& id, Listener listener) {
  // Ids start at -1, meaning not registered. Removing the old one first lets Subscribe run again
  // without a click being handled twice. An id is valid just for the event that issued it, so each
  // event needs its own field.
  if (id >= 0) event.RemoveListener(id);
  id = event.AddListener(std::move(listener));
}

}  // namespace

MetaManager* MetaManager::Instance() {
  MetaManager* known = Remembered().get();
  return known != nullptr && !known->destroyed() ? known : nullptr;
}

// Reads the object's own active flag; its parents are not consulted.
bool MetaManager::Showing(const GameObject* view) { return view != nullptr && view->activeSelf(); }

ConnectionInfo MetaManager::InfoOf(const net::RoomService* service) {
  ConnectionInfo info;
  // Without a service the default-built info is returned, so callers need no null check of their
  // own.
  if (service == nullptr) return info;
  info.connectedAndReady = service->IsConnectedAndReady();
  info.connectedToNameServerOnly = service->IsConnectedToNameServerOnly();
  info.inRoom = service->InRoom();
  info.connectingToGameServer = service->State() == net::ClientState::Joining;
  info.region = service->Region();
  info.roundTripMs = service->PingMs();
  return info;
}

// Looked up afresh on each call, as the connector or its service may appear only after the menu
// has started. The first hit wins: the member set from outside, the connector's service, then the
// main one. The result can still be null.
net::RoomService* MetaManager::Service() const {
  if (service != nullptr) return service;
  if (Connector* connector = Connector::instance(); connector && connector->service()) return connector->service();
  return net::MainRoomService();
}

ProfanityFilter& MetaManager::Filter() const { return filter != nullptr ? *filter : ProfanityFilter::Instance(); }

bool MetaManager::FilterReady() const { return Filter().IsReady(); }

void MetaManager::Awake() {
  // The newest manager takes the slot without a check, unlike MetaAudioManager, where the first
  // one stays.
  Remembered() = Ref<MetaManager>(this);
  // The profile is read again on every entry into the menu: the match may have changed it.
  PlayerModel::Load();
  // Must follow the load, or the hero and hat of the profile as it was before would be carried.
  CarryChoice();
}

void MetaManager::CarryChoice() {
  const PlayerModel& profile = PlayerModel::Instance();
  for (const PlayerModel::HeroModel& hero : profile.HeroModels) {
    if (!hero.Selected) continue;
    DataCarrier::chosenCharacter = hero.HeroType;
    DataCarrier::chosenCharacterLevel = hero.Level;
    // The first selected hero wins. If none is selected, the hero and level carried earlier stay
    // as they are, while the hat is set in either case.
    break;
  }
  DataCarrier::chosenHat = CharacterCustomizer::WornHat(profile);
}

void MetaManager::OnDestroy() {
  // If a newer menu's Awake has already taken the slot, the old manager's end must not empty it.
  if (Remembered().Unchecked() == this) Remembered().Reset();
}

void MetaManager::Start() {
  if (autoplay) AutoplayDriver::EnsureExists();
  // Hiding comes first because the list includes the connection screen shown on the next line, and
  // because UpdateLoadingView starts no hand-over while the main menu is showing.
  CloseAllViews();
  if (LoadingView* loading = loadingView.get()) loading->gameObject().SetActive(true);
  Subscribe();
  RefreshMainMenu();
  UpdateLoadingView();
}

// The error popup is not in this list, so a message stays up when Update falls back to the
// connection screen.
void MetaManager::CloseAllViews() {
  HideView(mainMenuView);
  HideView(loadingView);
  HideView(searchingPlayersView);
  HideView(resultsView);
  HideView(trophyRoadView);
  HideView(openRewardsView);
  HideView(characterView);
  HideView(characterSelectionView);
  HideView(characterUnlockView);
  HideView(cheatView);
  HideView(setNameView);
}

// Views that are absent are skipped, so a menu built with only some of them still works. Listeners
// go through Resubscribe, and the plain hooks are simply overwritten, which makes a second call
// harmless.
void MetaManager::Subscribe() {
  if (MainMenuView* menu = mainMenuView.get()) {
    Resubscribe(menu->OnPlayClicked, playListener_, [this] { HandlePlay(); });
    Resubscribe(menu->OnCustomClicked, customListener_, [this] { HandleCustom(); });
    Resubscribe(menu->OnTrophyRodClicked, trophyRoadListener_, [this] { HandleTrophyRoad(); });
    Resubscribe(menu->OnCharacterSelectionClicked, heroesListener_, [this] { HandleCharacterSelection(); });
    Resubscribe(menu->OnCheatClicked, cheatListener_, [this] { HandleCheat(); });
  }
  if (SetNameView* naming = setNameView.get()) {
    Resubscribe(naming->OnNameChosen, nameListener_, [this](const std::string& name) { HandleNameChosen(name); });
    naming->validateName = [this](const std::string& name) {
      return std::string(NameRules(Filter()).Validate(name).error);
    };
    naming->generateName = [this] { return NameRules(Filter()).GenerateName("").value_or(""); };
  }
  if (ResultsView* results = resultsView.get()) {
    Resubscribe(results->OnFlightFinished, flightListener_, [this] { RefreshMainMenu(); });
  }
  if (CheatView* cheats = cheatView.get()) {
    Resubscribe(cheats->OnCheated, cheatedListener_, [this] { RefreshMainMenu(); });
    cheats->openSetNameView = [this] { OpenSetNameView(); };
    cheats->reloadMenu = &MetaManager::ReloadMenu;
  }
  if (OpenRewardsView* reveal = openRewardsView.get()) {
    // The reveal's end is where a trophy-road claim is kept.
    Resubscribe(reveal->OnRevealed, revealedListener_, [] { PlayerModel::Save(); });
    Resubscribe(reveal->RequestCharacterUnlockView, unlockListener_,
                [this](HeroType hero) { OpenCharacterUnlock(hero); });
  }
  if (SearchingPlayersView* searching = searchingPlayersView.get()) {
    Resubscribe(searching->OnCancelClicked, cancelListener_, [this] {
      if (MatchmakingScreen* screen = matchmaking.get()) screen->Cancel();
    });
  }
  if (MatchmakingScreen* screen = matchmaking.get()) {
    // The matchmaking screen gets the same view that HandlePlay and HandOver activate, so both
    // sides work on one object.
    screen->view = searchingPlayersView;
    screen->onTimedOut = [this] { ShowErrorPopup(ConnectionErrorTitle, ConnectionErrorMessage, true); };
    screen->onCancelled = [this] { RefreshMainMenu(); };
  }
  Resubscribe(errorListener.RequestErrorPopupOnDisonnect, disconnectListener_, [this] { HandleDisconnectRequest(); });
}

void MetaManager::RefreshMainMenu() {
  MainMenuView* menu = mainMenuView.get();
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  if (menu == nullptr) return;
  if (!data) {
    Log::Warning(kLog, "no game data: the main menu is not redrawn");
    return;
  }
  menu->Refresh(MainMenuState::From(PlayerModel::Instance(), *data, DevelopmentBuild()));
}

void MetaManager::UpdateLoadingView() {
  const ConnectionInfo info = InfoOf(Service());
  const ConnectionStatus status = LoadingView::StatusFor(info);
  if (LoadingView* loading = loadingView.get()) loading->SetConnectionStatusText(status.text, status.color);
  // Called each frame while the connection screen shows. Setting `connected` before the task
  // starts is what keeps the next frame from starting a second hand-over during the waits.
  if (status.ready && !connected && !Showing(mainMenuView)) {
    connected = true;
    StartTask(HandOver());
  }
}

Task<void> MetaManager::HandOver() {
  // Names are validated and generated through the filter, so the naming view must not open before
  // it is ready. If the checks at 0 s and 1 s fail and the one at 2 s succeeds, the fixed delay
  // ends about 4 s after the start.
  while (!FilterReady()) {
    Log::Warning(kLog, "waiting for the profanity filter");
    co_await Awaiters::Seconds(FilterRetrySeconds);
  }
  co_await Awaiters::Seconds(HandOverDelaySeconds);
  // The connection may have gone during the waits; the screen then waits for the next one.
  if (!LoadingView::StatusFor(InfoOf(Service())).ready) {
    Log::Info(kLog, "the connection went during the hand-over: waiting for it again");
    // Update clears this flag only when the connection screen is hidden, so it has to be cleared
    // here, or no further hand-over would start.
    connected = false;
    co_return;
  }
  PlayerModel& profile = PlayerModel::Instance();
  if (profile.TutorialDone) {
    if (MainMenuView* menu = mainMenuView.get()) menu->gameObject().SetActive(true);
    HideView(loadingView);
    Log::Info(kLog, "main menu shown");
    // An unset and an empty name are treated alike. The nickname is then sent by HandleNameChosen
    // once a name has been picked.
    if (!profile.PlayerName || profile.PlayerName->empty()) {
      if (SetNameView* naming = setNameView.get()) naming->Show(profile.PlayerName);
    } else if (net::RoomService* room = Service()) {
      room->SetNickname(*profile.PlayerName);
    }
  } else {
    CloseAllViews();
    // The search view has to be active before the search starts: while it shows, Update does not
    // take a connection that is not ready for a loss.
    if (SearchingPlayersView* searching = searchingPlayersView.get()) searching->gameObject().SetActive(true);
    Log::Info(kLog, "tutorial search started");
    if (MatchmakingScreen* screen = matchmaking.get()) screen->StartTutorial();
  }
}

void MetaManager::OpenSetNameView() {
  SetNameView* naming = setNameView.get();
  if (naming == nullptr) return;
  naming->Show(PlayerModel::Instance().PlayerName);
  UiFader::FadeIn(naming->gameObject(), ViewFadeTime);
}

void MetaManager::OpenRewards(RewardType type, int amount, const std::string& unlockedHeroName) {
  OpenRewardsView* reveal = openRewardsView.get();
  if (reveal == nullptr) return;
  reveal->Setup(type, amount, unlockedHeroName);
  reveal->gameObject().SetActive(true);
  // The fade ends later, when the view may be gone; the reference is checked then, where a raw
  // pointer would dangle.
  Ref<OpenRewardsView> shown(reveal);
  UiFader::FadeIn(reveal->gameObject(), ViewFadeTime)->OnComplete([shown] {
    if (OpenRewardsView* view = shown.get()) view->PlayAnimation();
  });
}

void MetaManager::OpenCharacterUnlock(HeroType hero) {
  GameObject* unlock = characterUnlockView.get();
  if (unlock == nullptr) return;
  unlock->SetActive(true);
  // The hook runs with the object already active, before the fade begins, so the hero is in place
  // from the first visible frame.
  if (setupCharacterUnlock) setupCharacterUnlock(hero);
  Ref<MetaManager> self(this);
  UiFader::FadeInSimple(*unlock, OverlayFadeTime)->OnComplete([self] {
    MetaManager* manager = self.get();
    if (manager && manager->playCharacterUnlock) manager->playCharacterUnlock();
  });
}

void MetaManager::ShowErrorPopup(const std::string& title, const std::string& message, bool reload) {
  ErrorPopup* popup = errorPopup.get();
  // A message that arrives while the popup is closing is dropped. One that arrives while it is
  // open replaces the text.
  if (popup == nullptr || popup->IsClosing()) return;
  popup->Setup(title, message);
  popup->Show();
  if (reload) {
    // Update may ask for this popup on many frames in a row; replacing the listener keeps it to
    // one reload per closing.
    Resubscribe(popup->OnClosing, reloadListener_, &MetaManager::ReloadMenu);
  } else if (reloadListener_ >= 0) {
    // The popup now says something that closes without a reload.
    popup->OnClosing.RemoveListener(reloadListener_);
    reloadListener_ = -1;
  }
}

void MetaManager::ReloadMenu() { DataCarrier::LoadScene(SceneName); }

void MetaManager::HandlePlay() {
  // Carried again because the hero or hat may have been changed in the menu since Awake.
  CarryChoice();
  if (SearchingPlayersView* searching = searchingPlayersView.get()) searching->gameObject().SetActive(true);
  if (MatchmakingScreen* screen = matchmaking.get()) screen->StartSearch();
}

void MetaManager::HandleCustom() {
  CarryChoice();
  // When the hook is set it takes over completely and the two panels below are left untouched.
  if (openCustomGames) {
    openCustomGames();
    return;
  }
  if (GameObject* lobby = lobbyBrowserPanel.get()) lobby->SetActive(true);
  // The lobby opens without its create window; the two showing together would make Update ignore a
  // lost connection.
  HideView(createWindowPanel);
}

void MetaManager::HandleTrophyRoad() {
  GameObject* road = trophyRoadView.get();
  if (road == nullptr) return;
  road->SetActive(true);
  if (refreshTrophyRoad) refreshTrophyRoad();
  UiFader::FadeIn(*road, ViewFadeTime);
}

void MetaManager::HandleCharacterSelection() {
  GameObject* heroes = characterSelectionView.get();
  if (heroes == nullptr) return;
  heroes->SetActive(true);
  if (refreshCharacterSelection) refreshCharacterSelection();
  UiFader::FadeIn(*heroes, ViewFadeTime);
}

void MetaManager::HandleCheat() {
  if (CheatView* cheats = cheatView.get()) cheats->gameObject().SetActive(true);
}

void MetaManager::HandleNameChosen(const std::string& name) {
  PlayerModel::Instance().PlayerName = name;
  // Without a service the name is still stored and saved, and the next hand-over sends it as the
  // nickname.
  if (net::RoomService* room = Service()) room->SetNickname(name);
  PlayerModel::Save();
}

void MetaManager::HandleDisconnectRequest() {
  // The connection screen already reports the state and raises its own popup on timeout.
  if (Showing(loadingView)) return;
  ShowErrorPopup(ConnectionErrorTitle, ConnectionErrorMessage, true);
}

void MetaManager::PickUpMatchResult() {
  // The result waits here, flag still set, until the hand-over has brought up the main menu. A
  // position of 0 or less means no decided rank, and nothing is shown.
  if (!Showing(mainMenuView) || !DataCarrier::comingFromMatch || DataCarrier::matchPosition <= 0) return;
  ResultsView* results = resultsView.get();
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  // Cleared before the view and data are checked, so a result is tried once and not again on each
  // frame.
  DataCarrier::comingFromMatch = false;
  if (results == nullptr || !data) return;
  Log::Info(kLog, "the last match's results: rank {}, trophies {:+}", DataCarrier::matchPosition,
            DataCarrier::trophyAmount);
  results->gameObject().SetActive(true);
  results->StartShow(
      ResultsState::From(PlayerModel::Instance(), *data, DataCarrier::matchPosition, DataCarrier::trophyAmount));
}

void MetaManager::Update() {
  if (firstFrame_) {
    // The menu music is requested once. If no audio manager exists on this frame, Update does not
    // ask again.
    firstFrame_ = false;
    if (MetaAudioManager* audio = MetaAudioManager::instance()) audio->PlayMetaMusic();
  }
  if (Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) OnBackButtonPresesd.Invoke();

  if (DataCarrier::disconnected) {
    // Clearing the flag makes the popup appear once per lost match. It closes without a reload,
    // since the menu has only just been loaded.
    DataCarrier::disconnected = false;
    DataCarrier::message.clear();
    ShowErrorPopup(DisconnectedTitle, DisconnectedMessage, false);
  }

  net::RoomService* room = Service();
  // Being connected to the name server alone does not count as up.
  const bool up = room != nullptr && room->IsConnectedAndReady() && !room->IsConnectedToNameServerOnly();
  const bool lobbyCreating = Showing(lobbyBrowserPanel) && Showing(createWindowPanel);
  // Activating the connection screen below makes this condition false on the next frame, so the
  // fallback runs once per loss. It stands before the loading step so that the status text is
  // already updated in the same frame.
  if (!up && !Showing(loadingView) && !Showing(searchingPlayersView) && !lobbyCreating) {
    Log::Info(kLog, "the connection is down: back to the connection screen");
    CloseAllViews();
    connected = false;
    if (LoadingView* loading = loadingView.get()) loading->gameObject().SetActive(true);
  }

  if (LoadingView* loading = loadingView.get(); loading && Showing(&loading->gameObject())) {
    UpdateLoadingView();
    if (loading->TimedOut()) ShowErrorPopup(ConnectionErrorTitle, ConnectionErrorMessage, true);
  }

  PickUpMatchResult();
  if (autoplay) Autoplay();
}

// Takes at most one step per frame, in order of what blocks the menu: popup, naming, results, then
// the resting menu. Each branch returns, so the next step sees the views as this one left them.
void MetaManager::Autoplay() {
  if (ErrorPopup* popup = errorPopup.get(); popup && Showing(&popup->gameObject())) {
    popup->Close();
    return;
  }
  if (SetNameView* naming = setNameView.get(); naming && Showing(&naming->gameObject())) {
    // The generated name is checked against the filter, so the walk waits for it.
    if (!FilterReady()) return;
    naming->GenerateName();
    naming->SetNameButtonClicked();
    return;
  }
  if (ResultsView* results = resultsView.get(); results && Showing(&results->gameObject())) {
    // The button becoming visible is the sign that the results can be closed; until then the walk
    // keeps waiting.
    if (Button* proceed = results->proceedButton.get(); proceed && proceed->gameObject().activeInHierarchy()) {
      results->Close();
    }
    autoplayRest_ = 0;
    return;
  }
  if (!Showing(mainMenuView) || Showing(searchingPlayersView) || Showing(cheatView)) {
    // The rest counts only time with the menu free, so it starts from zero after anything has
    // covered it.
    autoplayRest_ = 0;
    return;
  }
  autoplayRest_ += Time::deltaTime();
  // With frames of 0.25 s the sum reaches 1.0 on the fourth, which is no longer below the limit,
  // so the walk acts and counts from zero again.
  if (autoplayRest_ < AutoplayRestSeconds) return;
  autoplayRest_ = 0;
  if (AutoplayTrophyRoad()) return;
  if (MainMenuView* menu = mainMenuView.get()) {
    Log::Info(kLog, "autoplay: play");
    menu->PlayClicked();
  }
}

// Checks the screens from the topmost down: hero unlock, reward reveal, road, then the menu's
// hint. True also covers merely waiting, and it keeps Autoplay from pressing play underneath an
// open screen.
bool MetaManager::AutoplayTrophyRoad() {
  if (GameObject* unlock = characterUnlockView.get(); unlock && Showing(unlock)) {
    if (auto* view = unlock->GetComponent<CharacterUnlockView>()) view->Close();
    return true;
  }
  if (OpenRewardsView* reveal = openRewardsView.get(); reveal && Showing(&reveal->gameObject())) {
    // Wait for the reveal to end (that is where the claim is saved), then press OK.
    if (reveal->IsRevealed()) reveal->Close();
    return true;
  }
  GameObject* roadObject = trophyRoadView.get();
  TrophyRoadView* road = roadObject ? roadObject->GetComponent<TrophyRoadView>() : nullptr;
  if (road == nullptr) return false;
  if (road->IsShowing()) {
    // One milestone is claimed per step. With two waiting, the road is claimed from twice, with
    // the reveals closed in between, and is closed on a later step when nothing is left.
    if (road->ClaimFirstClaimable()) {
      Log::Info(kLog, "autoplay: claimed a trophy-road milestone");
    } else {
      road->Close();
    }
    return true;
  }
  auto data = ProtoData::Instance();
  // The road is opened only for something claimable; otherwise it would be opened and closed for
  // ever and play would not be reached.
  if (!data || !TrophyRoad(PlayerModel::Instance(), *data).MenuHint().claimable) return false;
  Log::Info(kLog, "autoplay: trophy road");
  if (MainMenuView* menu = mainMenuView.get()) menu->TrophyRoadClicked();
  return true;
}

}  // namespace bb
