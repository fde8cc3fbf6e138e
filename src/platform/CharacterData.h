#pragma once
// What the template knows of one hero look: its numbers, its starting weapon and its sounds. heroType is the
// number of the game's HeroType (ShotGunner 0, Rifler 1, Sniper 2).
#include <string>
#include <vector>

namespace shooter {

struct CharacterData {
  int heroType = 0;
  std::string name;
  std::string icon;            // sprite sheet name of the portrait icon
  std::string look;            // prefix of the look's sheets ("<look>_Run", "<look>_Jump"...)
  int maxHealth = 100;
  float moveSpeed = 6;         // metres per second
  float jumpForce = 11;        // upward metres per second at take-off
  std::string startingWeapon;  // weapon prefab name; empty: none
  int grenades = 1;            // grenades carried
  std::vector<std::string> footstepSounds;
  float footstepPitch = 1;     // how high this hero's steps sound (1: as recorded)
  std::vector<std::string> jumpSounds;
  std::vector<std::string> landingSounds;
};

// Every look of the resource "Characters" (assets/data/Characters.json), in file order. Raises
// std::runtime_error naming the entry at fault when the file is missing or malformed.
std::vector<CharacterData> LoadCharacterDatas();
// The first look of that hero type, or nullptr.
const CharacterData* FindCharacterData(const std::vector<CharacterData>& datas, int heroType);

}  // namespace shooter
