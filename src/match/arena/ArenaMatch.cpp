/*
 * Ties arena objects to their match and checks who may drive them. A scene can hold several
 * matches, so the lookups compare the MatchContext as well as the type or player id.
 */
#include "match/arena/ArenaMatch.h"

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "match/arena/Teleportable.h"
#include "platform/MatchContext.h"

namespace bb {

Teleportable* ArenaMatch::FindCharacter(int playerId) const {
  for (Teleportable* character : engine::GameObject::FindObjectsOfType<Teleportable>()) {
    if (character->PlayerId() != playerId) continue;
    // The character is found through the Teleportable interface; its game object is reached only
    // through the component behind it.
    auto* component = dynamic_cast<engine::Component*>(character);
    if (component == nullptr || component->gameObject().destroyed()) continue;
    if (MatchContext::For(component->gameObject()) == Context()) return character;
  }
  return nullptr;
}

ArenaMatch* ArenaMatch::For(const engine::GameObject& object) {
  const std::vector<ArenaMatch*> matches = engine::GameObject::FindObjectsOfType<ArenaMatch>();
  if (matches.empty()) return nullptr;
  if (matches.size() == 1) return matches.front();
  MatchContext* context = MatchContext::For(object);
  for (ArenaMatch* match : matches) {
    if (match->Context() == context) return match;
  }
  // With several matches and none of this context, the first one serves.
  return matches.front();
}

bool SentByMaster(const engine::GameObject& object, const net::CallInfo& info) {
  MatchContext* context = MatchContext::For(object);
  if (!context || !context->InRoom()) return true;
  if (info.sender == context->room()->MasterActor()) return true;
  engine::Log::Warning("Arena", "player {} is not the master and may not drive \"{}\"; call dropped", info.sender,
                       object.name);
  return false;
}

void ArenaMatchLink::Reset(ArenaMatch* match) {
  match_ = match;
  auto* component = dynamic_cast<engine::Component*>(match);
  // An empty weak_ptr also counts as expired, so this flag keeps a match that is not a component
  // from reading as gone in Get.
  component_ = component != nullptr;
  life_ = component ? std::weak_ptr<const bool>(component->lifeToken()) : std::weak_ptr<const bool>();
}

ArenaMatch* ArenaMatchLink::Get() const {
  if (component_ && life_.expired()) return nullptr;
  return match_;
}

}  // namespace bb
