/*
 * Turns the game's command line into a GameOptions value and holds the help text. The parser goes
 * through the arguments once, checks values that have a fixed form or range on the spot, and gives
 * up at the first bad one with a message in `error`. Server addresses and link conditions are
 * checked by the network code's own parsers but stored as the text given. Names of scenes, maps,
 * heroes and environments pass through unchecked, so a wrong one isn't noticed here.
 */
#include "GameOptions.h"

#include <charconv>

#include "net/embedded/EmbeddedServer.h"
#include "net/transport/MemoryNetwork.h"

namespace bb {
namespace {

// Succeeds only if the number takes up the whole text: "60s" stops at the s and fails, and so do
// an empty text and a number too large for long. A minus sign is accepted, so callers check the
// range themselves.
bool ParseNumber(const std::string& text, long& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The window size default is written out here and also set in GameOptions; change both together.
std::string GameUsage() {
  return "Usage: burrowbrawl [options]\n"
         "Burrow Brawl: a side-view battle-royale shooter.\n\n"
         "  --headless          no visible window (SDL's dummy video and audio drivers), real-time pacing\n"
         "  --fast              fixed frame time on a virtual clock, no sleeping (bot matches, tests)\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write a PNG of the last frame\n"
         "  --draw-every-frame  draw every frame of a headless or fast run (by default only the frame a\n"
         "                      --screenshot saves is drawn: nobody sees the others)\n"
         "  --scene NAME        start in this scene instead of the first one\n"
         "  --lobby-script ROLE in the CustomGames scene, a scripted player: host makes a 2-seat game, join\n"
         "                      joins the first listed one; both greet in the chat, the host starts, and\n"
         "                      the game quits once the match is loading\n"
         "  --size WxH          window size in pixels (default 1280x720)\n"
         "  --server HOST:PORT  play on this room server (default: the BURROW_SERVER setting, else one started\n"
         "                      inside the game for a player alone with bots)\n"
         "  --net-sim LATENCY_MS[:JITTER_MS[:LOSS_PERCENT]]\n"
         "                      hold every packet between the game and its embedded server LATENCY_MS each\n"
         "                      way, varied by up to JITTER_MS, and lose LOSS_PERCENT of the unreliable ones\n"
         "                      (default: the BURROW_NET_SIM setting, else none)\n"
         "  --seed N            start the random generators from N (0 to 4294967295), for repeatable runs;\n"
         "                      without it a --fast run starts from a fixed seed and any other run from a new one\n"
         "  --digest            at exit, print a digest of the scene: each terrain mask's hash and the\n"
         "                      position of each object tagged Player (same seed and input, same digest)\n"
         "  --match-report      print one line for every match left: room, this player's rank, the\n"
         "                      published rankings, terrain cuts applied and the terrain's hash\n"
         "  --quick-match [HERO] skip the menu and play one match (with HERO selected: ShotGunner, Rifler,\n"
         "                      Sniper); prints one line when this player's rank is decided, one with the\n"
         "                      rankings when the match is decided, then ends (exit code 3 when the room\n"
         "                      was lost during the match and the menu took over)\n"
         "  --map NAME          the map of the quick match (a name of the map table, as QuickRoyale)\n"
         "  --wait-for-players N  in a quick match, the creator of a matchmaking room seats the bots only\n"
         "                      once N humans are in it (or it is full), past the matchmaking wait\n"
         "  --autoplay          the menu plays by itself: it closes the results and presses play again\n"
         "                      (with --map, every match it starts plays that map); in a match the\n"
         "                      bot brain drives the local player too (also with --quick-match)\n"
         "  --environment NAME  run with this environment configuration (develop or release)\n"
         "  --editor            a designer's run: the shipped data from the source tree, no live load\n"
         "  --help              this text\n";
}

// Later arguments overwrite earlier ones, so of two --map options the last counts. Options aren't
// checked against each other, and --help doesn't end the loop: a bad argument after it still gives
// an error.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error) {
  GameOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances the shared index past the value, so the loop doesn't read it as an option. The next
    // argument is taken whatever it looks like, even if it starts with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--fast") {
      options.fast = true;
    } else if (arg == "--draw-every-frame") {
      options.drawEveryFrame = true;
    } else if (arg == "--frames") {
      if (!value(text)) return std::nullopt;
      // Since 0 is refused, the default of 0 in `frames` can't be confused with a count the user
      // gave.
      if (!ParseNumber(text, options.frames) || options.frames < 1) {
        error = "--frames needs a whole number of at least 1, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot)) return std::nullopt;
    } else if (arg == "--server") {
      if (!value(options.server)) return std::nullopt;
      // The parsed address is dropped here; the call serves to report a malformed one before
      // anything starts.
      if (!net::ParseServerAddress(options.server)) {
        error = "--server needs HOST:PORT, such as 127.0.0.1:27500, not '" + options.server + "'";
        return std::nullopt;
      }
    } else if (arg == "--net-sim") {
      if (!value(options.netSim)) return std::nullopt;
      std::string why;
      // `why` receives the reason from the network parser and is appended to the message, so the
      // user learns which part was wrong.
      if (!net::ParseLinkConditions(options.netSim, why)) {
        error = "--net-sim needs LATENCY_MS[:JITTER_MS[:LOSS_PERCENT]], such as 80:20:5: " + why;
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      if (!value(text)) return std::nullopt;
      long seed = 0;
      // The range is tested on the long, before the cast to 32 bits: casting first would turn
      // 4294967296 into 0 and accept it.
      if (!ParseNumber(text, seed) || seed < 0 || seed > 4294967295L) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + text + "'";
        return std::nullopt;
      }
      // Zero is a valid seed, so a flag of its own records that one was given.
      options.hasSeed = true;
      options.seed = static_cast<std::uint32_t>(seed);
    } else if (arg == "--digest") {
      options.digest = true;
    } else if (arg == "--match-report") {
      options.matchReport = true;
    } else if (arg == "--environment") {
      if (!value(options.environment)) return std::nullopt;
    } else if (arg == "--editor") {
      options.editor = true;
    } else if (arg == "--quick-match") {
      options.quickMatch = true;
      // The hero is optional, so the next argument is consumed only if it doesn't begin with two
      // dashes. "--quick-match Rifler" selects Rifler, while "--quick-match --map Meadow" leaves
      // the hero empty and reads --map as an option. rfind with position 0 looks at the start of
      // the text alone.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) options.quickMatchHero = args[++i];
    } else if (arg == "--map") {
      if (!value(options.map)) return std::nullopt;
    } else if (arg == "--wait-for-players") {
      if (!value(text)) return std::nullopt;
      long count = 0;
      // The upper bound matches the eight fighters of a match. With 1 as the lower bound, the
      // field's default of 0 stands for the option not being given.
      if (!ParseNumber(text, count) || count < 1 || count > 8) {
        error = "--wait-for-players needs a whole number from 1 to 8, not '" + text + "'";
        return std::nullopt;
      }
      options.waitForPlayers = static_cast<int>(count);
    } else if (arg == "--lobby-script") {
      if (!value(options.lobbyScript)) return std::nullopt;
      // Only the two exact lower-case words pass, so an empty `lobbyScript` afterwards means no
      // script was asked for.
      if (options.lobbyScript != "host" && options.lobbyScript != "join") {
        error = "--lobby-script needs host or join, not '" + options.lobbyScript + "'";
        return std::nullopt;
      }
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--scene") {
      if (!value(options.scene)) return std::nullopt;
    } else if (arg == "--size") {
      if (!value(text)) return std::nullopt;
      auto x = text.find('x');
      long w = 0, h = 0;
      // The text is split at the first x: "1280x720" gives "1280" and "720". "x720" fails on its
      // empty width, and "1280x720x2" because "720x2" isn't a whole number. The test for npos has
      // to come first, since npos + 1 wraps to 0 and the height would be read from the start of
      // the text.
      if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT, such as 1280x720, not '" + text + "'";
        return std::nullopt;
      }
      // Both sides lie between 64 and 8192 by now, so narrowing from long to int loses nothing.
      options.width = static_cast<int>(w);
      options.height = static_cast<int>(h);
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  // An empty argument list ends up here too and yields the defaults.
  return options;
}

}  // namespace bb
