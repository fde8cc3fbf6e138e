#pragma once
// The match scene, registered as "Match" (the connector's gameSceneName): the match context on the game's
// room client, the match controller on the fixed scene view SceneViewIds::MatchController, a camera over
// the map, the characters' prefab and calls, and the arena: grenades, crates, portals, tutorial dummies
// and the map's pickups.
#include <string>

namespace bb {

class GameManager;
class GameManagerArenaMatch;
class GameManagerCharacterMatch;

struct MatchSceneOptions {
  std::string mapOverride;  // a map name or file instead of the room's "map"; empty: the room's
  bool autopilot = false;   // unattended runs: the bot brain drives the local human (the pilot in the tutorial)
  int autopilotProfile = 3;  // the bot profile it drives the local human with
  bool localHumanIsBotSeat = false;   // GameManager::localHumanIsBotSeat
};

// Registers "Match". Call once before the application loads its first scene; later calls replace the
// options.
void RegisterMatchScene(const MatchSceneOptions& options = {});
// Builds the scene into the active one (what the scene builder calls); returns its controller.
GameManager& BuildMatchScene(const MatchSceneOptions& options);
// Puts the arena on the match controller's object, before the controller's Start: the arena objects' match
// (the characters' own, when given, for crates and dummies to join auto-aim and take shots), and the
// map's items placed as soon as the map is built.
GameManagerArenaMatch& AddMatchArena(GameManager& manager, GameManagerCharacterMatch* characters);
// Registers the prefabs and remote calls the match scene needs (idempotent; tests call it directly).
void RegisterMatchNetworking();

}  // namespace bb
