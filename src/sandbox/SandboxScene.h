#pragma once
// The sandbox, a practice scene: the match's own character on a real map, in a room of its own on the
// game's room client, where it walks, jumps, flies on the jump pack, digs and shoots its hero's gun (shots
// cut the terrain), with the match camera following. "Sandbox" is played by hand (keys, mouse as touch,
// gamepad); "SandboxDemo" is the same scene played by SandboxAutopilot's script, for screenshots.
#include <string>

namespace shooter {

struct SandboxOptions {
  std::string map = "maps/Meadow.tmj";
  int heroType = 1;
  int level = 1;
  int hat = 0;
  int spawnPoint = 0;
  bool autopilot = false;
};

// Registers the scenes "Sandbox" and "SandboxDemo".
void RegisterSandboxScene();
// Builds the sandbox into the active scene (what the scene builders call): the map through the shared map
// builder, the pickups of SandboxPrefabs.h on its points, and the practice match, which spawns the
// character once the room is joined. A map that does not load is logged and builds nothing.
void BuildSandbox(const SandboxOptions& options);

}  // namespace shooter
