#pragma once
// A quick match: skips the menu and plays one match the way the menu's play button leads to it. The hero,
// when given, is selected in the profile as the hero view selects it; the connector searches or opens a
// room of one's own by the trophy rule (MatchmakingRule) and seats the bots as the matchmaking screen
// does; the match scene plays. When this client's finishing rank is decided it prints one line
//   quick-match: map QuickRoyale rank 3 trophies 10 -> 16
// and, once the match is decided for the room (the master's rankings arrived, or no human is left standing
// to receive any), a second with the match's player ids in order and the rankings as player ids in
// finishing order, or "none":
//   quick-match: players 1 2 3 8 9 10 11 12 rankings 2 8 1 11 ...
// With `quitAtEnd` the application then ends. When the room is lost during the match (the server gone),
// the match goes back to the menu, which shows its popup; then it prints
//   quick-match: lost the room during the match: back in the menu with "You've been disconnected ..."
// and ends with QuickMatchExitCode() non-zero.
// When the server goes before the match has begun, the search starts over once the connector's
// reconnection loop is through again; after LostServerGiveUpSeconds (real time, as the connection's own
// deadlines, also on a fast virtual clock) without a connection it prints
//   quick-match: lost the room before the match: "Check your internet connection."
// and ends with the same exit code.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace bb {

struct QuickMatchOptions {
  std::string hero;  // a HeroType name; empty: the profile's selection
  std::string map;   // a map name of the map table; empty: the map pools'
  bool quitAtEnd = true;
  bool autopilot = false;  // every match's local human is driven by the bot brain (--autoplay)
  bool printResult = true;  // the one line (and the quit with quitAtEnd) when the rank is decided
  int autopilotProfile = 3;
  bool localHumanIsBotSeat = false;  // the match goes on after the local human's death (bot matches)
  bool roomOfOwn = false;  // a room of one's own with bots whatever the trophy count (bot matches)
  // The creator of a matchmaking room seats the bots only once this many humans are in it (or it is full),
  // past the matchmaking wait: several processes meet in one room however slowly they start.
  int waitForPlayers = 0;
};

// What the process should exit with: 0, or LostRoomExitCode after the room was lost during the match.
int QuickMatchExitCode();
constexpr int LostRoomExitCode = 3;
// How long a quick match that lost its server before the match waits for the reconnection (the
// matchmaking screen's time-out before its connection-error popup).
constexpr float LostServerGiveUpSeconds = 25;

// Registers the scene "QuickMatch" and the match scene with the map forced when asked.
void RegisterQuickMatch(const QuickMatchOptions& options);

// Selects the hero of that name in the profile (the only selected one) and in DataCarrier, with its
// level, and saves. False, changing nothing, for an unknown or locked hero.
bool SelectHeroForMatch(const std::string& heroName);

// The one line printed when the rank is decided.
std::string QuickMatchResultLine(const std::string& map, int rank, int trophiesBefore, int trophiesAfter);
// The line printed when the match is decided for the room; empty `rankings` reads "none".
std::string QuickMatchRankingsLine(const std::vector<int>& players, const std::vector<int>& rankings);

class QuickMatchDriver : public engine::Component {
 public:
  QuickMatchOptions options;

  void Start() override;
  void Update() override;

 private:
  bool searchStarted_ = false;
  bool botsSeated_ = false;
  bool reported_ = false;
  bool connectAsked_ = false;
  bool searching_ = false;
  bool connectedOnce_ = false;
  bool matchBegun_ = false;  // the match scene took over (it handles a lost room itself)
  bool gaveUp_ = false;
  float waited_ = 0;
  // When the connection was lost before the match (real time); unset while connected.
  std::optional<std::chrono::steady_clock::time_point> lostAt_;

  // The server went before the match: search again once reconnected, or give up after a while.
  void WhileDisconnected();
  int trophiesBefore_ = 0;
  std::string mapName_;
};

}  // namespace bb
