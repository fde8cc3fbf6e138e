#pragma once
// The one picture table of the game: hero portraits, gun pictures, upgrade tokens and reward icons, used
// by the match HUD and by every menu view. Pictures are sheet names of the art's sprite manifest (drawn
// with engine::SpriteSheets::Frame). The table is the resource "Sprites" (assets/data/Sprites.json):
//   {"coin": "Coin", "trophy": "Trophy", "sniperToken": "SniperToken", "shotgunnerToken": "ShotgunnerToken",
//    "riflerToken": "RiflerToken", "sniperGunIcon": "SniperRifleIcon", "riflerGunIcon": "BurstRifleIcon",
//    "shotgunnerGunIcon": "ShotgunIcon"}
// and the hero portraits are the icons of the shooter template's character records ("Characters").
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/ProtoDataRecords.h"
#include "platform/CharacterData.h"

namespace bb {

class SpriteDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SpriteScriptable {
 public:
  std::string coin;
  std::string trophy;
  std::string sniperToken;
  std::string shotgunnerToken;
  std::string riflerToken;
  std::string sniperGunIcon;
  std::string riflerGunIcon;
  std::string shotgunnerGunIcon;
  std::vector<shooter::CharacterData> characterDatas;

  // The icon of the first character record of that hero type; empty for a value that is no hero.
  const std::string& GetHeroIcon(HeroType heroType) const;
  // ShotGunner and Sniper have their own; any other value gets the Rifler's.
  const std::string& GetGun(HeroType heroType) const;
  const std::string& GetHeroToken(HeroType heroType) const;
  // Tokens and the trophy have their own icon, an unlock shows the hero's portrait, a coin (or any value
  // that is no reward) the coin.
  const std::string& GetRewardIcon(RewardType rewardType) const;

  // Reads the table with these character records; raises SpriteDataError when a picture is missing or
  // empty, or when a hero type has no character record with an icon.
  static SpriteScriptable Parse(std::string_view text, std::vector<shooter::CharacterData> characterDatas,
                                std::string_view source = "Sprites");
  // The shared table, read from "Sprites" and the template's "Characters" on first use (raises
  // SpriteDataError, or the template's std::runtime_error, when they are missing or malformed).
  static const SpriteScriptable& Instance();
};

}  // namespace bb
