// Runs the game binary the way a reviewer or a script does, and checks what it leaves behind.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

RunResult RunGame(const std::string& arguments) {
  std::string command = std::string(BURROWBRAWL_BINARY) + " " + arguments + " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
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

}  // namespace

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
  for (const Case& c : {Case{"--frames", "--frames needs a value"}, Case{"--frames zero", "whole number"},
                        Case{"--bogus", "unknown option '--bogus'"}, Case{"--scene Nowhere", "no scene named"},
                        Case{"--server nowhere", "--server needs HOST:PORT"}}) {
    RunResult run = RunGame(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
  }
}
