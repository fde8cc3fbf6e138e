#pragma once
// What a character starts a match with, from the two places its numbers live: the game data's hero row
// (the sheet: hit points by level for the local human, attack, clip, reload, rate of fire, projectiles)
// and the template's look (its maxHealth, which bots keep; move speed and jump force stay on the look).
#include "data/ProtoDataRecords.h"
#include "platform/CharacterData.h"

namespace bb {

// The hero's stats handed to its weapon, on every client and for bots as well.
struct WeaponStats {
  int damage = 0;
  int clipSize = 0;
  float rateOfFire = 0;      // shots (or bursts' shots) per second
  float clipReloadTime = 0;  // seconds per round regained
  int projectilesPerShot = 1;
  int projectilesPerBurst = 1;
};

struct CharacterStats {
  int maxHealth = 0;
  WeaponStats weapon;
};

// `level` is the record's hero level (1 and up). The local human's hit points come from the sheet by
// level; every other character (bots, and copies until the owner's numbers arrive) keeps the look's.
// ShotGunner fires its projectiles as the pellets of one shot, Rifler as a burst of single shots, Sniper
// single shots.
CharacterStats StartingStats(const HeroStatData& row, int level, const shooter::CharacterData& look, bool localHuman);

}  // namespace bb
