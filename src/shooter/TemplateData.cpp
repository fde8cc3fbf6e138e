// Reading the template's authored data: hero looks, power-ups, weapons and hats.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "platform/CharacterData.h"
#include "platform/HatDatabase.h"
#include "platform/PowerUpData.h"
#include "platform/WeaponData.h"

namespace shooter {
namespace {

using nlohmann::json;

// Both failures, a missing resource and bad JSON, leave as a runtime_error naming the resource, so
// callers need not know the JSON library's exceptions.
json ReadResource(const char* name) {
  auto text = engine::Resources::LoadText(name);
  if (!text) throw std::runtime_error(std::string("resource '") + name + "' is missing");
  try {
    return json::parse(*text);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("resource '") + name + "' is not JSON: " + e.what());
  }
}

// Returns a reference into the document, so the caller must keep the document alive while it walks
// the list.
const json& ListOf(const json& document, const char* resource, const char* key) {
  // The order matters: operator[] on a const document must not be asked for a key that is absent.
  if (!document.is_object() || !document.contains(key) || !document[key].is_array())
    throw std::runtime_error(std::string("resource '") + resource + "' has no list '" + key + "'");
  return document[key];
}

// Reads one entry with the library's typed getters, naming the entry when a field has the wrong kind.
template <typename Read>
auto ReadEntry(const char* resource, std::size_t index, Read read) {
  try {
    // Only the library's exceptions are reworded here; a runtime_error thrown by the reader itself
    // passes through with its own text. Entries count from 0, so "entry 2" is the third.
    return read();
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("resource '") + resource + "' entry " + std::to_string(index) + ": " +
                             e.what());
  }
}

// An absent key gives an empty list, while a value of another kind throws and is reported by
// ReadEntry.
std::vector<std::string> Strings(const json& entry, const char* key) {
  return entry.value(key, std::vector<std::string>{});
}

}  // namespace

// Builds the whole list or throws: one bad entry fails the load, and no partial list is returned.
std::vector<CharacterData> LoadCharacterDatas() {
  json document = ReadResource("Characters");
  const json& list = ListOf(document, "Characters", "characters");
  std::vector<CharacterData> datas;
  for (std::size_t i = 0; i < list.size(); ++i) {
    datas.push_back(ReadEntry("Characters", i, [&] {
      const json& e = list[i];
      CharacterData d;
      // Fields read with at() are required and throw when absent; those read with value() fall
      // back to the default given. Either way a value of the wrong kind throws.
      d.heroType = e.at("heroType").get<int>();
      d.name = e.at("name").get<std::string>();
      d.icon = e.value("icon", "");
      d.look = e.at("look").get<std::string>();
      d.maxHealth = e.at("maxHealth").get<int>();
      d.moveSpeed = e.at("moveSpeed").get<float>();
      d.jumpForce = e.at("jumpForce").get<float>();
      d.startingWeapon = e.value("startingWeapon", "");
      d.grenades = e.value("grenades", 1);
      d.footstepSounds = Strings(e, "footstepSounds");
      d.jumpSounds = Strings(e, "jumpSounds");
      d.landingSounds = Strings(e, "landingSounds");
      d.footstepPitch = e.value("footstepPitch", 1.0f);
      if (d.footstepPitch <= 0) throw std::runtime_error("footstepPitch must be positive");
      // Tested after the conversion to int, so a maxHealth of 0.5 is cut to 0 and refused.
      if (d.maxHealth <= 0) throw std::runtime_error("resource 'Characters' entry " + std::to_string(i) +
                                                     ": maxHealth must be positive");
      return d;
    }));
  }
  return datas;
}

// Returns the first match, or nullptr. The pointer leads into the caller's vector and is good only
// while that vector lives and is not changed.
const CharacterData* FindCharacterData(const std::vector<CharacterData>& datas, int heroType) {
  for (const auto& data : datas)
    if (data.heroType == heroType) return &data;
  return nullptr;
}

std::vector<PowerUpData> LoadPowerUpDatas() {
  json document = ReadResource("PowerUps");
  const json& list = ListOf(document, "PowerUps", "powerUps");
  std::vector<PowerUpData> datas;
  for (std::size_t i = 0; i < list.size(); ++i) {
    datas.push_back(ReadEntry("PowerUps", i, [&] {
      // Only the name is required. Each effect left out reads as 0 or false, so an entry lists
      // just what it gives.
      const json& e = list[i];
      PowerUpData d;
      d.name = e.at("name").get<std::string>();
      d.sprite = e.value("sprite", "");
      d.addedHealth = e.value("addedHealth", 0);
      d.fullHealth = e.value("fullHealth", false);
      d.addedShield = e.value("addedShield", 0);
      d.fullShield = e.value("fullShield", false);
      d.fullAmmo = e.value("fullAmmo", false);
      d.powerUp = e.value("powerUp", false);
      return d;
    }));
  }
  return datas;
}

// Names must match exactly, including case. Of two entries with one name, the first is found.
const PowerUpData* FindPowerUpData(const std::vector<PowerUpData>& datas, const std::string& name) {
  for (const auto& data : datas)
    if (data.name == name) return &data;
  return nullptr;
}

std::vector<WeaponData> LoadWeaponDatas() {
  json document = ReadResource("Weapons");
  const json& list = ListOf(document, "Weapons", "weapons");
  std::vector<WeaponData> datas;
  for (std::size_t i = 0; i < list.size(); ++i) {
    datas.push_back(ReadEntry("Weapons", i, [&] {
      const json& e = list[i];
      WeaponData d;
      d.name = e.at("name").get<std::string>();
      d.sprite = e.at("sprite").get<std::string>();
      d.pickupSprite = e.at("pickupSprite").get<std::string>();
      d.icon = e.value("icon", "");
      d.projectile = e.value("projectile", "");
      d.shootSound = e.value("shootSound", "");
      // The list holds only the earlier entries at this point, so the error names the later of the
      // two. Since lookups stop at the first match, a second weapon of that name could never be
      // found.
      if (FindWeaponData(datas, d.name))
        throw std::runtime_error("resource 'Weapons' entry " + std::to_string(i) + ": \"" + d.name + "\" is named twice");
      return d;
    }));
  }
  return datas;
}

const WeaponData* FindWeaponData(const std::vector<WeaponData>& datas, const std::string& name) {
  for (const auto& data : datas)
    if (data.name == name) return &data;
  return nullptr;
}

// Takes the text itself, so a database can be made without the resource system; the errors still
// speak of the resource 'Hats'.
HatDatabase HatDatabase::Parse(const std::string& text) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("resource 'Hats' is not JSON: ") + e.what());
  }
  const json& list = ListOf(document, "Hats", "hats");
  HatDatabase database;
  for (std::size_t i = 0; i < list.size(); ++i) {
    database.hats.push_back(ReadEntry("Hats", i, [&] {
      const json& e = list[i];
      CosmeticItem item;
      item.name = e.at("name").get<std::string>();
      // A missing itemType counts as 0, the hat type; any other number fails the whole load.
      int type = e.value("itemType", 0);
      if (type != static_cast<int>(CosmeticItemType::Hat))
        throw std::runtime_error("resource 'Hats' entry " + std::to_string(i) + ": itemType must be 0 (hat)");
      item.iconSheet = e.at("iconSheet").get<std::string>();
      item.iconFrame = e.value("iconFrame", 0);
      item.visualSheet = e.at("visualSheet").get<std::string>();
      item.visualFrame = e.value("visualFrame", 0);
      return item;
    }));
  }
  return database;
}

const HatDatabase& HatDatabase::Instance() {
  // Read on the first call and shared from then on. If loading throws, the static stays
  // uninitialised, so the exception reaches the caller and the next call tries again.
  static const HatDatabase database = [] {
    auto text = engine::Resources::LoadText("Hats");
    if (!text) throw std::runtime_error("resource 'Hats' is missing");
    return Parse(*text);
  }();
  return database;
}

}  // namespace shooter
