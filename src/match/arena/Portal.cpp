/*
 * Moves characters between linked trigger areas by means of one call sent to the room. Entering a
 * trigger only sends that call, from the client that drives the character; the move happens in the
 * call's handler, which runs DoEnterPortal on this portal and DoPortalArrive on the chosen exit.
 * The two trigger handlers and the arrival share arriving_: arrival adds the player id, leaving
 * the trigger removes it, and an entry is ignored while it is listed. Portals do nothing on entry
 * until they have exits, which AttachAll links from the map's names.
 */
#include "match/arena/Portal.h"

#include <algorithm>

#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "match/GameMap.h"
#include "match/arena/ArenaMatch.h"
#include "match/arena/Teleportable.h"
#include "match/weapons/CombatHooks.h"
#include "net/engine/NetworkCalls.h"
#include "platform/EffectPool.h"
#include "platform/MatchContext.h"

namespace bb {
namespace {

constexpr const char* kLog = "Portal";

}  // namespace

void Portal::RegisterCalls() { net::NetworkCalls::Register<Portal>(TriggerPortalCall, &Portal::TriggerPortal); }

void Portal::Awake() {
  arriving_.clear();
  RefreshGraphics();
}

void Portal::RefreshGraphics() {
  if (normal) normal->SetActive(!IsExitOnly());
  if (exitOnly) exitOnly->SetActive(IsExitOnly());
}

Teleportable* Portal::CharacterOf(engine::Collider2D& other) const {
  engine::GameObject& target = TargetOf(other);
  if (!target.CompareTag(combat_tags::Player)) return nullptr;
  return target.GetComponent<Teleportable>();
}

void Portal::OnTriggerEnter2D(engine::Collider2D& other) {
  if (IsExitOnly()) return;
  Teleportable* character = CharacterOf(other);
  if (!character) return;
  engine::GameObject& object = TargetOf(other);
  MatchContext* context = MatchContext::For(object);
  // Each client's copy of the character can touch the trigger, so without this check one entry
  // would send several calls and move the character several times.
  if (!context || !context->InRoom() || !context->Drives(object)) return;
  const int id = character->PlayerId();
  // DoPortalArrive put the character here, so this entry comes from the arrival itself and must
  // not send it on again.
  if (std::find(arriving_.begin(), arriving_.end(), id) != arriving_.end()) return;
  // The portal's own context: with several rooms in one scene (tests), the call goes out on the room of
  // the character, through its copy of this portal.
  context->SendCall(gameObject(), TriggerPortalCall, net::CallTarget::All, {net::Value(id)});
}

// Runs without asking who drives the character, because DoPortalArrive fills the list on every
// client and each must clear its own.
void Portal::OnTriggerExit2D(engine::Collider2D& other) {
  Teleportable* character = CharacterOf(other);
  if (!character) return;
  const int id = character->PlayerId();
  arriving_.erase(std::remove(arriving_.begin(), arriving_.end(), id), arriving_.end());
}

void Portal::TriggerPortal(int playerId, const net::CallInfo& info) {
  MatchContext* context = MatchContext::For(gameObject());
  // Inside a room, a call from player 4 that names player 7 passes only if 4 is the master;
  // outside a room the sender is not checked.
  if (context && context->InRoom() && info.sender != playerId && info.sender != context->room()->MasterActor()) {
    engine::Log::Warning(kLog, "player {} may not send player {} through \"{}\"; call dropped", info.sender, playerId,
                         gameObject().name);
    return;
  }
  ArenaMatch* match = ArenaMatch::For(gameObject());
  Teleportable* character = match ? match->FindCharacter(playerId) : nullptr;
  if (!character) {
    engine::Log::Info(kLog, "no character of player {} here to go through \"{}\"", playerId, gameObject().name);
    return;
  }
  DoEnterPortal(*character);
}

void Portal::DoEnterPortal(Teleportable& character) {
  ShowEffect(portalEnterVFX, transform().position() + exitPoint);
  // Shown before an exit is looked for, so it appears even when no exit is left.
  std::vector<Portal*> live;
  for (const auto& exit : exits) {
    // An exit's reference may have become empty since it was linked; choosing among the live ones
    // keeps the draw from landing on nothing.
    if (exit) live.push_back(exit.get());
  }
  if (live.empty()) return;
  Portal* exit = live.size() < 2
                     ? live.front()
                     : live[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(live.size())))];
  // The exit raises its onPlayerArrived before this portal raises onPlayerEnter, so listeners of
  // the latter find the character already moved.
  exit->DoPortalArrive(character);
  onPlayerEnter.Invoke(character);
}

void Portal::DoPortalArrive(Teleportable& character) {
  const int id = character.PlayerId();
  // Noted before Teleport, so the exit's trigger finds the id however soon the entry is reported.
  // The search keeps the id from being listed twice.
  if (std::find(arriving_.begin(), arriving_.end(), id) == arriving_.end()) arriving_.push_back(id);
  const engine::Vec3 at = transform().position() + exitPoint;
  character.Teleport(at);
  ShowEffect(portalExitVFX, at);
  if (!sound.empty()) engine::Sounds::PlayAt(sound, at.xy());
  onPlayerArrived.Invoke(character);
}

void Portal::ShowEffect(const std::string& effect, engine::Vec3 at) const {
  if (effect.empty()) return;
  ArenaMatch* match = ArenaMatch::For(gameObject());
  if (shooter::EffectPool* effects = match ? match->Effects() : nullptr) effects->Spawn(effect, at);
}

std::vector<Portal*> Portal::AttachAll(GameMap& map, MatchContext* context) {
  std::vector<Portal*> portals;
  // Only indices that have both a layout and an object are used.
  const std::size_t count = std::min(map.portals.size(), map.portalObjects.size());
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject* object = map.portalObjects[i].get();
    if (!object) {
      // The empty entry keeps portals[i] in step with map.portals[i], which the second pass relies
      // on; callers must expect nulls in the result.
      portals.push_back(nullptr);
      continue;
    }
    Portal* portal = object->GetComponent<Portal>();
    if (!portal) portal = &object->AddComponent<Portal>();
    portal->exitPoint = map.portals[i].exitPoint;
    portals.push_back(portal);
  }
  // A second pass, because an exit may name a portal that comes later in the map and has only now
  // got its component.
  for (std::size_t i = 0; i < count; ++i) {
    if (!portals[i]) continue;
    portals[i]->exits.clear();
    for (const std::string& name : map.portals[i].exits) {
      auto found = std::find_if(map.portals.begin(), map.portals.begin() + static_cast<std::ptrdiff_t>(count),
                                [&](const PortalLayout& layout) { return layout.name == name; });
      const auto index = static_cast<std::size_t>(found - map.portals.begin());
      // The end test must come first, since index is past the last portal when nothing was found.
      // A portal whose names all fail ends up exit-only.
      if (found == map.portals.begin() + static_cast<std::ptrdiff_t>(count) || !portals[index]) {
        engine::Log::Warning(kLog, "portal \"{}\" names an exit \"{}\" the map does not have", map.portals[i].name,
                             name);
        continue;
      }
      portals[i]->exits.emplace_back(portals[index]);
    }
    portals[i]->RefreshGraphics();
    // View id 0 means the object has no view yet; one that has its view keeps it.
    if (context && context->ViewIdOf(portals[i]->gameObject()) == 0)
      context->AddSceneView(portals[i]->gameObject(), map.portals[i].viewId);
  }
  return portals;
}

}  // namespace bb
