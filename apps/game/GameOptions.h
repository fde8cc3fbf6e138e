#pragma once
#include <cstdint>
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
  bool drawEveryFrame = false;  // also draw the frames of an invisible window that no screenshot reads
  std::string scene;
  int width = 1280;
  int height = 720;
  std::string environment;  // empty: the build's environment
  std::string server;       // HOST:PORT of a room server; empty: the BURROW_SERVER setting, else an embedded one
  std::string netSim;       // LATENCY_MS[:JITTER_MS[:LOSS_PERCENT]] on the embedded server's link (checked)
  bool hasSeed = false;
  std::uint32_t seed = 0;  // the engine's random generator and the simulated link start from this
  bool digest = false;     // print the scene's digest at exit
  bool matchReport = false;  // one line per match left (MatchReport)
  bool editor = false;
  // --quick-match [HERO]: skip the menu and play one match, with HERO selected (empty: the profile's).
  bool quickMatch = false;
  std::string quickMatchHero;
  // --map NAME: the map the quick match plays; empty: the map pools'.
  std::string map;
  int waitForPlayers = 0;   // --wait-for-players N: the quick match's room creator waits for N humans
  std::string lobbyScript;  // "host" or "join": a scripted player in the CustomGames scene
  // --autoplay: the menu walks itself (results closed, play pressed again), and in a match the bot brain
  // drives the local player.
  bool autoplay = false;
  bool help = false;
};

// Parses the arguments after the program name; std::nullopt with `error` set when they make no sense.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error);
std::string GameUsage();

}  // namespace bb
