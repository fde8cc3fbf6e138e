#pragma once
// What one bot match ended with, its one line, and the summary of a run of them.
#include <string>
#include <vector>

namespace bb {

struct BotMatchFighter {
  std::string name;
  std::string hero;  // a HeroType name
  int profile = 0;   // the bot profile that drove it
  int kills = 0;
  int deaths = 0;
};

struct BotMatchResult {
  int index = 0;  // from 0
  std::string map;
  double matchSeconds = 0;  // match clock at the end, from the match start
  bool finished = false;    // false: given up at the time limit (or the match never ended)
  bool draw = false;
  std::vector<BotMatchFighter> ranking;  // finishing order, winner first
};

// "match 3 Meadow 151.2 s winner Rifler p2 (ThistleRunner) 3 kills | 1 ThistleRunner Rifler p2 3k, 2 ..."
std::string BotMatchLine(const BotMatchResult& result);

struct BotMatchSpeed {
  double wallSeconds = 0;  // real time the matches took
  double cpuSeconds = 0;   // CPU time of the process over them
};

// The summary: wins per hero and per profile (of the fighters that played them), the mean match length,
// and, last, the speed line (the only line that differs between two runs with the same seed).
std::string BotMatchSummary(const std::vector<BotMatchResult>& results, const BotMatchSpeed& speed);

}  // namespace bb
