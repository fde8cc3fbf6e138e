/*
 * Answers the bot's questions about the match from the live scene. Characters, pickups, crates and
 * grenades are found by tag through Tagged, and line of sight comes from a physics raycast.
 * Details the scene cannot tell, such as hit points, blast radius or the zone, come from optional
 * callbacks, with a plain default when one is not set. Nothing is cached, so each call reflects
 * the scene at that moment.
 */
#include "match/bots/SceneBotSenses.h"

#include <string_view>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/weapons/CombatHooks.h"
#include "platform/Movement.h"
#include "platform/Pickups.h"

namespace bb {

namespace {

// Stands in for being alive when no callback describes the character: one enabled collider that is
// not a trigger, on the object or its children, is enough.
bool HasSolidCollider(const engine::GameObject& object) {
  for (const engine::Collider2D* collider : object.GetComponentsInChildren<engine::Collider2D>())
    if (collider->isActiveAndEnabled() && !collider->isTrigger) return true;
  return false;
}

// Either sign will do: the collider belongs to a destructible terrain, or its target carries the
// destructible tag.
bool IsTerrain(const engine::Collider2D& collider) {
  return engine::DestructibleTerrain::FromCollider(&collider) != nullptr ||
         TargetOf(collider).CompareTag(combat_tags::Destructible);
}

}  // namespace

// Leaves out the bot's own object as well as destroyed and inactive ones, and returns an empty
// list when there is no world. The raw pointers are meant for immediate use, as the callers here
// do.
std::vector<const engine::GameObject*> SceneBotSenses::Tagged(const char* tag) const {
  std::vector<const engine::GameObject*> found;
  if (!engine::World::HasCurrent()) return found;
  // Every bot scans the whole scene several times a step: the tag is compared in place (no string made per
  // object) and first, as it rules out nearly every object.
  const std::string_view wanted(tag);
  for (const engine::GameObject* object : engine::World::Current().Objects()) {
    if (object->tag != wanted || object == &gameObject() || object->destroyed()) continue;
    if (object->activeInHierarchy()) found.push_back(object);
  }
  return found;
}

BotSelf SceneBotSenses::Self() const {
  // The stored body supplies all that is not motion; position and velocity are then overwritten
  // from the rigidbody, or from the transform with zero velocity when there is none.
  BotSelf self = body;
  const auto* movement = GetComponent<shooter::Movement>();
  if (movement && movement->hasRigidbody()) {
    self.position = movement->position();
    self.velocity = movement->velocity();
  } else {
    self.position = transform().position().xy();
    self.velocity = {};
  }
  return self;
}

// Without a callback the match counts as running, so a bot in a bare scene still acts.
bool SceneBotSenses::MatchRunning() const { return matchRunning ? matchRunning() : true; }

std::vector<BotCharacter> SceneBotSenses::Characters() const {
  std::vector<BotCharacter> characters;
  for (const engine::GameObject* object : Tagged(combat_tags::Player)) {
    if (describeCharacter) {
      characters.push_back(describeCharacter(*object));
      continue;
    }
    // Without a callback the id and hit points keep their default of -1, meaning unknown.
    BotCharacter character;
    character.position = object->transform().position().xy();
    character.alive = HasSolidCollider(*object);
    characters.push_back(character);
  }
  return characters;
}

std::vector<engine::Vec2> SceneBotSenses::Pickups() const {
  std::vector<engine::Vec2> pickups;
  for (const engine::GameObject* object : Tagged(combat_tags::Pickup)) {
    // A collected pickup hides at once but lies there until the room removes it.
    const auto* pickup = object->GetComponent<shooter::Pickup>();
    // If no power-up test is set, each uncollected pickup counts as one.
    if ((pickup && pickup->collected()) || (isPowerUp && !isPowerUp(*object))) continue;
    pickups.push_back(object->transform().position().xy());
  }
  return pickups;
}

std::vector<engine::Vec2> SceneBotSenses::Crates() const {
  std::vector<engine::Vec2> crates;
  for (const engine::GameObject* object : Tagged(combat_tags::Crate))
    crates.push_back(object->transform().position().xy());
  return crates;
}

std::vector<BotGrenade> SceneBotSenses::Grenades() const {
  std::vector<BotGrenade> grenades;
  for (const engine::GameObject* object : Tagged("Grenade"))
    grenades.push_back(
        {object->transform().position().xy(), grenadeRadius ? grenadeRadius(*object) : defaultGrenadeRadius});
  return grenades;
}

std::optional<BotZone> SceneBotSenses::Zone() const { return zone ? zone() : std::nullopt; }

bool SceneBotSenses::LineOfSight(engine::Vec2 from, engine::Vec2 to) const {
  const float distance = engine::Vec2::Distance(from, to);
  // Equal points leave the ray without a direction, and nothing can stand between them.
  if (distance <= 0) return true;
  engine::QueryFilter filter;
  filter.includeTriggers = false;
  // All hits are examined, not just the first, because a character or crate in front must not hide
  // the terrain behind it. Hits on anything but terrain do not block the view.
  for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(from, to - from, distance, filter))
    if (hit.collider && IsTerrain(*hit.collider)) return false;
  return true;
}

}  // namespace bb
