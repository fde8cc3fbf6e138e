#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteSheets.h"
#include "engine/resources/Resources.h"
#include "meta/SpriteScriptable.h"

namespace {

using bb::HeroType;
using bb::RewardType;
using bb::SpriteDataError;
using bb::SpriteScriptable;

constexpr const char* Table = R"({"coin": "C", "trophy": "T", "sniperToken": "ST", "shotgunnerToken": "GT",
    "riflerToken": "RT", "sniperGunIcon": "SG", "riflerGunIcon": "RG", "shotgunnerGunIcon": "GG"})";

std::vector<shooter::CharacterData> Characters() {
  // Out of hero order, with a second Rifler record that must not win over the first.
  std::vector<shooter::CharacterData> datas(4);
  datas[0].heroType = 2, datas[0].icon = "SniperFace";
  datas[1].heroType = 1, datas[1].icon = "RiflerFace";
  datas[2].heroType = 0, datas[2].icon = "ShotgunFace";
  datas[3].heroType = 1, datas[3].icon = "OtherRiflerFace";
  return datas;
}

TEST(SpriteScriptable, EachLookupGivesItsOwnPicture) {
  SpriteScriptable table = SpriteScriptable::Parse(Table, Characters());
  struct HeroCase {
    HeroType hero;
    const char *icon, *gun, *token;
  };
  for (const HeroCase& c : std::vector<HeroCase>{{HeroType::ShotGunner, "ShotgunFace", "GG", "GT"},
                                                 {HeroType::Rifler, "RiflerFace", "RG", "RT"},
                                                 {HeroType::Sniper, "SniperFace", "SG", "ST"}}) {
    SCOPED_TRACE(static_cast<int>(c.hero));
    EXPECT_EQ(table.GetHeroIcon(c.hero), c.icon);
    EXPECT_EQ(table.GetGun(c.hero), c.gun);
    EXPECT_EQ(table.GetHeroToken(c.hero), c.token);
  }
  const HeroType notAHero = static_cast<HeroType>(9);
  EXPECT_EQ(table.GetGun(notAHero), "RG");
  EXPECT_EQ(table.GetHeroToken(notAHero), "RT");
  EXPECT_EQ(table.GetHeroIcon(notAHero), "");

  struct RewardCase {
    RewardType reward;
    const char* icon;
  };
  for (const RewardCase& c : std::vector<RewardCase>{{RewardType::Coin, "C"},
                                                     {RewardType::RiflerToken, "RT"},
                                                     {RewardType::SniperToken, "ST"},
                                                     {RewardType::ShotgunnerToken, "GT"},
                                                     {RewardType::Trophy, "T"},
                                                     {RewardType::RiflerUnlock, "RiflerFace"},
                                                     {RewardType::SniperUnlock, "SniperFace"},
                                                     {RewardType::ShotgunnerUnlock, "ShotgunFace"},
                                                     {static_cast<RewardType>(42), "C"}}) {
    SCOPED_TRACE(static_cast<int>(c.reward));
    EXPECT_EQ(table.GetRewardIcon(c.reward), c.icon);
  }
}

TEST(SpriteScriptable, RefusesATableWithAMissingPictureOrAHeroWithoutPortrait) {
  EXPECT_THROW(SpriteScriptable::Parse("[]", Characters()), SpriteDataError);
  EXPECT_THROW(SpriteScriptable::Parse(R"({"coin": "C"})", Characters()), SpriteDataError);
  std::string emptyTrophy = Table;
  emptyTrophy.replace(emptyTrophy.find("\"T\""), 3, "\"\"");
  EXPECT_THROW(SpriteScriptable::Parse(emptyTrophy, Characters()), SpriteDataError);
  auto noSniper = Characters();
  noSniper.erase(noSniper.begin());
  EXPECT_THROW(SpriteScriptable::Parse(Table, noSniper), SpriteDataError);
}

}  // namespace

namespace {

// The shipped table against the art: every picture the HUD and the menus ask for is a UI picture of the
// sprite manifest whose file is committed.
TEST(SpriteScriptable, EveryHeroGunTokenAndRewardHasAShippedPicture) {
  const SpriteScriptable& table = SpriteScriptable::Instance();
  auto expectPicture = [](const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(name.empty());
    const engine::SpriteSheetInfo* sheet = engine::SpriteSheets::Info(name);
    ASSERT_NE(sheet, nullptr) << "not in the sprite manifest";
    EXPECT_EQ(sheet->file.rfind("ui/", 0), 0u) << "a UI picture, not a world sprite: " << sheet->file;
    EXPECT_TRUE(engine::Resources::Exists(sheet->file)) << sheet->file;
  };
  for (HeroType hero : bb::AllHeroTypes) {
    SCOPED_TRACE(static_cast<int>(hero));
    expectPicture(table.GetHeroIcon(hero));
    expectPicture(table.GetGun(hero));
    expectPicture(table.GetHeroToken(hero));
  }
  for (int reward = 0; reward <= static_cast<int>(RewardType::ShotgunnerUnlock); ++reward) {
    SCOPED_TRACE(reward);
    expectPicture(table.GetRewardIcon(static_cast<RewardType>(reward)));
  }
  EXPECT_EQ(&SpriteScriptable::Instance(), &table);
}

}  // namespace
