#pragma once
// What the game's command line tells the start-up.
#include <string>

namespace bb {

struct StartupSettings {
  // --environment NAME: the environment for this run instead of the build's.
  std::string environment;
  // --editor: the run is the editor's (shipped data read from the source tree, no live load, no
  // attribution).
  bool editor = false;
  // The scene the start-up ends in instead of the environment's first scene; empty: that one.
  std::string firstScene;
};

// Applies the settings and registers the scenes the start-up owns: "ProtoLoader" (the first scene of every
// run and of every reload) and "Empty" (unless one is registered already), plus the start-up's debug-menu
// entries. Call once, before the Application loads its first scene.
void RegisterStartupScenes(const StartupSettings& settings = {});

}  // namespace bb
