#pragma once
// A quick match: skips the menu and plays one match the way the menu's play button leads to it. The hero,
// when given, is selected in the profile as the hero view selects it; the connector searches or opens a
// room of one's own by the trophy rule (MatchmakingRule) and seats the bots as the matchmaking screen
// does; the match scene plays. When this client's finishing rank is decided it prints one line
//   quick-match: map QuickRoyale rank 3 trophies 10 -> 16
// and, with `quitAtEnd`, ends the application.
#include <optional>
#include <string>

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
};

// Registers the scene "QuickMatch" and the match scene with the map forced when asked.
void RegisterQuickMatch(const QuickMatchOptions& options);

// Selects the hero of that name in the profile (the only selected one) and in DataCarrier, with its
// level, and saves. False, changing nothing, for an unknown or locked hero.
bool SelectHeroForMatch(const std::string& heroName);

// The one line printed when the rank is decided.
std::string QuickMatchResultLine(const std::string& map, int rank, int trophiesBefore, int trophiesAfter);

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
  float waited_ = 0;
  int trophiesBefore_ = 0;
  std::string mapName_;
};

}  // namespace bb
