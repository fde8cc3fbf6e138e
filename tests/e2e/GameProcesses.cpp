/*
 * Prepares and checks the world around whole-game test runs. A test writes a profile into a
 * folder, starts a game process on that folder, waits for it, then parses its output and reads the
 * profile back. Profile access happens inside this process through the engine's own global store,
 * so a scoped guard redirects BURROW_DATA_DIR for the length of one call. Expected trophy numbers
 * come from the shipped game data, loaded once and shared.
 */
#include "GameProcesses.h"

#include <cstdlib>
#include <sstream>

#include "data/ProtoData.h"
#include "data/ProtoDataLoader.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/MatchReward.h"
#include "meta/PlayerModel.h"

namespace e2e {
namespace {

// Points the store at `dataDir` while it lives; the test's own folder again afterwards.
class StoreIn {
 public:
  // The open store and the cached profile are dropped before the variable changes, so neither
  // carries over from the previous folder.
  explicit StoreIn(const std::filesystem::path& dataDir) {
    if (const char* current = std::getenv("BURROW_DATA_DIR")) previous_ = current;
    engine::PlayerPrefs::Close();
    bb::PlayerModel::ClearInstance();
    setenv("BURROW_DATA_DIR", dataDir.c_str(), 1);
  }
  ~StoreIn() {
    engine::PlayerPrefs::Close();
    bb::PlayerModel::ClearInstance();
    setenv("BURROW_DATA_DIR", previous_.c_str(), 1);
  }
  StoreIn(const StoreIn&) = delete;
  StoreIn& operator=(const StoreIn&) = delete;

 private:
  // An owned copy, because a later setenv may invalidate the pointer getenv returned.
  std::string previous_;
};

// The first call loads and the static keeps the result, even a null one, so callers check for null
// and fall back to 0.
std::shared_ptr<bb::ProtoData> ShippedData() {
  static std::shared_ptr<bb::ProtoData> data = [] {
    auto text = engine::Resources::LoadText("ProtoData");
    return text ? bb::ProtoDataLoader::ReadDocument(*text) : nullptr;
  }();
  return data;
}

// Stops at the first thing that is not a number: "1 2 3 " gives {1, 2, 3}, and empty text gives an
// empty list.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> numbers;
  std::istringstream in(text);
  for (int n = 0; in >> n;) numbers.push_back(n);
  return numbers;
}

}  // namespace

void StoreProfile(const std::filesystem::path& dataDir, int trophies) {
  std::filesystem::create_directories(dataDir);
  // Must precede Instance(), since the guard clears the instance that the reference below refers
  // to.
  StoreIn store(dataDir);
  bb::PlayerModel& profile = bb::PlayerModel::Instance();
  profile = bb::PlayerModel::Fresh();
  profile.TutorialDone = true;
  profile.Trophies = trophies;
  bb::PlayerModel::Save();
}

StoredProfile ReadProfile(const std::filesystem::path& dataDir) {
  StoreIn store(dataDir);
  StoredProfile read;
  // Asked before Load, so the answer reflects only what the folder already held.
  read.found = engine::PlayerPrefs::HasKey(bb::PlayerModel::StoreKey);
  const bb::PlayerModel& profile = bb::PlayerModel::Load();
  read.trophies = profile.Trophies;
  read.matchesPlayed = profile.MatchesPlayed;
  read.tutorialDone = profile.TutorialDone;
  return read;
}

int MatchmakingThreshold() {
  auto data = ShippedData();
  return data ? data->GetConfig<std::int32_t>("MatchMakingTrophyTreshold", 0) : 0;
}

int TrophyGain(int trophiesBefore, int rank) {
  auto data = ShippedData();
  return data ? bb::TrophyGainFor(*data, trophiesBefore, rank) : 0;
}

std::vector<std::string> FastGameServerArgs() { return {"--max-messages-per-second", "100000"}; }

std::unique_ptr<testing_support::ChildProcess> StartQuickMatch(const std::string& name,
                                                               const std::filesystem::path& dataDir,
                                                               const std::filesystem::path& logDir,
                                                               const std::string& server, int waitForPlayers,
                                                               int seed) {
  return std::make_unique<testing_support::ChildProcess>(
      name,
      std::vector<std::string>{BURROWBRAWL_BINARY, "--fast", "--headless", "--autoplay", "--quick-match", "--map",
                               "QuickRoyale", "--server", server, "--wait-for-players", std::to_string(waitForPlayers),
                               "--seed", std::to_string(seed)},
      std::vector<std::string>{"BURROW_DATA_DIR=" + dataDir.string(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
      logDir);
}

std::optional<RankLine> FindRankLine(const std::string& output) {
  std::smatch found;
  // The closing \n keeps a half-written line from matching with a truncated number. "rank 2
  // trophies 110 -> 118" yields {2, 110, 118}.
  static const std::regex line(R"(quick-match: map \S+ rank (\d+) trophies (-?\d+) -> (-?\d+)\n)");
  if (!std::regex_search(output, found, line)) return std::nullopt;
  return RankLine{std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3])};
}

std::optional<RankingsLine> FindRankingsLine(const std::string& output) {
  std::smatch found;
  static const std::regex line(R"(quick-match: players ([\d ]+) rankings (none|[\d ]+)\n)");
  if (!std::regex_search(output, found, line)) return std::nullopt;
  RankingsLine parsed;
  parsed.players = Numbers(found[1]);
  // "none" leaves rankings empty, which callers can tell apart from nullopt, where no line was
  // found.
  if (found[2] != "none") parsed.rankings = Numbers(found[2]);
  return parsed;
}

}  // namespace e2e
