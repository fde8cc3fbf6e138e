#include "match/weapons/WeaponSettings.h"

#include "engine/log/Log.h"

namespace bb {
namespace {

// How each shipped gun feels beyond the hero's numbers: the shotgun fans its pellets wide and short, the
// burst rifle shoots a little loose at middle range, the sniper rifle straight, fast and far.
void Author(WeaponSettings& s) {
  if (s.name == "Shotgun") {
    s.spread = 10;
    s.inaccuracy = 2;
    s.projectileSpeed = 30;
    s.projectileAcceleration = -18;
    s.maxDistance = 9;
    s.stampSize = {1.2f, 1.2f};
    s.kickbackAmount = 0.16f;
    s.maxAutoAimRange = 8;
  } else if (s.name == "BurstRifle") {
    s.inaccuracy = 3;
    s.projectileSpeed = 36;
    s.maxDistance = 16;
    s.rateOfBurst = 2.5f;
    s.stampSize = {1.0f, 1.0f};
    s.kickbackAmount = 0.08f;
  } else if (s.name == "SniperRifle") {
    s.inaccuracy = 0.5f;
    s.projectileSpeed = 60;
    s.maxDistance = 30;
    s.stampSize = {1.6f, 1.6f};
    s.kickbackAmount = 0.25f;
    s.maxAutoAimRange = 14;
  } else {
    engine::Log::Warning("Weapons", "no authored settings for weapon '{}'; using the defaults", s.name);
  }
}

}  // namespace

WeaponSettings AuthoredWeaponSettings(const shooter::WeaponData& data) {
  WeaponSettings settings;
  settings.name = data.name;
  settings.projectile = data.projectile;
  if (!data.shootSound.empty()) settings.shootSounds = {data.shootSound};
  Author(settings);
  return settings;
}

WeaponSettings TunedWeaponSettings(WeaponSettings authored, const WeaponStats& stats) {
  authored.damage = stats.damage;
  authored.clipSize = stats.clipSize;
  authored.rateOfFire = stats.rateOfFire;
  authored.clipReloadTime = stats.clipReloadTime;
  authored.numberOfProjectilesPerShot = stats.projectilesPerShot;
  authored.numberOfProjectilesPerBurst = stats.projectilesPerBurst;
  return authored;
}

WeaponSettings HeroWeaponSettings(const shooter::WeaponData& data, const HeroStatData& row, int level) {
  // The look only decides hit points, which the weapon does not use.
  WeaponStats stats = StartingStats(row, level, shooter::CharacterData{}, false).weapon;
  return TunedWeaponSettings(AuthoredWeaponSettings(data), stats);
}

}  // namespace bb
