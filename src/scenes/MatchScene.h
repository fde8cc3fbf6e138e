#pragma once
// The match scene, registered as "Match" (the connector's gameSceneName): the match context on the game's
// room client, the match controller on the fixed scene view SceneViewIds::MatchController, a camera over
// the map, and the characters' prefab and calls.
#include <string>

namespace bb {

class GameManager;

struct MatchSceneOptions {
  std::string mapOverride;  // a map name or file instead of the room's "map"; empty: the room's
  bool autopilot = false;   // the bot brain drives the local human too (unattended runs)
  int autopilotProfile = 3;  // the bot profile it drives the local human with
  bool localHumanIsBotSeat = false;   // GameManager::localHumanIsBotSeat
};

// Registers "Match". Call once before the application loads its first scene; later calls replace the
// options.
void RegisterMatchScene(const MatchSceneOptions& options = {});
// Builds the scene into the active one (what the scene builder calls); returns its controller.
GameManager& BuildMatchScene(const MatchSceneOptions& options);
// Registers the prefabs and remote calls the match scene needs (idempotent; tests call it directly).
void RegisterMatchNetworking();

}  // namespace bb
