#pragma once
// The numbers of one mounted weapon: what the weapon itself is authored with (spread, speeds, ranges,
// sounds: content, by the weapon's name) and what the hero's row of the game data decides (damage by level,
// clip, reload, rate of fire, pellets or burst). Every client builds the same settings for the same hero,
// level and weapon, so every client draws the same shots.
#include <string>
#include <vector>

#include "data/ProtoDataRecords.h"
#include "engine/core/Vec.h"
#include "match/CharacterStats.h"
#include "platform/WeaponData.h"

namespace bb {

struct WeaponSettings {
  std::string name;
  int damage = 0;              // per projectile, before the attacker's power-up bonus
  int ammo = 999;              // reserve at the start; a shot from an empty reserve is a dry shot
  float rateOfFire = 1;        // readiness regained per second: shots per second
  float clipReloadTime = 1;    // seconds per round regained while the clip is not full
  int clipSize = 3;            // rounds; one shot or one whole burst takes one round
  float rateOfBurst = 2;       // 1 / the pause after a burst's last shot, in seconds
  float maxAutoAimRange = 10;  // metres
  int numberOfProjectilesPerShot = 1;
  int numberOfProjectilesPerBurst = 1;
  float projectileSpeed = 36;        // metres per second
  float projectileAcceleration = 0;  // metres per second squared, along the flight
  float spread = 0;                  // degrees on each side of the aim over which a shot's pellets fan out
  float inaccuracy = 0;              // degrees: the whole shot turns by up to this either way
  bool destroyProjectileWhenOwnerDies = false;
  float sightRange = 3;
  float kickbackAmount = 0.1f;   // metres the gun jumps back on a shot
  engine::Vec2 stampSize{2, 2};  // terrain cut of a hit, metres
  float projectileLifetime = 0;  // seconds; 0: unlimited
  float maxDistance = 0;         // metres; 0: unlimited
  std::string projectile;        // effect-pool name of the projectile
  std::vector<std::string> shootSounds;
  std::vector<std::string> drySounds{"DryClick"};
  engine::Vec2 shootPoint{0.7f, 0.05f};  // muzzle, in the weapon's own frame
};

// The authored settings of a weapon (its projectile and shot sound from the weapon data), with the
// defaults above for a name that has none of its own. The hero's stats are not applied yet.
WeaponSettings AuthoredWeaponSettings(const shooter::WeaponData& data);

// The authored settings with the hero's stats applied: damage, clip, reload, rate of fire, and pellets per
// shot or shots per burst by hero.
WeaponSettings TunedWeaponSettings(WeaponSettings authored, const WeaponStats& stats);

// A hero's weapon at a level: the weapon data's entry tuned with the hero's row (level 1 and up).
WeaponSettings HeroWeaponSettings(const shooter::WeaponData& data, const HeroStatData& row, int level);

}  // namespace bb
