/*
 * Turns the command line of a bot-match run into checked options and derives the seed of each
 * match. The parser walks the arguments once, left to right, and stops at the first bad one with a
 * message in `error`, so a caller gets either complete options or none. MatchSeed keeps no state,
 * so a match's seed follows from the run's seed and its index alone.
 */
#include "BotMatchOptions.h"

#include <charconv>
#include <limits>

namespace bb {
namespace {

// The whole text must be one number: from_chars stops at the first character that doesn't fit, so
// "12x" leaves ptr short of end and fails. Empty text, leading spaces, a plus sign and values too
// large for T fail too, as does "-1" for an unsigned T.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The defaults in this text are typed by hand; they must follow the initializers of
// BotMatchOptions.
std::string BotMatchUsage() {
  return "Usage: botmatch --map NAME [--matches N] [--seed S] [--profile-set TROPHIES] [options]\n"
         "Plays N matches of eight bots on the embedded room server, headless on the virtual clock, one after\n"
         "the other. One line per match as it ends (map, match seconds, the winner's hero and bot profile, kills,\n"
         "the finishing order), then a summary: wins per hero and per profile, the mean match length and the\n"
         "speed against real time. The same seed gives the same matches.\n\n"
         "  --map NAME              the map (a name of the map table, as Meadow or QuickRoyale)\n"
         "  --matches N             how many matches (default 1)\n"
         "  --seed S                0 to 4294967295 (default 1)\n"
         "  --profile-set TROPHIES  choose the bot profiles as for a player with this many trophies (default 0)\n"
         "  --time-limit SECONDS    give a match up as unfinished after this much match time (default 900)\n"
         "  --verbose               the game's log on the console\n"
         "  --help                  this text\n"
         "The eighth fighter is the room's own client: its player is driven by the bot brain with a profile\n"
         "drawn from the same set, and counts as a bot seat.\n";
}

std::optional<BotMatchOptions> ParseBotMatchOptions(const std::vector<std::string>& args, std::string& error) {
  BotMatchOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves the loop's own index on to the value, so the next round starts after it. The pointer
    // refers into `args`, which outlives the loop.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--map") {
      const std::string* v = value("a map name");
      if (!v) return std::nullopt;
      options.map = *v;
    } else if (arg == "--matches") {
      const std::string* v = value("a count");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, options.matches) || options.matches < 1) {
        error = "--matches needs a count of 1 or more, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      const std::string* v = value("a number");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, options.seed)) {
        error = "--seed needs a number from 0 to 4294967295, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (arg == "--profile-set") {
      const std::string* v = value("a trophy count");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, options.trophies) || options.trophies < 0) {
        error = "--profile-set needs a trophy count of 0 or more, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (arg == "--time-limit") {
      const std::string* v = value("seconds");
      if (!v) return std::nullopt;
      // Written as !(x > 0) because from_chars accepts "nan" for a float, and NaN would slip
      // through a test for x <= 0.
      if (!ParseNumber(*v, options.matchTimeLimit) || !(options.matchTimeLimit > 0)) {
        error = "--time-limit needs a number of seconds above 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  // Checked after the loop, so --map may stand anywhere and --help works without it.
  if (!options.help && options.map.empty()) {
    error = "--map NAME is required";
    return std::nullopt;
  }
  return options;
}

// The seed fills the upper 32 bits and the index the lower, so (1, 0) and (0, 1) enter as
// different numbers. The cast to unsigned keeps a negative index from spreading its sign over the
// seed's half.
std::uint32_t MatchSeed(std::uint32_t seed, int index) {
  // splitmix64 over (seed, index): neighbouring seeds and indices give unrelated matches.
  std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32 | static_cast<std::uint32_t>(index)) +
                    0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The multiplications wrap modulo 2^64 by design; the low half of the mixed value becomes the
  // seed.
  return static_cast<std::uint32_t>(z & std::numeric_limits<std::uint32_t>::max());
}

}  // namespace bb
