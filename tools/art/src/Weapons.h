#pragma once
// The heroes' guns, drawn facing right in their own frame space; shared by the weapon sheets, the weapon
// pickups and the menu's gun pictures.
#include <string>

#include "Sheet.h"

namespace art {

struct GunInfo {
  const char* name;
  int width;
  int height;
  Point grip;    // where the hand holds it (the sheet's pivot)
  Point muzzle;  // where shots and the muzzle flash start
};

// In HeroType order: ShotGunner's shotgun, Rifler's burst rifle, Sniper's long rifle.
inline constexpr GunInfo kGuns[] = {
    {"Shotgun", 96, 48, {30, 24}, {92, 21}},
    {"BurstRifle", 112, 48, {36, 22}, {109, 21}},
    {"SniperRifle", 144, 48, {42, 24}, {141, 22}},
};

std::string DrawGun(int index);

}  // namespace art
