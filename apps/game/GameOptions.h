#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bb {

// What the game's command line asks for.
struct GameOptions {
  bool headless = false;
  bool fast = false;
  long frames = 0;
  std::string screenshot;
  std::string scene;
  int width = 1280;
  int height = 720;
  std::string environment;  // empty: the build's environment
  std::string server;       // HOST:PORT of a room server; empty: the BURROW_SERVER setting, else an embedded one
  bool editor = false;
  bool help = false;
};

// Parses the arguments after the program name; std::nullopt with `error` set when they make no sense.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error);
std::string GameUsage();

}  // namespace bb
