#pragma once
// What the matchmaking screen does between play (or the first hand-over of a new player) and the match
// scene: it picks the search by the trophy rule (MatchmakingRule), drives the connector, counts
// "Players found n/8" over "MatchMakingTime" while a searching player waits in a room, tells the room's
// creator when to seat the bots, and recovers from failed room operations by leaving and searching again.
// The screen itself (SearchingPlayersView) only draws; this component lives beside the menu controller and
// dies with the menu scene (the match scene's load ends every sequence here).
//
// Failures while the room service is connected and ready leave the room, wait until the client is back
// outside any room and search again (the count restarts at 1/8); while it is not, the service is asked to
// reconnect and the screen hides, so that the menu's watchdog shows the connection screen. More than
// SearchingPlayersView::TimeOut seconds on the screen without a new start raise onTimedOut every frame.
//
// Cancel leaves the room and keeps the screen up until the client is back outside any room, then hides it
// and raises onCancelled; a join that lands after a cancel is left at once. Each new search starts as no
// room's creator: only creating a room (one's own, or the matchmaking room after a failed random join)
// makes this client the one that seats the bots. No room is made while the build has no match scene
// (the screen then stays until its time-out). Frame thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "meta/views/SearchingPlayersView.h"

namespace net {
class RoomService;
}

namespace bb {

class Connector;

class MatchmakingScreen : public engine::Component {
 public:
  static constexpr int Seats = 8;
  static constexpr int TutorialSeats = 2;
  static constexpr const char* TutorialMap = "Tutorial";
  static constexpr const char* MatchMakingTimeKey = "MatchMakingTime";
  static constexpr float DefaultMatchMakingTime = 8.0f;
  // After its own count a player in another's room waits this long for the creator to start.
  static constexpr float CreatorGraceSeconds = 10.0f;
  static constexpr float StartDelaySeconds = 0.1f;
  static constexpr float LeavePollSeconds = 0.1f;
  static constexpr float RecoveryPollSeconds = 1.0f;
  static constexpr const char* CancellingText = "Cancelling...";

  enum class Mode { Idle, Search, Tutorial, Cancelling };

  engine::Ref<SearchingPlayersView> view;
  // The connector to drive; nullptr: the live one (Connector::instance()).
  Connector* connector = nullptr;
  std::function<void()> onTimedOut;
  std::function<void()> onCancelled;
  // When set, every room this screen makes (not the tutorial's) plays this map instead of one drawn from the
  // map pools: unattended runs on a short map (--autoplay --map NAME).
  static inline std::string mapOverride;

  // A search for a real match; registers the connector handlers (once each).
  void StartSearch();
  // The tutorial match: a two-seat room of its own on the map "Tutorial", one bot seated at once.
  void StartTutorial();
  // Bound to the screen's cancel button; nothing in the tutorial or once the match scene is loading.
  void Cancel();

  Mode CurrentMode() const { return mode_; }
  bool IsGameCreator() const { return isGameCreator_; }
  // The "MatchMakingTime" of the current game data, or DefaultMatchMakingTime.
  static float MatchMakingTime();

  void Update() override;

 private:
  enum class Then { Search, Hide };

  Connector* Live() const;
  net::RoomService* Service() const;
  bool Ready() const;
  // Joining, in a room or leaving one: the client is not back on the lobby side yet.
  bool OnGameServer() const;
  // False (with a warning) when this build cannot load the connector's match scene.
  bool MatchSceneExists() const;
  std::string MapFor(std::int32_t trophies) const;
  void Listen(bool all);
  void OnJoinRoom();
  void OnRequestFailed();
  void OnJoinRandomFailed();
  void ReconnectAndHide();
  void Hide();

  engine::Task<void> WaitForPlayers();
  engine::Task<void> LeaveAndContinue(Then then, float pollSeconds);

  Mode mode_ = Mode::Idle;
  bool isGameCreator_ = false;
  engine::TaskHandle sequence_;
};

}  // namespace bb
