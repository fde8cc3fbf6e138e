/*
 * Carries a request to play through to the start of its match. StartSearch and StartTutorial set
 * mode_ and send a room request through the connector, whose events come back to the handlers;
 * these read mode_ to choose between counting players, starting the match, trying again and
 * backing out. The waits in between are coroutines, with the current one held in sequence_. The
 * connector and the service are looked up afresh at each step, since either may be null.
 */
#include "meta/MatchmakingScreen.h"

#include <exception>

#include "data/ProtoData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/tasks/Awaiters.h"
#include "matchmaking/Connector.h"
#include "matchmaking/MapScriptable.h"
#include "matchmaking/MatchmakingRule.h"
#include "meta/PlayerModel.h"

namespace bb {

namespace {
constexpr const char* kLog = "Matchmaking";
}

float MatchmakingScreen::MatchMakingTime() {
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  return data ? data->GetConfig<float>(MatchMakingTimeKey, DefaultMatchMakingTime) : DefaultMatchMakingTime;
}

Connector* MatchmakingScreen::Live() const { return connector != nullptr ? connector : Connector::instance(); }

net::RoomService* MatchmakingScreen::Service() const {
  Connector* live = Live();
  return live != nullptr ? live->service() : nullptr;
}

bool MatchmakingScreen::Ready() const {
  net::RoomService* service = Service();
  return service != nullptr && service->IsConnectedAndReady();
}

// The states are tested besides InRoom() so that a join or a leave still under way counts too.
bool MatchmakingScreen::OnGameServer() const {
  net::RoomService* service = Service();
  if (service == nullptr) return false;
  const net::ClientState state = service->State();
  return service->InRoom() || state == net::ClientState::Joining || state == net::ClientState::Joined ||
         state == net::ClientState::Leaving;
}

// The tutorial passes false and subscribes to the join alone. Handlers left from an earlier search
// do no harm there, because the failure handlers return unless mode_ is Search or Cancelling.
void MatchmakingScreen::Listen(bool all) {
  Connector* live = Live();
  if (live == nullptr) return;
  live->onJoinRoom.Listen(*this, [this] { OnJoinRoom(); });
  if (!all) return;
  live->onDisconnect.Listen(*this, [this] { OnRequestFailed(); });
  live->onCreateRoomFailed.Listen(*this, [this] { OnRequestFailed(); });
  live->CustomOnJoinRadomFailedAction.Listen(*this, [this](std::int16_t code, const std::string& message) {
    engine::Log::Info(kLog, "no open room ({}: {}), making one", code, message);
    OnJoinRandomFailed();
  });
}

bool MatchmakingScreen::MatchSceneExists() const {
  Connector* live = Live();
  // A missing connector passes as true: there is no scene name to check, and both callers test for
  // the null themselves afterwards.
  if (live == nullptr || engine::SceneManager::Has(live->gameSceneName)) return true;
  // A room whose match cannot load here would hold its players (and the bots' seats) for nothing.
  engine::Log::Warning(kLog, "this build has no match scene \"{}\": no room is made", live->gameSceneName);
  return false;
}

std::string MatchmakingScreen::MapFor(std::int32_t trophies) const {
  if (!mapOverride.empty()) return mapOverride;
  Connector* live = Live();
  return live != nullptr ? live->MapForTrophies(trophies) : std::string();
}

void MatchmakingScreen::StartSearch() {
  sequence_.Stop();
  // Set before the request goes out, because the handlers go by it: under Idle, a join would be
  // left again at once.
  mode_ = Mode::Search;
  // A new search starts as nobody's creator: a room joined this time belongs to whoever made it.
  isGameCreator_ = false;
  if (SearchingPlayersView* screen = view.get()) {
    screen->ShowSearch();
    if (auto* cancel = screen->cancelButton.get()) cancel->gameObject().SetActive(true);
  }
  Listen(true);
  if (!MatchSceneExists()) return;
  Connector* live = Live();
  if (live == nullptr) {
    engine::Log::Error(kLog, "no connector: no search");
    ReconnectAndHide();
    return;
  }
  const std::int32_t trophies = PlayerModel::Instance().Trophies;
  bool sent = false;
  if (MatchmakingRule::For(trophies) == MatchSearch::SearchForPlayers) {
    sent = live->FindMatch();
  } else {
    // Here the client makes its own room instead of looking for one, so the screen shows all 8
    // seats found straight away, and the creator flag is set before the join can be reported.
    if (SearchingPlayersView* screen = view.get()) screen->SetPlayersFound(Seats);
    isGameCreator_ = true;
    sent = live->CreateCustomGame(MapFor(trophies), Seats, true, false, false);
  }
  if (!sent) {
    engine::Log::Warning(kLog, "the search could not be sent");
    // A request refused on the spot recovers like one that fails later: leave and search again
    // while the service is ready, otherwise reconnect and hide.
    OnRequestFailed();
  }
}

void MatchmakingScreen::StartTutorial() {
  sequence_.Stop();
  mode_ = Mode::Tutorial;
  if (SearchingPlayersView* screen = view.get()) {
    screen->ShowTutorial();
    if (auto* cancel = screen->cancelButton.get()) cancel->gameObject().SetActive(false);
  }
  Listen(false);
  if (!MatchSceneExists()) return;
  Connector* live = Live();
  std::string map = TutorialMap;
  try {
    // The name from the map table is preferred; the constant stays in use when the lookup finds
    // nothing or throws.
    if (const MapData* found = MapScriptable::Instance().Find(TutorialMap)) map = found->name;
  } catch (const std::exception& e) {
    engine::Log::Error(kLog, "no map table: {}", e.what());
  }
  // A request that cannot be sent leaves the screen to its time-out popup, as any stalled start does.
  if (live == nullptr || !live->CreateCustomGame(map, TutorialSeats, true, false, false)) {
    engine::Log::Warning(kLog, "the tutorial room could not be requested");
  }
}

void MatchmakingScreen::Cancel() {
  if (mode_ != Mode::Search) return;
  Connector* live = Live();
  // Once the match scene is loading it is too late to cancel, so the mode and the running sequence
  // stay untouched.
  if (live != nullptr && live->isLoadingGameScene()) return;
  sequence_.Stop();
  // Changed before CancelMatchmaking, so that a failure or a late join arriving from here on is
  // not taken for part of a live search, which would start another one.
  mode_ = Mode::Cancelling;
  if (SearchingPlayersView* screen = view.get()) {
    if (auto* text = screen->subtitleText.get()) text->SetText(CancellingText);
  }
  if (live != nullptr) live->CancelMatchmaking();
  sequence_ = StartTask(LeaveAndContinue(Then::Hide, LeavePollSeconds));
}

void MatchmakingScreen::OnJoinRoom() {
  Connector* live = Live();
  net::RoomService* service = Service();
  if (live == nullptr || service == nullptr) return;
  if (mode_ == Mode::Cancelling || mode_ == Mode::Idle) {
    // The join of a search given up meanwhile: out again at once.
    live->CancelMatchmaking();
    return;
  }
  const PlayerModel& profile = PlayerModel::Instance();
  // Only a search can wait for players. The tutorial, and a profile that the rule does not make
  // wait, go straight to the start below.
  if (mode_ == Mode::Search &&
      MatchmakingRule::WaitsForPlayers(profile.Trophies, profile.TutorialDone, MatchmakingRule::TrophyThreshold())) {
    sequence_.Stop();
    sequence_ = StartTask(WaitForPlayers());
    return;
  }
  live->StartCustomGame();
}

void MatchmakingScreen::OnRequestFailed() {
  if (mode_ == Mode::Cancelling) {
    // While the service is ready, the LeaveAndContinue begun by Cancel is still polling and will
    // hide the screen itself. Without a ready service that poll is stopped and the screen hidden
    // here.
    if (!Ready()) {
      sequence_.Stop();
      Hide();
    }
    return;
  }
  if (mode_ != Mode::Search) return;
  sequence_.Stop();
  if (Ready()) {
    sequence_ = StartTask(LeaveAndContinue(Then::Search, LeavePollSeconds));
  } else {
    ReconnectAndHide();
  }
}

void MatchmakingScreen::OnJoinRandomFailed() {
  if (mode_ != Mode::Search) return;
  Connector* live = Live();
  if (live != nullptr && Ready()) {
    // The random join found no room, so this client makes one and must later start the match
    // itself; WaitForPlayers reads the flag for that.
    isGameCreator_ = true;
    if (live->CreateCustomGame(MapFor(PlayerModel::Instance().Trophies), Seats, true, false, true)) return;
  }
  ReconnectAndHide();
}

void MatchmakingScreen::ReconnectAndHide() {
  sequence_.Stop();
  if (Connector* live = Live()) live->CancelMatchmaking();
  if (net::RoomService* service = Service()) service->Reconnect();
  Hide();
}

void MatchmakingScreen::Hide() {
  // Idle also settles late events: failures are ignored, and a join still on its way is left again
  // by OnJoinRoom.
  mode_ = Mode::Idle;
  if (SearchingPlayersView* screen = view.get()) screen->gameObject().SetActive(false);
}

// The number shown follows the clock, not the real player count. With a MatchMakingTime of 8
// seconds a tick is 1 second, and the counter goes from 1 to 8 in seven ticks; the creator then
// starts the match after another 0.1 seconds, at about 7.1 seconds.
engine::Task<void> MatchmakingScreen::WaitForPlayers() {
  int counter = 1;
  const float tick = MatchMakingTime() * 0.125f;
  while (counter < Seats) {
    co_await engine::Awaiters::Seconds(tick);
    ++counter;
    net::RoomService* service = Service();
    if (service == nullptr || !service->InRoom() || (!isGameCreator_ && service->PlayerCount() < 2)) {
      // Out of the room, or its creator has gone: start over.
      if (Ready()) {
        // The new task takes over sequence_, so this count has to end right after it.
        sequence_ = StartTask(LeaveAndContinue(Then::Search, RecoveryPollSeconds));
      } else {
        ReconnectAndHide();
      }
      co_return;
    }
    if (isGameCreator_ && service->PlayerCount() >= Seats) {
      if (SearchingPlayersView* screen = view.get()) screen->SetPlayersFound(Seats);
      co_await engine::Awaiters::Seconds(tick);
      if (Connector* live = Live()) live->StartCustomGame();
    }
    if (SearchingPlayersView* screen = view.get()) screen->SetPlayersFound(counter);
  }
  co_await engine::Awaiters::Seconds(StartDelaySeconds);
  if (isGameCreator_) {
    if (Connector* live = Live()) live->StartCustomGame();
    co_return;
  }
  // Only a player in someone else's room gets here. A started match normally ends this wait by
  // loading its scene, so running past it means that the creator never started.
  co_await engine::Awaiters::Seconds(CreatorGraceSeconds);
  engine::Log::Info(kLog, "the room's creator did not start the match: searching again");
  if (Ready()) {
    sequence_ = StartTask(LeaveAndContinue(Then::Search, RecoveryPollSeconds));
  } else {
    ReconnectAndHide();
  }
}

// Leaves the room if the client is in one, then polls until OnGameServer() is false before going
// on, so a new search is not sent from inside the old room. The poll also waits out a join still
// under way.
engine::Task<void> MatchmakingScreen::LeaveAndContinue(Then then, float pollSeconds) {
  if (SearchingPlayersView* screen = view.get()) screen->ResetProgressTimer();
  if (net::RoomService* service = Service(); service != nullptr && service->InRoom()) service->LeaveRoom();
  while (OnGameServer()) co_await engine::Awaiters::Seconds(pollSeconds);
  if (then == Then::Search) {
    StartSearch();
    co_return;
  }
  Hide();
  if (onCancelled) onCancelled();
}

void MatchmakingScreen::Update() {
  SearchingPlayersView* screen = view.get();
  // Time on a hidden screen raises nothing. On a visible one the callback repeats each frame while
  // TimedOut() holds, so its receiver must cope with repeated calls.
  if (screen == nullptr || !screen->gameObject().activeInHierarchy()) return;
  if (screen->TimedOut() && onTimedOut) onTimedOut();
}

}  // namespace bb
