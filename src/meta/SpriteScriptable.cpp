/*
 * Turns a JSON resource and the character records into a table of picture names, then answers
 * lookups by hero or reward type. Parse checks every picture and every hero's icon before it
 * returns a table, so the lookups need no error path. Unlock rewards go through GetHeroIcon to the
 * character records; the other lookups return the table's own strings. Results are references, so
 * those into a table must not outlive it.
 */
#include "meta/SpriteScriptable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"

namespace bb {
namespace {

// GetHeroIcon returns a reference, so its empty answer needs a string that outlives the call.
const std::string& NoPicture() {
  static const std::string none;
  return none;
}

}  // namespace

const std::string& SpriteScriptable::GetHeroIcon(HeroType heroType) const {
  const shooter::CharacterData* data = shooter::FindCharacterData(characterDatas, static_cast<int>(heroType));
  return data ? data->icon : NoPicture();
}

const std::string& SpriteScriptable::GetGun(HeroType heroType) const {
  switch (heroType) {
    case HeroType::ShotGunner: return shotgunnerGunIcon;
    case HeroType::Sniper: return sniperGunIcon;
    default: return riflerGunIcon;
  }
}

const std::string& SpriteScriptable::GetHeroToken(HeroType heroType) const {
  switch (heroType) {
    case HeroType::ShotGunner: return shotgunnerToken;
    case HeroType::Sniper: return sniperToken;
    default: return riflerToken;
  }
}

const std::string& SpriteScriptable::GetRewardIcon(RewardType rewardType) const {
  switch (rewardType) {
    case RewardType::RiflerToken: return riflerToken;
    case RewardType::SniperToken: return sniperToken;
    case RewardType::ShotgunnerToken: return shotgunnerToken;
    case RewardType::Trophy: return trophy;
    case RewardType::RiflerUnlock: return GetHeroIcon(HeroType::Rifler);
    case RewardType::SniperUnlock: return GetHeroIcon(HeroType::Sniper);
    case RewardType::ShotgunnerUnlock: return GetHeroIcon(HeroType::ShotGunner);
    default: return coin;
  }
}

SpriteScriptable SpriteScriptable::Parse(std::string_view text, std::vector<shooter::CharacterData> characterDatas,
                                         std::string_view source) {
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw SpriteDataError(fmt::format("{}: needs a JSON object", source));
  SpriteScriptable table;
  // Pairs each JSON key with the field it fills, so one loop checks and copies them all.
  const std::pair<const char*, std::string*> pictures[] = {
      {"coin", &table.coin},
      {"trophy", &table.trophy},
      {"sniperToken", &table.sniperToken},
      {"shotgunnerToken", &table.shotgunnerToken},
      {"riflerToken", &table.riflerToken},
      {"sniperGunIcon", &table.sniperGunIcon},
      {"riflerGunIcon", &table.riflerGunIcon},
      {"shotgunnerGunIcon", &table.shotgunnerGunIcon},
  };
  for (const auto& [key, field] : pictures) {
    // The order matters: on a non-const object, root[key] inserts a null for a missing key, so
    // contains has to be asked first.
    if (!root.contains(key) || !root[key].is_string() || root[key].get_ref<const std::string&>().empty()) {
      throw SpriteDataError(fmt::format("{}: needs a picture name \"{}\"", source, key));
    }
    *field = root[key].get<std::string>();
  }
  table.characterDatas = std::move(characterDatas);
  // Runs after the records are moved in, because GetHeroIcon searches the table's own copy.
  for (HeroType hero : AllHeroTypes) {
    if (table.GetHeroIcon(hero).empty()) {
      throw SpriteDataError(
          fmt::format("{}: hero type {} has no character record with an icon", source, static_cast<int>(hero)));
    }
  }
  return table;
}

const SpriteScriptable& SpriteScriptable::Instance() {
  // The first call builds the table and later calls reuse it. If the build throws, the static
  // stays uninitialised and the next call tries again.
  static const SpriteScriptable instance = [] {
    auto text = engine::Resources::LoadText("Sprites");
    if (!text) throw SpriteDataError("Sprites: resource not found");
    return Parse(*text, shooter::LoadCharacterDatas());
  }();
  return instance;
}

}  // namespace bb
