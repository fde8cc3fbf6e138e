// botmatch: its command line, its summary, and the program itself (same seed, same matches).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "BotMatchOptions.h"
#include "BotMatchReport.h"

namespace {

// Tests botmatch on three levels: its option parser, the text it makes from hand-built results,
// and the built binary run as a child process. The parser and report tests call the library
// functions directly and look for pieces of the returned strings. The program tests go through
// RunBotMatch, which collects the exit code and the output, and two of the runs are then compared
// through Results, which drops the lines that vary with the machine. The tests share no state, so
// they can run in any order.
struct ArgsCase {
  std::vector<std::string> args;
  bool ok;
  std::string errorPart;  // a piece of the error when not ok
};

TEST(BotMatchOptions, ParsesTheCommandLineAndRefusesBadValues) {
  // The two large seeds sit on either side of the 32-bit unsigned limit: 4294967295 is accepted
  // and 4294967296 refused. An accepted row leaves errorPart empty, since its error text is not
  // examined.
  const std::vector<ArgsCase> cases = {
      {{"--map", "Meadow"}, true, ""},
      {{"--map", "Meadow", "--matches", "20", "--seed", "4294967295", "--profile-set", "650"}, true, ""},
      {{"--help"}, true, ""},
      {{}, false, "--map"},
      {{"--map"}, false, "--map needs"},
      {{"--map", "Meadow", "--matches", "0"}, false, "--matches"},
      {{"--map", "Meadow", "--matches", "3x"}, false, "--matches"},
      {{"--map", "Meadow", "--seed", "-1"}, false, "--seed"},
      {{"--map", "Meadow", "--seed", "4294967296"}, false, "--seed"},
      {{"--map", "Meadow", "--profile-set", "-5"}, false, "--profile-set"},
      {{"--map", "Meadow", "--time-limit", "0"}, false, "--time-limit"},
      {{"--map", "Meadow", "--fast"}, false, "unknown option '--fast'"},
  };
  for (const ArgsCase& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    std::string error;
    auto options = bb::ParseBotMatchOptions(c.args, error);
    EXPECT_EQ(options.has_value(), c.ok) << joined << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << joined << ": " << error;
    }
  }
  // The table checks acceptance alone; this call checks that the values land in the right fields.
  std::string error;
  auto full = bb::ParseBotMatchOptions({"--map", "Meadow", "--matches", "20", "--seed", "7", "--profile-set", "650"},
                                       error);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->map, "Meadow");
  EXPECT_EQ(full->matches, 20);
  EXPECT_EQ(full->seed, 7u);
  EXPECT_EQ(full->trophies, 650);
}

// A match's seed depends on the run's seed and the match's place only: match 2 of seed 1 is not match 1 of
// seed 2, nor any other match of the run.
TEST(BotMatchOptions, EveryMatchOfARunHasItsOwnSeed) {
  // A plain sum of run seed and match index would fail here, as 1 + 1 equals 2 + 0.
  EXPECT_NE(bb::MatchSeed(1, 1), bb::MatchSeed(2, 0));
  EXPECT_NE(bb::MatchSeed(1, 0), bb::MatchSeed(1, 1));
  EXPECT_EQ(bb::MatchSeed(5, 3), bb::MatchSeed(5, 3));
}

// The result is filled by position, so the order of the fields in BotMatchFighter matters here.
bb::BotMatchFighter Fighter(const std::string& name, const std::string& hero, int profile, int kills) {
  return {name, hero, profile, kills, 0};
}

// Wins count only for the winner of a finished match that is not a draw; every fighter counts as played.
TEST(BotMatchReport, CountsWinsPerHeroAndProfileAndTheMeanLength) {
  // The index stays at its default here and prints as "match 1", so indices count from zero and
  // the text adds one.
  bb::BotMatchResult won;
  won.map = "Meadow";
  won.matchSeconds = 100;
  won.finished = true;
  // The order is the placing: the first fighter is the winner if the match has one. Two Snipers in
  // one match make the played counts differ from the number of matches.
  won.ranking = {Fighter("a", "Sniper", 2, 3), Fighter("b", "Rifler", 2, 1), Fighter("c", "Sniper", 1, 0)};
  bb::BotMatchResult draw = won;
  draw.index = 1;
  draw.matchSeconds = 50;
  draw.draw = true;
  // Copied from the won match, so it still has a fighter in first place; the missing finish alone
  // must keep that fighter from being credited with a win.
  bb::BotMatchResult unfinished = won;
  unfinished.index = 2;
  unfinished.matchSeconds = 900;
  unfinished.finished = false;

  EXPECT_EQ(bb::BotMatchLine(won),
            "match 1 Meadow 100.0 s winner Sniper p2 (a) 3 kills | 1 a Sniper p2 3k, 2 b Rifler p2 1k, 3 c Sniper p1 0k");
  EXPECT_NE(bb::BotMatchLine(draw).find("50.0 s draw |"), std::string::npos);
  EXPECT_NE(bb::BotMatchLine(unfinished).find("900.0 s unfinished |"), std::string::npos);

  const std::string summary = bb::BotMatchSummary({won, draw, unfinished}, {10, 5});
  // The unfinished match counts toward the mean: (100 + 50 + 900) / 3 = 350.
  EXPECT_NE(summary.find("3 matches, 2 finished, 1 draws, mean length 350.0 s"), std::string::npos) << summary;
  // Two Snipers in three matches make 6 played, and the single win gives 1/6, rounded to 17%. The
  // one Rifler per match makes 3.
  EXPECT_NE(summary.find("wins by hero (won/played): Rifler 0/3 (0%) Sniper 1/6 (17%)"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("wins by profile (won/played): p1 0/3 (0%) p2 1/6 (17%)"), std::string::npos) << summary;
  // The pair {10, 5} is wall time, then CPU time: 1050 / 10 = 105 and 1050 / 5 = 210.
  EXPECT_NE(summary.find("1050.0 s of match in 10.00 s wall, 5.00 s CPU: 105x real time (210x per CPU second)"),
            std::string::npos)
      << summary;
}

// An exit code of -1 means the pipe did not open or the program did not exit normally, so a check
// for 0 fails in both cases.
struct ProgramRun {
  int exitCode = -1;
  std::string output;
};

ProgramRun RunBotMatch(const std::string& arguments) {
  // The shell splits the arguments at spaces, and 2>&1 merges the error stream into the pipe, so
  // messages written there reach the output too.
  const std::string command = std::string(BOTMATCH_BINARY) + " " + arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  // The output is read to its end first, because closing the pipe earlier could cut off a program
  // that is still writing. pclose waits for the child and returns a wait status, from which the
  // exit code has to be extracted.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The output without the lines that measure the machine (speed, time).
std::vector<std::string> Results(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  // Calling rfind with position 0 matches at the start of the line only, so a line with "time:"
  // further in is kept.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("speed:", 0) != 0 && line.rfind("time:", 0) != 0) lines.push_back(line);
  return lines;
}

// Two runs with one seed play the same matches to the same end: every match finishes with a winner among
// eight fighters (the local seat included), and another seed plays other matches.
TEST(BotMatchProgram, SameSeedSameMatches) {
  const ProgramRun first = RunBotMatch("--map QuickRoyale --matches 2 --seed 3");
  const ProgramRun second = RunBotMatch("--map QuickRoyale --matches 2 --seed 3");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const std::vector<std::string> lines = Results(first.output);
  EXPECT_EQ(lines, Results(second.output));
  // Two match lines and at least one more must be there before the loop below indexes into them.
  ASSERT_GE(lines.size(), 3u) << first.output;
  for (int i = 0; i < 2; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(line.rfind("match " + std::to_string(i + 1) + " QuickRoyale ", 0), 0u) << line;
    EXPECT_NE(line.find(" winner "), std::string::npos) << line;
    // Ranking entries after the first are written as a comma, the place and the name, so ", 8 "
    // shows that an eighth place was listed.
    EXPECT_NE(line.find(", 8 "), std::string::npos) << "eight fighters ranked: " << line;
  }
  EXPECT_NE(first.output.find("summary: 2 matches, 2 finished"), std::string::npos) << first.output;
  // Searched in the raw output, since Results has removed this line; the leading newline ties the
  // match to the start of a line.
  EXPECT_NE(first.output.find("\nspeed: "), std::string::npos) << first.output;

  // One match is enough, as only the first line is compared with that of the other seed.
  const ProgramRun other = RunBotMatch("--map QuickRoyale --matches 1 --seed 4");
  ASSERT_EQ(other.exitCode, 0) << other.output;
  EXPECT_NE(Results(other.output).front(), lines.front());
}

TEST(BotMatchProgram, AnUnknownMapFailsWithAMessage) {
  const ProgramRun run = RunBotMatch("--map NoSuchMap --matches 1 --time-limit 5");
  EXPECT_NE(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("botmatch:"), std::string::npos) << run.output;
}

}  // namespace
