/*
 * Keeps the enabled characters as references that go empty when a character is gone, and finds the
 * match serving an object's room. The id lookup goes through Characters, which skips empty
 * entries.
 */
#include "match/character/CharacterMatch.h"

#include <algorithm>

#include "match/character/PlayerController.h"

namespace bb {

void CharacterMatch::Join(PlayerController& character) {
  // Leaving first drops any older entry, so joining in OnEnable and again in Start lists the
  // character once, at the end.
  Leave(character);
  characters_.emplace_back(&character);
}

void CharacterMatch::Leave(PlayerController& character) {
  std::erase_if(characters_, [&](const engine::Ref<PlayerController>& c) { return !c || c.get() == &character; });
}

std::vector<PlayerController*> CharacterMatch::Characters() const {
  std::vector<PlayerController*> live;
  for (const auto& c : characters_)
    if (c) live.push_back(c.get());
  return live;
}

PlayerController* CharacterMatch::CharacterOf(int playerId) const {
  for (PlayerController* c : Characters())
    if (c->playerId() == playerId) return c;
  return nullptr;
}

CharacterMatch* CharacterMatch::For(const engine::GameObject& object) {
  auto matches = engine::GameObject::FindObjectsOfType<CharacterMatch>();
  if (matches.empty()) return nullptr;
  MatchContext* context = MatchContext::For(object);
  for (CharacterMatch* m : matches)
    if (context != nullptr && m->context() == context) return m;
  return matches.front();
}

}  // namespace bb
