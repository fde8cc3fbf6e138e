// The game binary on its own: fast and headless, with a stored profile past the tutorial, the start-up ends
// in the menu scene, which connects to the embedded room server and hands over to the main menu. Its last
// frame is compared with a reference picture (BB_UPDATE_SCREENS=1 rewrites it).
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "../screens/ScreenPicture.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/PlayerModel.h"
#include "support/TempDir.h"
#include "support/ChildProcess.h"

namespace {

using RunResult = testing_support::CommandResult;

// The game with the test's own data folder (inherited), its log included in the output.
RunResult RunGame(const std::string& arguments) {
  const std::string command = std::string(BURROWBRAWL_BINARY) + " " + arguments + " 2>&1";
  return testing_support::RunCommand(command);
}

// Stores a fresh profile past the tutorial for the game to find.
void StoreProfile(std::optional<std::string> name) {
  bb::PlayerModel& profile = bb::PlayerModel::Instance();
  profile = bb::PlayerModel::Fresh();
  profile.TutorialDone = true;
  profile.PlayerName = std::move(name);
  bb::PlayerModel::Save();
  engine::PlayerPrefs::Close();
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(MainMenuProcess, AFreshProfilePastTheTutorialReachesTheMainMenu) {
  StoreProfile("Jolly Mole");

  testing_support::TempDir dir("main-menu");
  const std::string shot = (dir.Path() / "MainMenuScene.png").string();
  const RunResult run = RunGame("--fast --headless --seed 3 --frames 420 --screenshot " + shot);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("loading scene 'MainMenu'"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("[MetaManager] main menu shown"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("tutorial search started"), std::string::npos);
  EXPECT_EQ(run.output.find("ERROR: AddressSanitizer"), std::string::npos) << run.output;

  auto picture = screens::Load(shot);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 1280);
  screens::ExpectMatchesReference(shot, "MainMenuScene.png");
}

// With --autoplay the menu names the player, plays, comes back from the match to its results, closes them
// and plays again, all by itself (on the short test map, so that two rounds fit a test).
TEST(MainMenuProcess, AutoplayGoesFromTheMenuThroughAMatchToTheResultsAndPlaysAgain) {
  StoreProfile(std::nullopt);
  const RunResult run = RunGame("--fast --headless --autoplay --map QuickRoyale --seed 3 --frames 3000");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_GE(Count(run.output, "loading scene 'Match'"), 2u) << run.output;
  EXPECT_GE(Count(run.output, "[MetaManager] the last match's results: rank "), 1u) << run.output;
  EXPECT_GE(Count(run.output, "[MetaManager] autoplay: play"), 2u);
  EXPECT_GE(Count(run.output, "[Autoplay] rank "), 1u) << "the match was left by itself";
  EXPECT_EQ(run.output.find("ERROR: AddressSanitizer"), std::string::npos) << run.output;
  bb::PlayerModel& profile = bb::PlayerModel::Load();
  EXPECT_TRUE(profile.PlayerName.has_value()) << "named by the naming view";
  EXPECT_GE(profile.MatchesPlayed, 1);
}

}  // namespace
