#pragma once
// One weapon a character can start with or a map can spawn. Its name is the one the maps list in
// spawnableWeapons and onlySpawnThisHere and the looks name as startingWeapon; its pictures are sheets of
// the sprite manifest. The hero's stats (damage, clip, reload, rate of fire, projectiles) come from the game
// data, not from here (the character sets them on the weapon it mounts).
#include <string>
#include <vector>

namespace shooter {

struct WeaponData {
  std::string name;
  std::string sprite;        // the gun held in the hand
  std::string pickupSprite;  // the animated pickup lying on the map
  std::string icon;          // the HUD picture
  std::string projectile;    // its projectile's sheet, also the projectile's effect-pool name
  std::string shootSound;    // a sound of assets/sounds, without the ".wav"
};

// Every entry of the resource "Weapons" (assets/data/Weapons.json), in file order; raises
// std::runtime_error naming the entry at fault (also for a name given twice).
std::vector<WeaponData> LoadWeaponDatas();
const WeaponData* FindWeaponData(const std::vector<WeaponData>& datas, const std::string& name);

}  // namespace shooter
