#pragma once
// A bot's senses over the match scene, on the bot's character object: characters are the objects tagged
// "Player" (the bot's own object left out), crates "Crate", pickups "Pickup" (not yet collected), grenades
// "Grenade", all counted only while active; line of sight is a ray cast that any collider of the terrain (tag "Dest")
// blocks. The bot's position and velocity come from the object's movement while it has a body, else from
// its transform. What the scene cannot tell by itself the match wires in: the character keeps `body`
// current (name, grenade, fuel, weapon range, alive), and the match controller sets the hooks for the match
// state, the poison zone and, when it knows better than the defaults, the characters and grenade radii.
// Frame thread only.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "match/bots/BotSenses.h"

namespace bb {

class SceneBotSenses : public engine::Cloneable<SceneBotSenses>, public BotSenses {
 public:
  // The bot's own character as it reports itself; position and velocity here are ignored (read live).
  BotSelf body;
  // Started and not over; unset: always running (the practice scene has no match flow).
  std::function<bool()> matchRunning;
  // The map's poison zone while it exists; unset: no zone.
  std::function<std::optional<BotZone>()> zone;
  // Describes one "Player" object; unset: id -1, hp -1, alive while it has an enabled solid collider (a dead
  // character's colliders are switched off).
  std::function<BotCharacter(const engine::GameObject&)> describeCharacter;
  // Whether one "Pickup" object is a power-up (bots leave weapon pickups alone); unset: every pickup counts.
  std::function<bool(const engine::GameObject&)> isPowerUp;
  // The blast radius of one "Grenade" object; unset: defaultGrenadeRadius.
  std::function<float(const engine::GameObject&)> grenadeRadius;
  float defaultGrenadeRadius = 3;

  BotSelf Self() const override;
  bool MatchRunning() const override;
  std::vector<BotCharacter> Characters() const override;
  std::vector<engine::Vec2> Pickups() const override;
  std::vector<engine::Vec2> Crates() const override;
  std::vector<BotGrenade> Grenades() const override;
  std::optional<BotZone> Zone() const override;
  bool LineOfSight(engine::Vec2 from, engine::Vec2 to) const override;

 private:
  std::vector<const engine::GameObject*> Tagged(const char* tag) const;
};

}  // namespace bb
