// The standalone server's command line: settings that make no sense are refused before anything starts.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace {

using RunResult = testing_support::CommandResult;

// Runs the server binary with `arguments`; one that wrongly starts is stopped after a few seconds (then the
// exit code is not 2 and the output names the port it listened on).
RunResult RunServer(const std::string& arguments) {
  // The caller's arguments come last and unquoted, so the shell splits them at spaces and a case
  // such as "--port 70000" follows the default "--port 0" on the same command line. `timeout`
  // passes on the server's own exit code if it ends by itself and returns 124 if it had to stop
  // it. "2>&1" puts error messages into the same output the tests search.
  const std::string command =
      "timeout -s TERM 5 " + std::string(BB_ROOMSERVER_PATH) + " --port 0 --host 127.0.0.1 " + arguments + " 2>&1";
  return testing_support::RunCommand(command);
}

TEST(ServerCommandLine, NonsensicalSettingsAreRefusedWithTheRangeAndNothingStarts) {
  // `message` is matched as a substring, so a case may leave out the allowed range or the unit.
  struct Case {
    const char* arguments;
    const char* message;
  };
  // Two kinds of refusal are covered: a number outside its limits is "out of range", while text
  // that does not parse, such as 2.5 for a whole number, is a "bad value" quoted as typed.
  // Out-of-range numbers are printed as parsed, so 1e9 must come back as 1000000000. NaN needs a
  // case of its own because it compares false with both limits, and the 23-digit peer count would
  // overflow a 64-bit integer.
  const Case cases[] = {
      {"--max-messages-per-second 0", "--max-messages-per-second 0 is out of range: allowed 1 to 100000"},
      {"--max-messages-per-second -20", "--max-messages-per-second -20 is out of range"},
      {"--peer-timeout nan", "--peer-timeout nan is out of range: allowed 0.1 to 600 seconds"},
      {"--peer-timeout -2", "--peer-timeout -2 is out of range"},
      {"--peer-timeout 1e9", "--peer-timeout 1000000000 is out of range"},
      {"--stream-batch-ms inf", "--stream-batch-ms inf is out of range: allowed 0 to 100 ms"},
      {"--max-players 100000", "--max-players 100000 is out of range: allowed 1 to 255"},
      {"--max-rooms 0", "--max-rooms 0 is out of range"},
      {"--max-buffered-calls -1", "--max-buffered-calls -1 is out of range"},
      {"--max-peers 99999999999999999999999", "--max-peers 99999999999999999999999 is out of range"},
      {"--port 70000", "--port 70000 is out of range: allowed 0 to 65535"},
      {"--max-rooms 2.5", "bad value \"2.5\" for --max-rooms: expected a whole number"},
      {"--max-rooms-per-peer 0", "--max-rooms-per-peer 0 is out of range: allowed 1 to 1000"},
      {"--max-empty-room-ttl 1e6", "--max-empty-room-ttl 1000000 is out of range: allowed 0 to 3600 seconds"},
      {"--max-room-properties-bytes 70000", "--max-room-properties-bytes 70000 is out of range"},
      {"--max-player-properties-bytes -5", "--max-player-properties-bytes -5 is out of range"},
      {"--peer-timeout soon", "bad value \"soon\" for --peer-timeout"},
      {"--directory 127.0.0.1:6379", "--directory: expected redis://HOST:PORT"},
      {"--directory redis://directory:0", "--directory: bad port \"0\""},
      {"--directory-ttl 0.1", "--directory-ttl 0.1 is out of range: allowed 0.3 to 60 seconds"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunServer(c.arguments);
    // EXPECT lets the remaining cases run after a failure, and the streamed arguments tell which
    // case it was.
    EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    EXPECT_EQ(run.output.find("listening"), std::string::npos) << c.arguments << "\n" << run.output;
  }
}

TEST(ServerCommandLine, MorePeersThanOneEnetHostServesAreRefusedSayingTheLimitAndWhy) {
  // 4096 is one past the limit; the last test in this file starts a server with 4095.
  const RunResult run = RunServer("--max-peers 4096");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("--max-peers 4096 is out of range: allowed 1 to 4095"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("one ENet host"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("one server process per core"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
}

TEST(ServerCommandLine, EveryBadSettingIsNamed) {
  // Two bad settings in one run: a check that stopped at the first would leave the other out of
  // the output.
  const RunResult run = RunServer("--peer-timeout nan --max-players 0");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("--peer-timeout nan"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--max-players 0"), std::string::npos) << run.output;
}

TEST(ServerCommandLine, HelpNamesTheRoomLimits) {
  const RunResult run = RunServer("--help");
  // Asking for help is a success, unlike the refusals, which exit with 2.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* option :
       {"--max-rooms-per-peer", "--max-empty-room-ttl", "--max-room-properties-bytes", "--max-player-properties-bytes"})
    EXPECT_NE(run.output.find(option), std::string::npos) << option << "\n" << run.output;
}

TEST(ServerCommandLine, TheLargestAllowedSettingsStart) {
  // Started with every limit at its edge, the server listens until `timeout` stops it.
  const RunResult run = RunServer(
      "--max-peers 4095 --max-players 255 --max-messages-per-second 100000 --peer-timeout 600 "
      "--stream-batch-ms 100 --max-rooms-per-peer 1000 --max-empty-room-ttl 3600 --max-room-properties-bytes 65536 "
      "--max-player-properties-bytes 65536");
  // The exit code is not checked, since it comes from `timeout` ending the run.
  EXPECT_NE(run.output.find("listening on port"), std::string::npos) << run.output;
}

}  // namespace
