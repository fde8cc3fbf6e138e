// The shipped-document rules and the loader that holds the current game data.
#include <gtest/gtest.h>

#include <fstream>

#include "data/JsonSerialization.h"
#include "data/ProtoDataLoader.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

namespace bb {
namespace {

// Checks how JSON text becomes typed objects and back, and how ProtoDataLoader replaces the
// current game data. The JsonDocument tests pass literal text to DeserializeObject, then inspect
// the members or the place named in the error. The loader tests write documents into a temporary
// resource root, call LoadLocalData and look at ProtoData::Instance. The resource root, the
// loader's settings and the current data are shared by the process, so the fixture resets them
// before each of its tests.
TEST(JsonDocument, ReadsShortKeysEnumNumbersAndNulls) {
  // A short key has meaning only within its table: X1 is AttackAtLevel1 in HeroStatDatas but
  // TrophyGainByPosition in BattleRoyaleMatchRewardDatas. Enums are given as numbers, so "L": 2
  // reads as HeroType::Sniper and "T": 6 as RewardType::SniperUnlock.
  auto data = JsonSerialization::DeserializeObject<ProtoData>(R"({
    "ConfigItems": [{"I": "MatchMakingTime", "V": "12.5"}, {"I": "Count", "V": 3}, {"I": "Gone", "V": null}],
    "HeroStatDatas": [{"L": 2, "N": "Tamsin Vole", "X1": 90, "X2": 9, "X3": 1, "X4": 300, "X5": 20, "X6": 2,
                       "X7": 1.5, "X8": 0.5, "X9": null, "A1": "Sniper", "A2": "Single", "A3": "Long", "A4": "Slow"}],
    "BattleRoyaleMatchRewardDatas": [{"L": 100, "X1": [20, 10, -5]}, {"L": 300, "X1": null}],
    "HeroUpgradeCostDatas": [{"L": 1, "T": 10, "C": 25}],
    "HollinAIProfiles": [{"AiProfileId": 4, "DefineHeroType": true, "HeroType": 1, "JetpackUsageCapacityTreshold": 0.25}],
    "HollinAIProfileConfigs": [{"TrophyTreshold": 0, "AiProfileIds": [4]}],
    "TrophyRoadDatas": [{"L": 10, "T": 6, "C": 1}]
  })");
  ASSERT_TRUE(data.HeroStatDatas);
  const HeroStatData& hero = data.HeroStatDatas->at(0);
  EXPECT_EQ(hero.Hero, HeroType::Sniper);
  EXPECT_EQ(hero.Name, "Tamsin Vole");
  EXPECT_EQ(hero.AttackAtLevel1, 90);
  EXPECT_EQ(hero.HpIncrement, 20);
  EXPECT_EQ(hero.ClipSize, 2);
  EXPECT_EQ(hero.ReloadTime, 1.5f);
  // Null is accepted here because the member is optional; for a plain number such as X1 it is an
  // error.
  EXPECT_EQ(hero.Description, std::nullopt);
  EXPECT_EQ(hero.ReloadTimeDescription, "Slow");
  EXPECT_EQ(data.BattleRoyaleMatchRewardDatas->at(0).TrophyGainByPosition, (std::vector<std::int32_t>{20, 10, -5}));
  EXPECT_EQ(data.BattleRoyaleMatchRewardDatas->at(1).TrophyGainByPosition, std::nullopt);
  EXPECT_EQ(data.HeroUpgradeCostDatas->at(0).CoinCostToNext, 25);
  const HollinAIProfile& profile = data.HollinAIProfiles->at(0);
  EXPECT_TRUE(profile.DefineHeroType);
  EXPECT_EQ(profile.HeroType, HeroType::Rifler);
  EXPECT_EQ(profile.JetpackUsageCapacityTreshold, 0.25f);
  EXPECT_EQ(profile.HeroLevel, 0);  // missing keys keep the initial value
  EXPECT_EQ(data.TrophyRoadDatas->at(0).Reward, RewardType::SniperUnlock);
  EXPECT_EQ(data.GetConfig<float>("MatchMakingTime", 0), 12.5f);
  // V was the JSON number 3, not a string, and still reads like configured text.
  EXPECT_EQ(data.GetConfig<std::int32_t>("Count", 0), 3);
  // The item stays in the table without a value. A typed read of "Gone" would therefore throw and
  // not fall back to its default.
  EXPECT_EQ(data.ConfigItems->at(2).Value, std::nullopt);
}

TEST(JsonDocument, MissingTablesStayAbsentAndUnknownKeysAreIgnored) {
  auto data = JsonSerialization::DeserializeObject<ProtoData>(R"({
    "Version": 3, "Notes": {"a": [1, 2]},
    "ConfigItems": [{"I": "A", "V": "1", "Comment": "ignored"}],
    "TrophyRoadDatas": null
  })");
  EXPECT_EQ(data.ConfigItems->size(), 1u);
  // A null table counts as absent, the same as a key that is not there.
  EXPECT_FALSE(data.TrophyRoadDatas);
  EXPECT_FALSE(data.HeroStatDatas);
  // A lookup in an absent table throws, so callers can tell it from a table that is merely empty.
  EXPECT_THROW(data.GetCurrentTrophyData(0), DataMissingTableError);
}

TEST(JsonDocument, KeysMatchWithoutLetterCaseButAnExactKeyWins) {
  auto data = JsonSerialization::DeserializeObject<ProtoData>(R"({
    "heroStatDatas": [{"l": 1, "x1": 5, "X1": 7, "n": "Rolf Ember"}]
  })");
  ASSERT_TRUE(data.HeroStatDatas);
  EXPECT_EQ(data.HeroStatDatas->at(0).Hero, HeroType::Rifler);
  // Both x1 (5) and X1 (7) are present and the exact spelling is taken. The keys l, n and
  // heroStatDatas have no exact rival and match without regard to case.
  EXPECT_EQ(data.HeroStatDatas->at(0).AttackAtLevel1, 7);
  EXPECT_EQ(data.HeroStatDatas->at(0).Name, "Rolf Ember");
}

TEST(JsonDocument, WrongShapesFailWithTheirPlace) {
  // Each document is paired with a piece of text the error must contain: the path to the bad value
  // with indexes from zero, "document" for a wrong root, or "not valid" when the text does not
  // parse at all.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"HeroStatDatas": [{"L": 0}, {"X1": "ten"}]})", "HeroStatDatas[1].X1"},
      {R"({"HeroStatDatas": [{"X1": 1.5}]})", "HeroStatDatas[0].X1"},
      {R"({"HeroStatDatas": [{"X1": null}]})", "HeroStatDatas[0].X1"},
      {R"({"HeroStatDatas": [{"X1": 3000000000}]})", "HeroStatDatas[0].X1"},
      {R"({"HollinAIProfiles": [{"CollectCrates": 1}]})", "HollinAIProfiles[0].CollectCrates"},
      {R"({"BattleRoyaleMatchRewardDatas": [{"X1": [1, null]}]})", "BattleRoyaleMatchRewardDatas[0].X1[1]"},
      {R"({"TrophyRoadDatas": {"L": 1}})", "TrophyRoadDatas"},
      {R"({"TrophyRoadDatas": [{"T": "Diamond"}]})", "TrophyRoadDatas[0].T"},
      {R"([1, 2])", "document"},
      {R"({"ConfigItems": [)", "not valid"},
      {R"({"HeroStatDatas": [{"X7": 1e999}]})", "not valid"},
      {R"({"HeroStatDatas": [{"X7": -1e400}]})", "not valid"},
      {R"({"HeroStatDatas": [{"X7": 1e300}]})", "HeroStatDatas[0].X7"},
  };
  // The large numbers fail at two different stages. 1e999 does not fit a double, so parsing stops
  // before any member is known. 1e300 fits a double but not the float ReloadTime, so the error can
  // name HeroStatDatas[0].X7.
  for (auto [text, place] : cases) {
    try {
      JsonSerialization::DeserializeObject<ProtoData>(text);
      // Without this a document that is wrongly accepted would pass unnoticed. It does not end the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << text;
    } catch (const DataFormatError& error) {
      EXPECT_NE(std::string(error.what()).find(place), std::string::npos) << error.what();
    }
  }
}

TEST(JsonDocument, WritesWhatItReadsWithAbsentValuesAsNull) {
  ProtoData data;
  data.ConfigItems = std::vector<ConfigItem>{ConfigItem{"MatchMakingTime", "12.5"}};
  HeroStatData hero;
  hero.Hero = HeroType::Sniper;
  hero.ReloadTime = 0.1f;
  hero.Name = "Tamsin Vole";
  data.HeroStatDatas = {hero};
  data.BattleRoyaleMatchRewardDatas = {{100, std::vector<std::int32_t>{3, -1}}};
  data.TrophyRoadDatas = {{10, RewardType::RiflerUnlock, 1}};

  std::string text = JsonSerialization::SerializeObject(data);
  auto json = nlohmann::json::parse(text);
  EXPECT_EQ(json["HeroStatDatas"][0]["L"], 2);
  EXPECT_EQ(json["HeroStatDatas"][0]["X9"], nullptr);
  EXPECT_EQ(json["TrophyRoadDatas"][0]["T"], 5);
  EXPECT_EQ(json["HollinAIProfiles"], nullptr);
  // 0.1f widened to double would print as 0.10000000149011612, so floats must be written with
  // their own shortest digits. The comma in the search text rules out any further digits.
  EXPECT_NE(text.find("\"X7\":0.1,"), std::string::npos) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);  // Formatting::None writes no whitespace
  EXPECT_EQ(text.find(", "), std::string::npos);
  // A search limited to position 0 is a starts-with test. Sorted keys would put
  // BattleRoyaleMatchRewardDatas first, so this also shows that the output does not follow
  // alphabetical order.
  EXPECT_EQ(text.rfind("{\"ConfigItems\":", 0), 0u);

  auto again = JsonSerialization::DeserializeObject<ProtoData>(text);
  // Comparing the written text covers all the tables at once and needs no equality operators on
  // the records.
  EXPECT_EQ(JsonSerialization::SerializeObject(again, Formatting::Indented),
            JsonSerialization::SerializeObject(data, Formatting::Indented));
}

// Gives each test its own resource root and a loader with default settings and no data, whatever
// an earlier test left in the singletons.
class ProtoDataLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Opening an ofstream does not create directories, so "data" must exist before WriteShipped is
    // called.
    std::filesystem::create_directories(assets.Path() / "data");
    engine::Resources::SetRoot(assets.Path());
    ProtoDataLoader::Instance().settings = {};
    ProtoDataLoader::Instance().SetData(nullptr);
  }
  // Runs before the assets member is destroyed, so the resource root never points at a directory
  // whose owner is gone.
  void TearDown() override { engine::Resources::SetRoot({}); }

  void WriteShipped(const std::string& text) { Write(assets.Path() / "data" / "ProtoData.json", text); }
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // next load. Opening it again truncates, which lets a test replace the document.
  static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

  testing_support::TempDir assets{"bb-assets"};
};

TEST_F(ProtoDataLoaderTest, LoadReplacesTheWholeObjectAndItsCache) {
  WriteShipped(R"({"ConfigItems": [{"I": "Steps", "V": "1;2"}]})");
  ProtoDataLoader& loader = ProtoDataLoader::Instance();
  EXPECT_EQ(ProtoData::Instance(), nullptr);
  loader.LoadLocalData();
  std::shared_ptr<ProtoData> first = ProtoData::Instance();
  ASSERT_TRUE(first);
  // This read fills the first object's cache before the reload. Were the cache shared between
  // objects, the second one would return 1, 2 instead of 3.
  EXPECT_EQ(first->GetConfigArray<std::int32_t>("Steps"), (std::vector<std::int32_t>{1, 2}));

  WriteShipped(R"({"ConfigItems": [{"I": "Steps", "V": "3"}]})");
  loader.LoadLocalData();
  std::shared_ptr<ProtoData> second = ProtoData::Instance();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->GetConfigArray<std::int32_t>("Steps"), (std::vector<std::int32_t>{3}));
  // The old object stays usable, with its own cache, for whoever still holds it.
  EXPECT_EQ(first->GetConfigArray<std::int32_t>("Steps"), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(ProtoDataLoaderTest, AFailedLoadKeepsThePreviousData) {
  WriteShipped(R"({"ConfigItems": []})");
  ProtoDataLoader::Instance().LoadLocalData();
  std::shared_ptr<ProtoData> good = ProtoData::Instance();

  // One document is cut off in the middle, the other is complete but holds a number beyond the
  // double range.
  for (const char* damaged : {R"({"ConfigItems": [{"I": 1,)", R"({"HeroStatDatas": [{"X1": 1, "X7": 2e999}]})"}) {
    SCOPED_TRACE(damaged);
    WriteShipped(damaged);
    EXPECT_THROW(ProtoDataLoader::Instance().LoadLocalData(), DataFormatError);
    // The same pointer, not merely equal content: a load has to finish reading the new document
    // before it replaces the current object.
    EXPECT_EQ(ProtoData::Instance(), good);
  }

  std::filesystem::remove(assets.Path() / "data" / "ProtoData.json");
  try {
    ProtoDataLoader::Instance().LoadLocalData();
    FAIL() << "loaded a missing resource";
  } catch (const DataError& error) {
    // The error names the resource that could not be found, and the data loaded earlier stays
    // current after this failure too.
    EXPECT_NE(std::string(error.what()).find("ProtoData"), std::string::npos);
  }
  EXPECT_EQ(ProtoData::Instance(), good);
}

TEST_F(ProtoDataLoaderTest, TheEditorReadsTheProjectDocumentNotThePackagedOne) {
  WriteShipped(R"({"ConfigItems": [{"I": "From", "V": "package"}]})");
  testing_support::TempDir project{"bb-project"};
  Write(project.Path() / "ProtoData.json", R"({"ConfigItems": [{"I": "From", "V": "project"}]})");
  ProtoDataLoader& loader = ProtoDataLoader::Instance();
  loader.settings.projectDocument = project.Path() / "ProtoData.json";

  // A project path alone changes nothing; the packaged document is read until runningInEditor is
  // set as well.
  loader.LoadLocalData();
  EXPECT_EQ(ProtoData::Instance()->GetConfig<std::string>("From", ""), "package");
  loader.settings.runningInEditor = true;
  loader.LoadLocalData();
  EXPECT_EQ(ProtoData::Instance()->GetConfig<std::string>("From", ""), "project");
  loader.settings.projectDocument = project.Path() / "Missing.json";
  // The packaged document is still there, but a missing project document is an error and not a
  // reason to fall back to it.
  EXPECT_THROW(loader.LoadLocalData(), DataError);
}

// Has no Reflect specialization, so it takes the nlohmann path instead of the described one.
struct PlainRecord {
  int count = 0;
  std::string label;
};
// Has to stand in the namespace of PlainRecord, where nlohmann finds the generated functions by
// argument-dependent lookup. The generated reader requires each listed key, whereas described
// types keep the initial value for a missing one.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlainRecord, count, label)

TEST(JsonDocument, UndescribedTypesGoThroughNlohmann) {
  EXPECT_EQ(JsonSerialization::SerializeObject(PlainRecord{3, "a"}), R"({"count":3,"label":"a"})");
  PlainRecord read = JsonSerialization::DeserializeObject<PlainRecord>(R"({"count": 5, "label": "b", "extra": 1})");
  EXPECT_EQ(read.count, 5);
  EXPECT_EQ(read.label, "b");
  // nlohmann's own type error reaches the caller as DataFormatError, so both paths can be caught
  // in the same way.
  EXPECT_THROW(JsonSerialization::DeserializeObject<PlainRecord>(R"({"count": "five", "label": "b"})"), DataFormatError);
  EXPECT_EQ(JsonSerialization::SerializeObject(std::vector<int>{1, 2}), "[1,2]");
  // Bytes that are not UTF-8 are written as U+FFFD on both paths, never thrown over.
  EXPECT_EQ(JsonSerialization::SerializeObject(PlainRecord{1, "a\xFF"}), "{\"count\":1,\"label\":\"a\uFFFD\"}");
  ProtoData named;
  named.HeroStatDatas.emplace(1);
  // 0xC3 opens a two-byte UTF-8 sequence that the string never completes. ProtoData is a described
  // type, so this covers the path PlainRecord does not take.
  named.HeroStatDatas->at(0).Name = "b\xC3";
  EXPECT_NE(JsonSerialization::SerializeObject(named).find("\"N\":\"b\uFFFD\""), std::string::npos);
}

TEST(JsonResources, AMissingResourceIsAbsent) {
  testing_support::TempDir assets{"bb-assets"};
  engine::Resources::SetRoot(assets.Path());
  // At this level a missing resource is an empty result, not an exception; LoadLocalData is what
  // reports it as a DataError.
  EXPECT_EQ(JsonSerialization::DeserializeObjectFromResources<ProtoData>("ProtoData"), std::nullopt);
  engine::Resources::SetRoot({});
}

}  // namespace
}  // namespace bb
