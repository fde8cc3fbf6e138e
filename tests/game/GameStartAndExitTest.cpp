// The game binary at the two ends of a run: what it refuses before opening a window, and what it leaves in
// the data folder after a normal end.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game started with `args`, its data folder `dataDir`, its output in `dataDir`/output.txt.
pid_t StartGame(const fs::path& dataDir, const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::string(*e).rfind("BURROW_DATA_DIR=", 0) != 0) env.emplace_back(*e);
  }
  env.push_back("BURROW_DATA_DIR=" + dataDir.string());
  std::vector<std::string> argvText = {BURROWBRAWL_BINARY};
  argvText.insert(argvText.end(), args.begin(), args.end());
  auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
  };
  auto argv = pointers(argvText);
  auto envp = pointers(env);
  const std::string output = (dataDir / "output.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (posix_spawn(&pid, BURROWBRAWL_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit code, or -1 when the game did not exit normally within `seconds` (then it is killed).
int WaitForExit(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The store's journal files, which only an open connection keeps.
std::vector<std::string> JournalFiles(const fs::path& dataDir) {
  std::vector<std::string> found;
  for (const char* name : {"prefs.db-wal", "prefs.db-shm"}) {
    if (fs::exists(dataDir / name)) found.emplace_back(name);
  }
  return found;
}

TEST(GameStart, AnUnknownEnvironmentIsRefusedNamingTheKnownOnesBeforeAWindowOpens) {
  testing_support::TempDir dataDir;
  const pid_t game = StartGame(dataDir.Path(), {"--fast", "--frames", "5", "--environment", "staging"});
  ASSERT_GT(game, 0);
  EXPECT_EQ(WaitForExit(game, 120), 2);
  const std::string output = ReadText(dataDir.Path() / "output.txt");
  EXPECT_NE(output.find("unknown environment 'staging' (known: develop, release"), std::string::npos) << output;
  EXPECT_EQ(output.find("[Application]"), std::string::npos) << "a window was opened\n" << output;
  EXPECT_FALSE(fs::exists(dataDir.Path() / "prefs.db")) << "the start-up ran";
}

TEST(GameStart, AKnownEnvironmentIsUsed) {
  testing_support::TempDir dataDir;
  const pid_t game = StartGame(dataDir.Path(), {"--fast", "--frames", "5", "--environment", "release"});
  ASSERT_GT(game, 0);
  EXPECT_EQ(WaitForExit(game, 120), 0);
  const std::string output = ReadText(dataDir.Path() / "output.txt");
  EXPECT_NE(output.find("Active configuration name release"), std::string::npos) << output;
}

TEST(GameExit, AfterTheLastFrameOnlyTheStoreFileIsLeft) {
  testing_support::TempDir dataDir;
  const pid_t game = StartGame(dataDir.Path(), {"--fast", "--frames", "30"});
  ASSERT_GT(game, 0);
  ASSERT_EQ(WaitForExit(game, 120), 0) << ReadText(dataDir.Path() / "output.txt");
  EXPECT_TRUE(fs::exists(dataDir.Path() / "prefs.db"));
  EXPECT_EQ(JournalFiles(dataDir.Path()), std::vector<std::string>{});
}

TEST(GameExit, AfterAQuitEventOnlyTheStoreFileIsLeft) {
  testing_support::TempDir dataDir;
  const pid_t game = StartGame(dataDir.Path(), {"--headless"});
  ASSERT_GT(game, 0);
  // The start-up opens the store after the window (and SDL's handling of SIGTERM) is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (ReadText(dataDir.Path() / "output.txt").find("[Store] Opened") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fs::exists(dataDir.Path() / "prefs.db")) << ReadText(dataDir.Path() / "output.txt");
  // SDL turns SIGTERM into the quit event a closed window sends.
  kill(game, SIGTERM);
  ASSERT_EQ(WaitForExit(game, 60), 0) << ReadText(dataDir.Path() / "output.txt");
  EXPECT_EQ(JournalFiles(dataDir.Path()), std::vector<std::string>{});
}

}  // namespace
