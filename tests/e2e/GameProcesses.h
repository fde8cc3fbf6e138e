#pragma once
// What the whole-game tests share: game processes on data folders of their own, profiles written into
// those folders before a game starts and read back after it ends, and the quick match's result lines.
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace e2e {

// A profile past the tutorial with `trophies`, stored in `dataDir` as the game would find it.
void StoreProfile(const std::filesystem::path& dataDir, int trophies);

struct StoredProfile {
  bool found = false;
  int trophies = 0;
  int matchesPlayed = 0;
  bool tutorialDone = false;
};
// The profile a game left in `dataDir`, read the way the game reads it at start.
StoredProfile ReadProfile(const std::filesystem::path& dataDir);

// The "MatchMakingTrophyTreshold" of the shipped game data.
int MatchmakingThreshold();
// Trophies gained for `rank` by a player who had `trophiesBefore`.
int TrophyGain(int trophiesBefore, int rank);

// The room server's options for games in fast mode: their clocks run ahead of the real one, so they send
// their streams many times a real second, past the per-client message limit a player's game stays under.
std::vector<std::string> FastGameServerArgs();

// A headless fast quick match with the bot brain at the controls, on the standalone server `server`.
std::unique_ptr<testing_support::ChildProcess> StartQuickMatch(const std::string& name,
                                                               const std::filesystem::path& dataDir,
                                                               const std::filesystem::path& logDir,
                                                               const std::string& server, int waitForPlayers, int seed);

// "quick-match: map M rank R trophies A -> B"
struct RankLine {
  int rank = 0;
  int before = 0;
  int after = 0;
};
std::optional<RankLine> FindRankLine(const std::string& output);

// "quick-match: players ... rankings ..." (empty rankings for "none")
struct RankingsLine {
  std::vector<int> players;
  std::vector<int> rankings;
};
std::optional<RankingsLine> FindRankingsLine(const std::string& output);

}  // namespace e2e
