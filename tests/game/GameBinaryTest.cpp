// Runs the game binary the way a reviewer or a script does, and checks what it leaves behind.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/ChildProcess.h"

namespace {

using RunResult = testing_support::CommandResult;

// `environment`: variable settings put before the command ("NAME='value'").
RunResult RunGame(const std::string& arguments, const std::string& environment = "") {
  std::string command = environment + " " + std::string(BURROWBRAWL_BINARY) + " " + arguments + " 2>&1";
  return testing_support::RunCommand(command);
}

// Width and height from a PNG's header, or {0, 0} when the file is not a PNG.
std::pair<unsigned, unsigned> PngSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> head(24);
  if (!file.read(reinterpret_cast<char*>(head.data()), 24)) return {0, 0};
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(signature, signature + 8, head.begin())) return {0, 0};
  auto be32 = [&head](int at) {
    return (unsigned(head[at]) << 24) | (unsigned(head[at + 1]) << 16) | (unsigned(head[at + 2]) << 8) | head[at + 3];
  };
  return {be32(16), be32(20)};
}

// The "digest ..." lines of a run's output, without that word.
std::vector<std::string> DigestOf(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("digest ", 0) == 0) lines.push_back(line.substr(7));
  return lines;
}

}  // namespace

// A fast run is a function of its seed and its script alone: the scripted sandbox (the hero walks, flies,
// digs and shoots) ends with the same terrain and the same hero position in two separate processes, with a
// simulated link to the embedded server on; a run stopped before the script ends is somewhere else.
TEST(GameBinaryTest, FastRunsOfTheScriptedSandboxRepeatExactly) {
  const std::string common =
      "--fast --headless --size 320x180 --scene SandboxDemo --seed 7 --net-sim 40:15:10 --digest --frames ";
  const RunResult first = RunGame(common + "400");
  const RunResult second = RunGame(common + "400");
  const RunResult shorter = RunGame(common + "300");
  for (const RunResult* run : {&first, &second, &shorter}) ASSERT_EQ(run->exitCode, 0) << run->output;
  const auto digest = DigestOf(first.output);
  ASSERT_EQ(digest.size(), 3u) << first.output;
  EXPECT_EQ(digest[0].rfind("terrain Terrain ", 0), 0u) << digest[0];
  EXPECT_EQ(digest[1].rfind("player RiflerCharacter ", 0), 0u) << digest[1];
  EXPECT_EQ(digest[2].rfind("all ", 0), 0u) << digest[2];
  EXPECT_EQ(DigestOf(second.output), digest);
  const auto early = DigestOf(shorter.output);
  ASSERT_EQ(early.size(), 3u) << shorter.output;
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(early[i], digest[i]);
}

TEST(GameBinaryTest, HeadlessAndFastRunsWriteAScreenshotOfTheLastFrame) {
  testing_support::TempDir dir;
  for (const char* mode : {"--headless", "--fast"}) {
    std::string shot = (dir.Path() / (std::string(mode + 2) + ".png")).string();
    RunResult run = RunGame(std::string(mode) + " --frames 30 --size 640x360 --screenshot " + shot);
    EXPECT_EQ(run.exitCode, 0) << mode << "\n" << run.output;
    EXPECT_EQ(PngSize(shot), (std::pair<unsigned, unsigned>{640, 360})) << mode;
  }
}

TEST(GameBinaryTest, CommandLineErrorsAndHelp) {
  RunResult help = RunGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--screenshot FILE"), std::string::npos);

  struct Case {
    const char* arguments;
    const char* message;
  };
  for (const Case& c :
       {Case{"--frames", "--frames needs a value"}, Case{"--frames zero", "whole number"},
        Case{"--bogus", "unknown option '--bogus'"}, Case{"--scene Nowhere", "no scene named"},
        Case{"--scene Nowhere", "WeaponsRange"},
        Case{"--server nowhere", "--server needs HOST:PORT"},
        Case{"--net-sim 80:fast", "--net-sim needs LATENCY_MS[:JITTER_MS[:LOSS_PERCENT]]"},
        Case{"--net-sim 80:20:150", "from 0 to 100 (percent)"}, Case{"--seed -1", "--seed needs a whole number"},
        Case{"--lobby-script watch", "--lobby-script needs host or join"},
        Case{"--wait-for-players 9", "--wait-for-players needs a whole number from 1 to 8"}}) {
    RunResult run = RunGame(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
  }
  EXPECT_NE(help.output.find("--net-sim LATENCY_MS[:JITTER_MS[:LOSS_PERCENT]]"), std::string::npos);

  // The setting is checked as strictly as the option.
  setenv("BURROW_NET_SIM", "lots", 1);
  RunResult badSetting = RunGame("--fast --headless --frames 1");
  unsetenv("BURROW_NET_SIM");
  EXPECT_EQ(badSetting.exitCode, 2);
  EXPECT_NE(badSetting.output.find("BURROW_NET_SIM needs"), std::string::npos) << badSetting.output;
}

namespace {

// The lines of a run that tell what happened in its match: the quick match's result lines, the digest and
// the match's own log lines (without their time).
std::vector<std::string> MatchStory(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("quick-match: ", 0) == 0 || line.rfind("digest ", 0) == 0) {
      lines.push_back(line);
    } else if (std::size_t at = line.find(" [Match] "); at != std::string::npos) {
      lines.push_back(line.substr(at + 1));
    }
  }
  return lines;
}

}  // namespace

// An unattended run draws only what somebody reads: a headless quick match without a screenshot draws no
// frame at all, and plays the same match, frame for frame, as one that draws every frame.
TEST(GameBinaryTest, AHeadlessMatchWithoutAScreenshotDrawsNothingAndPlaysTheSameMatch) {
  testing_support::TempDir skipping("bb-skip");
  testing_support::TempDir drawing("bb-draw");
  // A small window keeps the run that draws short; both runs use it.
  const std::string match =
      " --fast --headless --size 640x360 --autoplay --quick-match --map QuickRoyale --seed 1 --digest";
  // Both at once: each writes little enough for its pipe to hold it until it is read.
  auto start = [&match](const testing_support::TempDir& data, const std::string& extra) {
    std::string command =
        "BURROW_DATA_DIR='" + data.Path().string() + "' " + std::string(BURROWBRAWL_BINARY) + match + extra + " 2>&1";
    return popen(command.c_str(), "r");
  };
  auto finish = [](FILE* pipe) {
    RunResult result;
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  };
  FILE* skippingPipe = start(skipping, "");
  FILE* drawingPipe = start(drawing, " --draw-every-frame");
  const RunResult skipped = finish(skippingPipe);
  const RunResult drawn = finish(drawingPipe);
  ASSERT_EQ(skipped.exitCode, 0) << skipped.output;
  ASSERT_EQ(drawn.exitCode, 0) << drawn.output;

  auto framesLine = [](const std::string& output) {
    std::size_t at = output.find("[Application] drew ");
    return at == std::string::npos ? std::string() : output.substr(at + 19, output.find('\n', at) - at - 19);
  };
  const std::string skippedFrames = framesLine(skipped.output);
  const std::string drawnFrames = framesLine(drawn.output);
  ASSERT_EQ(skippedFrames.rfind("0 of ", 0), 0u) << skipped.output;
  const std::string total = skippedFrames.substr(5, skippedFrames.find(' ', 5) - 5);
  EXPECT_EQ(drawnFrames, total + " of " + total + " frames") << drawn.output;

  const auto story = MatchStory(skipped.output);
  ASSERT_GE(story.size(), 2u) << skipped.output;
  EXPECT_NE(skipped.output.find("quick-match: map QuickRoyale rank "), std::string::npos) << skipped.output;
  EXPECT_NE(skipped.output.find("quick-match: players "), std::string::npos) << skipped.output;
  EXPECT_EQ(MatchStory(drawn.output), story);
}

// A data folder that cannot be used (BURROW_DATA_DIR naming a file, or a folder below one) is one error in
// the log; the game runs on with its settings in memory and analytics off, and ends normally.
TEST(GameBinaryTest, AnUnusableDataFolderIsOneErrorAndTheGameRunsOn) {
  testing_support::TempDir dir;
  std::string file = (dir.Path() / "a-file").string();
  std::ofstream(file) << "not a folder";
  for (const std::string& folder : {file, file + "/below"}) {
    SCOPED_TRACE(folder);
    RunResult run = RunGame("--fast --frames 300 --environment release", "BURROW_DATA_DIR='" + folder + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> errors;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
      if (line.find(" error ") != std::string::npos) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u) << run.output;
    EXPECT_NE(errors[0].find("[Store]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(folder), std::string::npos) << errors[0];
    // Past the start-up: the first scene after "ProtoLoader" was loaded.
    EXPECT_NE(run.output.find("loading scene '", run.output.find("loading scene 'ProtoLoader'") + 1), std::string::npos)
        << run.output;
  }
}
