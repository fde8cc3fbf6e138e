#include "GameOptions.h"

#include <charconv>

#include "net/embedded/EmbeddedServer.h"

namespace bb {
namespace {

bool ParseNumber(const std::string& text, long& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string GameUsage() {
  return "Usage: burrowbrawl [options]\n"
         "Burrow Brawl: a side-view battle-royale shooter.\n\n"
         "  --headless          no visible window (SDL's dummy video and audio drivers), real-time pacing\n"
         "  --fast              fixed frame time on a virtual clock, no sleeping (bot matches, tests)\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write a PNG of the last frame\n"
         "  --scene NAME        start in this scene instead of the first one\n"
         "  --size WxH          window size in pixels (default 1280x720)\n"
         "  --server HOST:PORT  play on this room server (default: the BURROW_SERVER setting, else one started\n"
         "                      inside the game for a player alone with bots)\n"
         "  --environment NAME  run with this environment configuration (develop or release)\n"
         "  --editor            a designer's run: the shipped data from the source tree, no live load\n"
         "  --help              this text\n";
}

std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error) {
  GameOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
    } else if (arg == "--frames") {
      if (!value(text)) return std::nullopt;
      if (!ParseNumber(text, options.frames) || options.frames < 1) {
        error = "--frames needs a whole number of at least 1, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot)) return std::nullopt;
    } else if (arg == "--server") {
      if (!value(options.server)) return std::nullopt;
      if (!net::ParseServerAddress(options.server)) {
        error = "--server needs HOST:PORT, such as 127.0.0.1:27500, not '" + options.server + "'";
        return std::nullopt;
      }
    } else if (arg == "--environment") {
      if (!value(options.environment)) return std::nullopt;
    } else if (arg == "--editor") {
      options.editor = true;
    } else if (arg == "--scene") {
      if (!value(options.scene)) return std::nullopt;
    } else if (arg == "--size") {
      if (!value(text)) return std::nullopt;
      auto x = text.find('x');
      long w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT, such as 1280x720, not '" + text + "'";
        return std::nullopt;
      }
      options.width = static_cast<int>(w);
      options.height = static_cast<int>(h);
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace bb
