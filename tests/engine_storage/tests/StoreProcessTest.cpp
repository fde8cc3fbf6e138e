// The store as other processes leave it: after a normal exit, and after SIGKILL in the middle of writing.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TempDir.h"

// POSIX has the program declare environ itself; StartWriter copies it for the child.
extern char** environ;

namespace {

// A running bb_store_writer with its stdout on a pipe, writing into `dataDir`.
struct Writer {
  pid_t pid = -1;
  // Read end of the pipe. Finish closes it and reaps pid, so each Writer goes through Finish
  // exactly once.
  int output = -1;
};

// Returns as soon as the child is spawned, without waiting for output. Throws std::runtime_error
// if the pipe or the spawn fails.
Writer StartWriter(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in order: the write end becomes stdout, and only then are
  // both original descriptors closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    // The inherited entry is left out, because with two entries of one name the child might pick
    // the wrong one.
    if (std::string(*e).rfind("BURROW_DATA_DIR=", 0) != 0) env.emplace_back(*e);
  }
  env.push_back("BURROW_DATA_DIR=" + dataDir.string());
  std::vector<std::string> argvText = {BB_STORE_WRITER};
  argvText.insert(argvText.end(), args.begin(), args.end());
  // posix_spawn takes arrays of char* ending in null. The pointers lead into the given strings, so
  // argvText and env must stay alive and unchanged until the spawn.
  auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
  };
  auto argv = pointers(argvText);
  auto envp = pointers(env);

  Writer writer;
  int rc = posix_spawn(&writer.pid, BB_STORE_WRITER, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go, or reading would never see the end of the output
  // after the child is gone.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start the writer");
  }
  writer.output = fds[0];
  return writer;
}

// What the writer prints, up to and including the first line break (blocks until then or its end).
std::string ReadFirstLine(Writer& writer) {
  std::string text;
  char c;
  // Reading byte by byte stops right at the line break and leaves the rest in the pipe for Finish.
  while (read(writer.output, &c, 1) == 1) {
    text.push_back(c);
    if (c == '\n') break;
  }
  return text;
}

// Everything the writer printed until its end, then its wait status.
std::string Finish(Writer& writer, int* status) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(writer.output, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(writer.output);
  // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit, and
  // waiting first would hang both.
  waitpid(writer.pid, status, 0);
  return text;
}

// Drops the output. A child ended by a signal gives -1, which no real exit status (0 to 255) can
// equal.
int ExitCode(Writer writer) {
  int status = 0;
  Finish(writer, &status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StoreAcrossProcesses, ValuesWrittenByAnotherProcessAreReadAfterItExits) {
  testing_support::TempDir dataDir;
  ASSERT_EQ(ExitCode(StartWriter(dataDir.Path(), {"set", "name", "Badger"})), 0);
  // Not saved explicitly: a normal exit saves.
  ASSERT_EQ(ExitCode(StartWriter(dataDir.Path(), {"set-nosave", "userId", "3f2b"})), 0);

  engine::KeyValueStore store(dataDir.Path() / "prefs.db");
  EXPECT_EQ(store.Get("name"), engine::StoreValue(std::string("Badger")));
  EXPECT_EQ(store.Get("userId"), engine::StoreValue(std::string("3f2b")));
}

// Each round starts the writer one generation after the one found in the file, kills it, and
// requires the file to hold a single generation that fits what was printed.
TEST(StoreAcrossProcesses, WriterKilledAtRandomMomentsLeavesAWholeSave) {
  constexpr int Keys = 8;
  constexpr int Rounds = 30;
  testing_support::TempDir dataDir;
  // The fixed seed repeats the delays, though the point the writer has reached still varies with
  // scheduling.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> delayMicros(0, 20000);
  long previous = 0;

  for (int round = 0; round < Rounds; ++round) {
    const long first = previous + 1;
    Writer writer = StartWriter(dataDir.Path(), {"loop", std::to_string(Keys), std::to_string(first)});
    // The kill lands while the loop runs, not while the program starts.
    std::string printed = ReadFirstLine(writer);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(writer.pid, SIGKILL);
    int status = 0;
    printed += Finish(writer, &status);
    // The loop mode has no normal end, so an exit without a signal means the writer failed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
    // The last generation whose Save had returned before the kill; before the first, the last round's.
    long confirmed = previous;
    std::size_t end = printed.rfind('\n');
    if (end != std::string::npos) {
      // Finds the last complete line. For "5\n6\n" the last break is at 3 and the one before at 1,
      // so parsing starts at 2 and gives 6. With just "5\n" there is no earlier break and parsing
      // starts at 0.
      std::size_t start = printed.rfind('\n', end - 1);
      confirmed = std::stol(printed.substr(start == std::string::npos ? 0 : start + 1, end));
    }

    engine::KeyValueStore store(dataDir.Path() / "prefs.db");
    ASSERT_TRUE(store.MovedAside().empty()) << "round " << round;
    auto entries = store.ReadAll();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(Keys)) << "round " << round;
    const std::string& value = std::get<std::string>(entries.front().second);
    for (const auto& [key, stored] : entries) {
      EXPECT_EQ(std::get<std::string>(stored), value) << "round " << round << ": half a save under " << key;
    }
    // Skips the leading "g": "g17" gives 17.
    const long generation = std::stol(value.substr(1));
    EXPECT_GE(generation, confirmed) << "round " << round << ": a returned Save was lost";
    // The kill can land after a save reached the file but before its number was printed, so the
    // file may be one ahead. With 12 printed last, both 12 and 13 pass.
    EXPECT_LE(generation, std::max(confirmed, first - 1) + 1) << "round " << round << ": a value never written";
    previous = generation;
  }
}

TEST(StoreAcrossProcesses, ASavePastTheFileSizeLimitFailsKeepsTheValuesAndSucceedsOnceThereIsRoom) {
  testing_support::TempDir dataDir;
  // The value is four times the limit, so it cannot fit until the limit is raised. The writer
  // lowers its own limit, and this process keeps its own.
  constexpr std::size_t Limit = 64 * 1024;
  constexpr std::size_t Big = 256 * 1024;
  Writer writer = StartWriter(dataDir.Path(), {"past-limit", std::to_string(Limit), std::to_string(Big)});
  int status = 0;
  const std::string printed = Finish(writer, &status);
  // Writing past the limit raises SIGXFSZ, which by default ends a process, so the test first
  // makes sure that the writer exited by itself.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                 << printed;
  ASSERT_EQ(WEXITSTATUS(status), 0) << printed;
  // Each failed save says so once; the one after the limit was raised adds nothing.
  EXPECT_NE(printed.find("limited: memory ok, store errors 2\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("raised: store errors 2\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Saving failed; the changes are kept for the next save"), std::string::npos) << printed;

  engine::KeyValueStore store(dataDir.Path() / "prefs.db");
  EXPECT_TRUE(store.MovedAside().empty());
  // "after" was set while saving was failing, so it can only have come from the last save.
  EXPECT_EQ(store.Get("small"), engine::StoreValue(std::string("after")));
  EXPECT_EQ(store.Get("big"), engine::StoreValue(std::string(Big, 'x')));
}

}  // namespace
