/*
 * Checks how the player profile is created, written as JSON, read back and paid its rewards. One
 * shared profile lives in memory and is stored as text under the key "PM", so the fixture clears
 * both before each test and installs a table of three milestones. Tests of storage change the
 * shared profile, call Save and then look at the stored text or load it again. Tests of parsing
 * and rewards mostly work on separate values from FromJson or Fresh, which leave the shared
 * profile alone.
 */
#include <memory>

#include <gtest/gtest.h>

#include "data/ProtoDataLoader.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/PlayerModel.h"

namespace {

using bb::HeroType;
using bb::PlayerModel;
using bb::RewardType;
using engine::PlayerPrefs;

// The text of a new profile, compared character by character, so a changed member order or added
// spacing fails the tests. The heroes stand in the order 0, 2, 1 rather than by number. An unset
// name is written as null and no hat as -1.
constexpr const char* FreshText =
    R"({"TutorialDone":false,"Trophies":0,"Coins":0,"MatchesPlayed":0,"HeroModels":[)"
    R"({"HeroType":0,"Level":1,"Tokens":0,"Unlocked":true,"Selected":true,"Seen":true},)"
    R"({"HeroType":2,"Level":1,"Tokens":0,"Unlocked":false,"Selected":false,"Seen":false},)"
    R"({"HeroType":1,"Level":1,"Tokens":0,"Unlocked":false,"Selected":false,"Seen":false}],)"
    R"("CollectedTrophyRoadMilestones":[],"CollectableTrophyRoadMilestones":[],"PlayerName":null,"ChosenHat":-1})";

class PlayerModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared profile outlives a single test. If it stayed in memory, Instance would return it
    // and the emptied store would never be read.
    PlayerModel::ClearInstance();
    PlayerPrefs::DeleteAll();
    auto data = std::make_shared<bb::ProtoData>();
    // The rows are not in ascending order, which lets a test tell table order from sorted order:
    // at 60 trophies, 50 is added to the collectable list before 30.
    data->TrophyRoadDatas = std::vector<bb::TrophyRoadData>{
        {50, RewardType::Coin, 100}, {10, RewardType::SniperUnlock, 1}, {30, RewardType::RiflerToken, 5}};
    bb::ProtoDataLoader::Instance().SetData(data);
  }
  void TearDown() override {
    PlayerModel::ClearInstance();
    bb::ProtoDataLoader::Instance().SetData(nullptr);
  }
};

TEST_F(PlayerModelTest, FirstStartGivesTheFreshProfileAndWritesNothingUntilSave) {
  PlayerModel& model = PlayerModel::Instance();
  // Asking for the instance builds the fresh profile in memory only; the key appears with the
  // first Save.
  EXPECT_FALSE(PlayerPrefs::HasKey("PM"));
  EXPECT_EQ(model.ToJson(), FreshText);
  EXPECT_FALSE(model.PlayerName.has_value());
  ASSERT_NE(model.FindHero(HeroType::ShotGunner), nullptr);
  EXPECT_TRUE(model.FindHero(HeroType::ShotGunner)->Selected);
  EXPECT_FALSE(model.FindHero(HeroType::Rifler)->Unlocked);

  PlayerModel::Save();
  EXPECT_EQ(PlayerPrefs::GetString("PM"), FreshText);
  PlayerPrefs::Close();  // the save was flushed: it reads back from the file
  EXPECT_EQ(PlayerPrefs::GetString("PM"), FreshText);
  EXPECT_EQ(PlayerModel::FromJson(FreshText), PlayerModel::Fresh());
}

TEST_F(PlayerModelTest, SaveWithoutAProfileWritesNothingAndLoadRereadsTheStore) {
  // The fixture left no profile in memory. A Save that created one on demand would store a fresh
  // record here and leave the key behind.
  PlayerModel::Save();
  EXPECT_FALSE(PlayerPrefs::HasKey("PM"));

  PlayerModel::Instance().Coins = 250;
  // The quotes inside the name have to be escaped in the JSON, otherwise the stored record would
  // end early and could not be read back.
  PlayerModel::Instance().PlayerName = "Mole \"the\" King";
  PlayerModel::Save();
  PlayerModel::Instance().Coins = 999;  // never saved: the next Load drops it
  PlayerModel& reloaded = PlayerModel::Load();
  EXPECT_EQ(reloaded.Coins, 250);
  EXPECT_EQ(reloaded.PlayerName, "Mole \"the\" King");
  // With the instance gone, the next call to Instance has to read the store, so the 250 below
  // comes from the saved text and not from memory.
  PlayerModel::ClearInstance();
  EXPECT_FALSE(PlayerModel::HasInstance());
  EXPECT_EQ(PlayerModel::Instance().Coins, 250);
}

// A name whose bytes are not UTF-8 must not stop the profile from saving: the bad bytes are stored as U+FFFD
// and the rest of the record is kept.
TEST_F(PlayerModelTest, ANameThatIsNotUtf8IsSavedWithReplacementCharacters) {
  PlayerModel::Instance().Coins = 40;
  // The byte FF never occurs in UTF-8, and C3 opens a two-byte sequence that the end of the string
  // cuts off. Each of them becomes one replacement character, while the letters around them stay.
  PlayerModel::Instance().PlayerName = "Mo\xFFle\xC3";
  ASSERT_NO_THROW(PlayerModel::Save());
  ASSERT_TRUE(PlayerPrefs::HasKey("PM"));
  EXPECT_NE(PlayerPrefs::GetString("PM").find("\"PlayerName\":\"Mo\uFFFDle\uFFFD\""), std::string::npos)
      << PlayerPrefs::GetString("PM");
  PlayerModel& reloaded = PlayerModel::Load();
  EXPECT_EQ(reloaded.Coins, 40);
  EXPECT_EQ(reloaded.PlayerName, "Mo\uFFFDle\uFFFD");
}

TEST_F(PlayerModelTest, ReadingRules) {
  // A row pairs a stored text with a function that checks the parsed profile. The label goes into
  // the trace, so a failure inside the function names its row.
  struct Case {
    const char* label;
    const char* text;
    std::function<void(const PlayerModel&)> check;
  };
  std::vector<Case> cases = {
      {"missing members keep the empty model's values", R"({"Coins":12})",
       [](const PlayerModel& m) {
         EXPECT_EQ(m.Coins, 12);
         EXPECT_EQ(m.Trophies, 0);
         EXPECT_TRUE(m.HeroModels.empty());  // no fresh heroes for a stored record without them
         EXPECT_FALSE(m.PlayerName.has_value());
         EXPECT_EQ(m.ChosenHat, -1);
       }},
      {"a record from before hats were kept wears none; a stored hat is read back",
       R"({"TutorialDone":true,"PlayerName":"Mo","ChosenHat":4})",
       [](const PlayerModel& m) {
         EXPECT_EQ(m.ChosenHat, 4);
         // The same record without the hat member, to set the default of -1 against the stored 4.
         EXPECT_EQ(PlayerModel::FromJson(R"({"TutorialDone":true,"PlayerName":"Mo"})").ChosenHat, -1);
         EXPECT_EQ(PlayerModel::FromJson(m.ToJson()), m);
       }},
      {"a hero without Level gets 1, without flags false", R"({"HeroModels":[{"HeroType":1,"Tokens":4}]})",
       [](const PlayerModel& m) {
         ASSERT_EQ(m.HeroModels.size(), 1u);
         // The braces hold type, level, tokens and the three flags. Level 1 is filled in because
         // the text has none, and 4 is the token count it does give.
         EXPECT_EQ(m.HeroModels[0], (PlayerModel::HeroModel{HeroType::Rifler, 1, 4, false, false, false}));
       }},
      {"unknown members are ignored", R"({"Gems":5,"Trophies":40,"HeroModels":[{"HeroType":2,"Hat":3}]})",
       [](const PlayerModel& m) {
         EXPECT_EQ(m.Trophies, 40);
         EXPECT_EQ(m.HeroModels.at(0).HeroType, HeroType::Sniper);
       }},
      {"duplicates in the collectable list survive", R"({"CollectableTrophyRoadMilestones":[10,10,30]})",
       [](const PlayerModel& m) { EXPECT_EQ(m.CollectableTrophyRoadMilestones, (std::vector<int>{10, 10, 30})); }},
      {"null lists read as empty", R"({"CollectedTrophyRoadMilestones":null,"PlayerName":null})",
       [](const PlayerModel& m) { EXPECT_TRUE(m.CollectedTrophyRoadMilestones.empty()); }},
      {"names differing in letter case still match", R"({"coins":3,"heromodels":[{"herotype":"Sniper","level":4}]})",
       [](const PlayerModel& m) {
         EXPECT_EQ(m.Coins, 3);
         EXPECT_EQ(m.HeroModels.at(0).Level, 4);
         // The hero type is given by name here and by number in the other rows; both forms are
         // accepted.
         EXPECT_EQ(m.HeroModels.at(0).HeroType, HeroType::Sniper);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.check(PlayerModel::FromJson(c.text));
  }
}

TEST_F(PlayerModelTest, AnUnreadableRecordIsKeptAndAFreshProfileStarts) {
  // One bad member rejects the whole record, even when its JSON is well formed: a text or a
  // fraction where an integer belongs, a hero number with no hero, or 4294967296, which is 2 to
  // the power 32 and does not fit in an int32.
  for (const char* bad : {"{\"Coins\":", "null", "[1,2]", R"({"Coins":"many"})", R"({"Trophies":1.5})",
                          R"({"HeroModels":[{"HeroType":9}]})", R"({"Coins":4294967296})", R"({"ChosenHat":"Crown"})"}) {
    SCOPED_TRACE(bad);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("PM", bad);
    // Emptied for each record, so that an error found below was logged by this Load and not by an
    // earlier round.
    engine::Log::ClearMemory();
    PlayerModel& model = PlayerModel::Load();
    EXPECT_EQ(model, PlayerModel::Fresh());
    EXPECT_EQ(PlayerPrefs::GetString("PM"), bad);  // nothing overwritten until the next Save
    bool kept = false;
    for (const auto& entry : engine::Log::Snapshot()) {
      if (entry.level != engine::LogLevel::Error || entry.module != "Profile") continue;
      auto at = entry.text.find("\"PM.unreadable.");
      ASSERT_NE(at, std::string::npos) << entry.text;
      // The log entry quotes the name of the backup key. With the opening quote at 10 and the
      // closing one at 30, the key is the 19 characters from 11 on.
      std::string key = entry.text.substr(at + 1, entry.text.find('"', at + 1) - at - 1);
      kept = PlayerPrefs::GetString(key) == bad;
    }
    EXPECT_TRUE(kept);
  }
}

TEST_F(PlayerModelTest, EveryRewardType) {
  struct Case {
    // Kept as a plain number so that the table can also hold values such as -1, which are cast to
    // the reward type in the loop.
    int reward;
    int amount;
    std::function<void(PlayerModel&)> check;
  };
  std::vector<Case> cases = {
      {0, 40, [](PlayerModel& m) { EXPECT_EQ(m.Coins, 40); }},
      {1, 3, [](PlayerModel& m) { EXPECT_EQ(m.FindHero(HeroType::Rifler)->Tokens, 3); }},
      {2, 4, [](PlayerModel& m) { EXPECT_EQ(m.FindHero(HeroType::Sniper)->Tokens, 4); }},
      {3, 5, [](PlayerModel& m) { EXPECT_EQ(m.FindHero(HeroType::ShotGunner)->Tokens, 5); }},
      {4, 35,
       [](PlayerModel& m) {
         EXPECT_EQ(m.Trophies, 35);
         // A trophy reward also updates the collectable list: 35 reaches the milestones 10 and 30
         // but not 50.
         EXPECT_EQ(m.CollectableTrophyRoadMilestones, (std::vector<int>{10, 30}));
       }},
      {5, 1,
       [](PlayerModel& m) {
         auto* rifler = m.FindHero(HeroType::Rifler);
         EXPECT_TRUE(rifler->Unlocked);
         // An unlock neither selects the hero nor marks it seen; the unseen flag is what lets the
         // hero list badge it as new.
         EXPECT_FALSE(rifler->Selected);
         EXPECT_FALSE(rifler->Seen);
       }},
      {6, 1, [](PlayerModel& m) { EXPECT_TRUE(m.FindHero(HeroType::Sniper)->Unlocked); }},
      {7, 1, [](PlayerModel& m) { EXPECT_TRUE(m.FindHero(HeroType::ShotGunner)->Unlocked); }},
      {8, 7, [](PlayerModel& m) { EXPECT_EQ(m.Coins, 7); }},
      {-1, -30, [](PlayerModel& m) { EXPECT_EQ(m.Coins, -30); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    // Each row starts from a new profile, so amounts do not add up from one reward to the next.
    PlayerModel model = PlayerModel::Fresh();
    model.GiveRewards(static_cast<RewardType>(c.reward), c.amount);
    c.check(model);
    // Every hero already has a record in a fresh profile, so no reward may append a second one.
    EXPECT_EQ(model.HeroModels.size(), 3u);
  }
  PlayerModel unsaved = PlayerModel::Fresh();
  unsaved.GiveRewards(RewardType::Coin, 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("PM"));  // rewards do not save
}

TEST_F(PlayerModelTest, TokensForAHeroWithoutARecordAppendOneAtLevelOne) {
  // Only hero 0 has a record here, so both the token reward and the unlock below have to create
  // the one they need.
  PlayerModel model = PlayerModel::FromJson(R"({"HeroModels":[{"HeroType":0,"Unlocked":true,"Selected":true}]})");
  model.GiveRewards(RewardType::SniperToken, 6);
  ASSERT_EQ(model.HeroModels.size(), 2u);
  EXPECT_EQ(model.HeroModels[1], (PlayerModel::HeroModel{HeroType::Sniper, 1, 6, false, false, false}));
  model.GiveRewards(RewardType::RiflerUnlock, 1);  // an unlock adds the record it needs rather than fail
  EXPECT_TRUE(model.FindHero(HeroType::Rifler)->Unlocked);
  model.Coins = 2147483600;
  model.GiveRewards(RewardType::Coin, 100);  // unchecked amounts wrap like the stored int32 does
  // The sum is 2147483700, which is above the int32 maximum of 2147483647; taking away 4294967296
  // gives -2147483596.
  EXPECT_EQ(model.Coins, -2147483596);
}

TEST_F(PlayerModelTest, CollectableMilestonesFollowTheTableAndAreNeverRemoved) {
  PlayerModel& model = PlayerModel::Instance();
  model.Trophies = 30;
  model.SetCollectableMileStones();
  // Having exactly as many trophies as the milestone asks for is enough: 30 trophies reach the one
  // at 30.
  EXPECT_EQ(model.CollectableTrophyRoadMilestones, (std::vector<int>{10, 30}));  // table order, not sorted
  model.SetCollectableMileStones();
  // The call does not look at what is already collectable, so a second call appends the same
  // milestones again.
  EXPECT_EQ(model.CollectableTrophyRoadMilestones, (std::vector<int>{10, 30, 10, 30}));
  PlayerModel::Save();
  EXPECT_NE(PlayerPrefs::GetString("PM").find(R"("CollectableTrophyRoadMilestones":[10,30,10,30])"), std::string::npos);

  model.CollectedTrophyRoadMilestones = {10};
  // Removes both copies of 10 left by the two calls above, so the list is down to 30, 30.
  std::erase(model.CollectableTrophyRoadMilestones, 10);
  model.Trophies = 5;  // dropping below a milestone keeps it collectable
  model.SetCollectableMileStones();
  EXPECT_EQ(model.CollectableTrophyRoadMilestones, (std::vector<int>{30, 30}));
  model.Trophies = 60;
  model.SetCollectableMileStones();
  // At 60 trophies all three rows are reached. 50 and 30 are appended in table order, and 10 is
  // skipped because it is in the collected list.
  EXPECT_EQ(model.CollectableTrophyRoadMilestones, (std::vector<int>{30, 30, 50, 30}));  // a claimed one never returns
}

}  // namespace
