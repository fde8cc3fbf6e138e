// The game binary on its own: fast and headless, with a stored profile past the tutorial, the start-up ends
// in the menu scene, which connects to the embedded room server and hands over to the main menu. Its last
// frame is compared with a reference picture (BB_UPDATE_SCREENS=1 rewrites it).
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "../screens/ScreenPicture.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/PlayerModel.h"
#include "support/TempDir.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// The game with the test's own data folder (inherited), its log included in the output.
RunResult RunGame(const std::string& arguments) {
  const std::string command = std::string(BURROWBRAWL_BINARY) + " " + arguments + " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(MainMenuProcess, AFreshProfilePastTheTutorialReachesTheMainMenu) {
  bb::PlayerModel& profile = bb::PlayerModel::Instance();
  profile = bb::PlayerModel::Fresh();
  profile.TutorialDone = true;
  profile.PlayerName = "Jolly Mole";
  bb::PlayerModel::Save();
  engine::PlayerPrefs::Close();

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

}  // namespace
