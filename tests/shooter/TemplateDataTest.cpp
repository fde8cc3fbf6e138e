// The template's authored data against the art and the maps that use it.
#include <filesystem>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/tiled/TiledMap.h"
#include "platform/CharacterData.h"
#include "platform/HatDatabase.h"
#include "platform/MenuMessage.h"
#include "platform/PowerUpData.h"
#include "platform/WeaponData.h"

namespace {

// Sheet name -> frame count, from the art's manifest.
std::map<std::string, int> SheetFrames() {
  // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void. A
  // missing manifest therefore yields an empty map, and the sheet lookups that follow fail instead
  // of crashing.
  auto text = engine::Resources::LoadText("SpriteSheets");
  EXPECT_TRUE(text);
  std::map<std::string, int> frames;
  if (!text) return frames;
  nlohmann::json manifest = nlohmann::json::parse(*text);
  // A sheet without a frameCount counts as one frame, leaving index 0 as its only valid frame. A
  // sheet without a name makes at() throw, which fails the test.
  for (const auto& sheet : manifest.at("sheets"))
    frames[sheet.at("name").get<std::string>()] = sheet.value("frameCount", 1);
  return frames;
}

TEST(TemplateData, EveryHeroTypeHasOneLookWhoseSheetsExist) {
  auto characters = shooter::LoadCharacterDatas();
  auto frames = SheetFrames();
  for (int heroType = 0; heroType < 3; ++heroType) {
    SCOPED_TRACE(heroType);
    // The result is used while the characters list is still alive, so keep that list in a local
    // variable.
    const shooter::CharacterData* data = shooter::FindCharacterData(characters, heroType);
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->maxHealth, 0);
    EXPECT_GT(data->moveSpeed, 0);
    EXPECT_GT(data->jumpForce, 0);
    EXPECT_FALSE(data->startingWeapon.empty());
    // Each look is a prefix: a look called "Hero" would need the sheets Hero_Idle, Hero_Run,
    // Hero_Jump, Hero_Fall and Hero_Death.
    for (const char* state : {"_Idle", "_Run", "_Jump", "_Fall", "_Death"})
      EXPECT_TRUE(frames.count(data->look + state)) << data->look << state;
    EXPECT_TRUE(frames.count(data->icon)) << data->icon;
  }
  // A type outside the 0 to 2 checked above gives null, not a fallback look.
  EXPECT_EQ(shooter::FindCharacterData(characters, 7), nullptr);
}

TEST(TemplateData, HatsPointAtFramesThatExistAndIndexMinusOneIsNoHat) {
  const auto& hats = shooter::HatDatabase::Instance();
  auto frames = SheetFrames();
  EXPECT_GE(hats.count(), 6);
  for (const auto& hat : hats.hats) {
    SCOPED_TRACE(hat.name);
    // These two must be ASSERTs: operator[] below would insert a missing sheet with 0 frames and
    // muddle the report. Frame indices count from 0, so a sheet of 4 frames allows 0 to 3.
    ASSERT_TRUE(frames.count(hat.visualSheet));
    ASSERT_TRUE(frames.count(hat.iconSheet));
    EXPECT_LT(hat.visualFrame, frames[hat.visualSheet]);
    EXPECT_LT(hat.iconFrame, frames[hat.iconSheet]);
  }
  // Both ends of the range are tried: -1 and count() give null, while 0 gives the address of the
  // stored entry itself, not of a copy.
  EXPECT_EQ(hats.HatAt(-1), nullptr);
  EXPECT_EQ(hats.HatAt(hats.count()), nullptr);
  EXPECT_EQ(hats.HatAt(0), &hats.hats[0]);
  auto inventory = shooter::SampleInventory::FromDatabase(hats);
  // Equal sizes are asserted before index 2 is read from both lists, which are expected to be in
  // the same order.
  ASSERT_EQ(inventory.items.size(), hats.hats.size());
  EXPECT_EQ(inventory.items[2].name, hats.hats[2].name);
}

// Each case pairs a broken text with a fragment the error must contain. Entries are numbered from
// 0, so the bad second hat is "entry 1". An exception of another type is not caught here and fails
// the test.
TEST(TemplateData, BrokenHatDataNamesTheEntryAtFault) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  for (Case c : {Case{"not json", "not JSON"}, Case{R"({"hat": []})", "no list 'hats'"},
                 Case{R"({"hats": [{"name": "A", "iconSheet": "x", "visualSheet": "y"}, {"name": 3}]})", "entry 1"},
                 Case{R"({"hats": [{"name": "A", "itemType": 4, "iconSheet": "x", "visualSheet": "y"}]})", "itemType"}}) {
    SCOPED_TRACE(c.text);
    try {
      shooter::HatDatabase::Parse(c.text);
      // Reached only if Parse returned normally. It records the failure without leaving the loop,
      // so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST(TemplateData, EveryPowerUpAMapCanSpawnIsDescribed) {
  auto powerUps = shooter::LoadPowerUpDatas();
  const shooter::PowerUpData* power = shooter::FindPowerUpData(powerUps, "PowerUp");
  ASSERT_NE(power, nullptr);
  EXPECT_TRUE(power->powerUp);
  int maps = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() / "maps")) {
    if (entry.path().extension() != ".tmj") continue;
    ++maps;
    engine::TiledMap map = engine::TiledMap::Load(entry.path());
    // A map without the property gives an empty list, which skips the loop and passes.
    std::string list = map.properties.String("spawnablePowerUps").value_or("");
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t comma = list.find(',', start);
      // For "A,B" the first pass takes "A" and moves start to 2; the second finds no comma, takes
      // "B" and stops. Spaces are not trimmed, so "A, B" would look up " B" and fail.
      std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      EXPECT_NE(shooter::FindPowerUpData(powerUps, name), nullptr) << name << " in " << entry.path().filename();
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // Without this minimum the test would pass having checked nothing if the folder held no maps.
  EXPECT_GE(maps, 4);
}

// One name per weapon everywhere: what the maps spawn and the looks start with is a weapon of the data, and
// its pictures are sheets of the art.
TEST(TemplateData, EveryWeaponAMapSpawnsOrALookHoldsIsDescribedWithSheetsThatExist) {
  auto weapons = shooter::LoadWeaponDatas();
  auto sheets = SheetFrames();
  for (const auto& weapon : weapons) {
    // All four pictures are required for each weapon; an empty name fails too unless a sheet has
    // that name.
    for (const std::string* sheet : {&weapon.sprite, &weapon.pickupSprite, &weapon.icon, &weapon.projectile})
      EXPECT_TRUE(sheets.count(*sheet)) << weapon.name << " names the missing sheet \"" << *sheet << "\"";
    // The data holds the sound's name without its extension, which is added here.
    EXPECT_TRUE(std::filesystem::exists(engine::Resources::Root() / "sounds" / (weapon.shootSound + ".wav"))) << weapon.name;
  }
  // Names from the looks, the map lists and the placed spawns are gathered first, so one check at
  // the end covers them all and can say where a bad name came from.
  std::vector<std::pair<std::string, std::string>> named;  // (weapon, where)
  for (const auto& look : shooter::LoadCharacterDatas()) named.emplace_back(look.startingWeapon, look.name);
  int maps = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() / "maps")) {
    if (entry.path().extension() != ".tmj") continue;
    ++maps;
    engine::TiledMap map = engine::TiledMap::Load(entry.path());
    const std::string where = entry.path().filename().string();
    std::string list = map.properties.String("spawnableWeapons").value_or("");
    for (std::size_t start = 0; start < list.size();) {
      std::size_t comma = list.find(',', start);
      named.emplace_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start), where);
      // Setting start to the size ends the loop after the last name. A trailing comma does the
      // same, so it adds no empty name.
      start = comma == std::string::npos ? list.size() : comma + 1;
    }
    for (const auto& placed : map.Flatten()) {
      for (const auto& object : placed.layer->objects) {
        if (object.type != "WeaponSpawn") continue;
        // The property is optional: a spawn that lacks it or leaves it empty names no weapon and
        // adds nothing to check.
        if (auto only = object.properties.String("onlySpawnThisHere"); only && !only->empty()) named.emplace_back(*only, where);
      }
    }
  }
  EXPECT_GE(maps, 4);
  for (const auto& [weapon, where] : named)
    EXPECT_NE(shooter::FindWeaponData(weapons, weapon), nullptr) << "\"" << weapon << "\" in " << where;
}

// The message is shared by the whole process, so the first check holds only if no earlier test
// left one pending. A second Set replaces the first instead of queuing, and Take empties the slot.
TEST(TemplateData, APendingMenuMessageIsShownOnce) {
  EXPECT_FALSE(shooter::MenuMessage::HasPending());
  shooter::MenuMessage::Set("Room is full");
  shooter::MenuMessage::Set("Game does not exist");
  ASSERT_TRUE(shooter::MenuMessage::HasPending());
  EXPECT_EQ(shooter::MenuMessage::Take(), "Game does not exist");
  EXPECT_FALSE(shooter::MenuMessage::Take());
}

}  // namespace
