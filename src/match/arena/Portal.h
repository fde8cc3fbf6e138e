#pragma once
// A portal of the map (a trigger tagged "Portal"): a character that walks in comes out of one of its exits.
// Portals are scene views with fixed ids (SceneViewIds::Portal(i) for the map's i-th portal), so the call
// of one client reaches the same portal everywhere.
//
// A character (tag "Player", with a Teleportable) entering the trigger is sent on only by the client that
// drives it (its owner; the master for bots), and only when the portal has exits and the character has
// not just come out of this portal: that client sends TriggerPortal (player id) to all. Every client then
// shows the enter effect, picks an exit (the only one, or one at random among several: each client draws
// its own, and the owner's stream brings the copies to the owner's choice), puts the character at the
// exit's position + its exitPoint, shows the exit effect there, and notes the character in the exit's
// arriving set. A character in an exit's arriving set is not sent on by that exit until it has left it
// once (any client forgets it on leaving), so it does not bounce straight back.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/ui/UiEvent.h"

namespace net {
struct CallInfo;
}

namespace bb {

class GameMap;
class MatchContext;
class Teleportable;

class Portal : public engine::Component {
 public:
  static constexpr const char* TriggerPortalCall = "TriggerPortal";

  // Where a character may come out; empty for an exit-only portal.
  std::vector<engine::Ref<Portal>> exits;
  engine::Vec3 exitPoint;  // offset from the portal's position at which characters appear
  std::string portalEnterVFX = "PortalEnter";
  std::string portalExitVFX = "PortalExit";
  std::string sound = "Portal";
  // The two looks, shown by RefreshGraphics; either may be empty.
  engine::Ref<engine::GameObject> normal;
  engine::Ref<engine::GameObject> exitOnly;
  // Raised on every client with the character that went in here / came out here.
  engine::UiEvent<Teleportable&> onPlayerEnter;
  engine::UiEvent<Teleportable&> onPlayerArrived;

  bool IsExitOnly() const { return exits.empty(); }
  // Player ids that came out here and have not left the trigger since.
  const std::vector<int>& Arriving() const { return arriving_; }

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // The call, on every client: the character of that id goes through (ignored when it has none here).
  // It counts only from the client that drives that character: its owner (whose actor number a human's
  // player id is) or the master (which drives the bots).
  void TriggerPortal(int playerId, const net::CallInfo& info);
  static void RegisterCalls();

  // Sends `character` through this portal to one of its exits, here.
  void DoEnterPortal(Teleportable& character);
  // Brings `character` out of this portal.
  void DoPortalArrive(Teleportable& character);
  // Shows the look that fits: normal with exits, exit-only without.
  void RefreshGraphics();

  // Gives every portal object of a built map its Portal: exits by the names the map gives, the exit point,
  // and its scene view through `context` (when given and the object has none yet). Call once, after the
  // map is built. Returns the portals in map order.
  static std::vector<Portal*> AttachAll(GameMap& map, MatchContext* context);

 private:
  Teleportable* CharacterOf(engine::Collider2D& other) const;
  void ShowEffect(const std::string& effect, engine::Vec3 at) const;

  std::vector<int> arriving_;
};

}  // namespace bb
