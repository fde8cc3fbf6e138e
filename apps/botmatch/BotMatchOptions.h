#pragma once
// The command line of botmatch: N unattended matches of eight bots on one map.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bb {

struct BotMatchOptions {
  std::string map;            // a map name of the map table
  int matches = 1;            // how many matches, one after the other
  std::uint32_t seed = 1;     // match i (from 0) draws from a seed made of this and i
  std::int32_t trophies = 0;  // the trophy count the bot profiles are chosen by (--profile-set)
  float matchTimeLimit = 900;  // seconds of match time after which a match is given up as unfinished
  bool verbose = false;       // the game's log on the console
  bool help = false;
};

// Parses the arguments (without the program name). Absent with `error` set on a bad or missing value.
std::optional<BotMatchOptions> ParseBotMatchOptions(const std::vector<std::string>& args, std::string& error);
std::string BotMatchUsage();

// The seed of match `index` of a run started with `seed`: each match is a run of its own, so a match plays
// the same whatever number of matches comes before or after it.
std::uint32_t MatchSeed(std::uint32_t seed, int index);

}  // namespace bb
