// The sheet parser on grids shaped as the spreadsheet service returns them.
#include <gtest/gtest.h>

#include <map>

#include "data/A1Notation.h"
#include "data/DataErrors.h"
#include "data/ProtoData.h"
#include "data/SheetParser.h"
#include "engine/log/Log.h"

namespace bb {
namespace {

// Feeds hand-written grids to SheetParser and checks the typed tables, the warnings and the exact
// error texts that come out. A parser is first configured with a described data class. Each
// ParseSheet call then finds the table bound to the sheet title and fills it in the parser's data
// object, which keeps the results of earlier sheets. The first half uses the game's own ProtoData,
// and the second half a small Catalog class whose descriptions are written out here, to reach the
// indexed, dictionary and name/value forms.
SheetParser ProtoParser() {
  SheetParser parser;
  parser.Configure<ProtoData>();
  return parser;
}

// Returns the message of a DataError, or a fixed text when parsing succeeds, so that both outcomes
// compare as strings. Other exception types pass through and fail the test. The parser keeps
// whatever the failed call had already stored.
std::string ErrorOf(SheetParser& parser, const std::string& title, const SheetGrid& grid) {
  try {
    parser.ParseSheet(title, grid);
  } catch (const DataError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(SheetParser, OnlyRowsMarkedInColumnAAreRead) {
  SheetParser parser = ProtoParser();
  // The first row is free text and the second holds the headers. From the third on, a row counts
  // only if column A is exactly x in either case: the mark is not trimmed, so "x " is skipped, and
  // so is a row with no cells.
  parser.ParseSheet("HeroStats", SheetGrid{
                                     {"Hero stats: one row per hero"},
                                     {"", "Hero", "Name", "AttackAtLevel1", "Description"},
                                     {"x", "rifler", "Rolf Ember", "18"},
                                     {"", "Sniper", "Unmarked", "1"},
                                     {"X", "2", "Tamsin Vole", "", "Patient"},
                                     {"x ", "0", "Blank after mark"},
                                     {"y", "0", "Other mark"},
                                     {},
                                     {"no", "0"},
                                 });
  auto data = parser.DataObjectAs<ProtoData>();
  ASSERT_TRUE(data && data->HeroStatDatas);
  // Enumeration cells accept a name in any letter case or the number of a member: "rifler" and "2"
  // both convert.
  ASSERT_EQ(data->HeroStatDatas->size(), 2u);
  const HeroStatData& rifler = data->HeroStatDatas->at(0);
  const HeroStatData& sniper = data->HeroStatDatas->at(1);
  EXPECT_EQ(rifler.Hero, HeroType::Rifler);
  EXPECT_EQ(rifler.AttackAtLevel1, 18);
  EXPECT_EQ(rifler.Description, std::nullopt);  // row ends before the column
  EXPECT_EQ(sniper.Hero, HeroType::Sniper);
  EXPECT_EQ(sniper.Name, "Tamsin Vole");
  EXPECT_EQ(sniper.AttackAtLevel1, 0);  // empty int cell
  EXPECT_EQ(sniper.Description, "Patient");
  EXPECT_TRUE(parser.ValidationWarnings().empty());
  EXPECT_FALSE(data->TrophyRoadDatas);  // sheets never parsed stay absent
}

TEST(SheetParser, RepeatedListHeadersAppendLeftToRight) {
  SheetParser parser = ProtoParser();
  // Each column with the repeated header adds one element. An empty cell between filled ones still
  // adds 0, which keeps the later places in position, while a row that ends early adds nothing for
  // the missing columns.
  parser.ParseSheet("BattleRoyaleMatchRewards",
                    SheetGrid{{},
                              {"", "MaxTrophyCount", "TrophyGainByPosition", "TrophyGainByPosition", "TrophyGainByPosition"},
                              {"x", "100", "20", "10", "-5"},
                              {"x", "300", "20", "10"},
                              {"x", "500", "20", "", "-5"},
                              {"x", "900"}});
  const auto& rows = *parser.DataObjectAs<ProtoData>()->BattleRoyaleMatchRewardDatas;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].TrophyGainByPosition, (std::vector<std::int32_t>{20, 10, -5}));
  EXPECT_EQ(rows[1].TrophyGainByPosition, (std::vector<std::int32_t>{20, 10}));
  EXPECT_EQ(rows[2].TrophyGainByPosition, (std::vector<std::int32_t>{20, 0, -5}));
  // The row stops before the first list column, so the list is never created and stays absent
  // rather than empty.
  EXPECT_EQ(rows[3].TrophyGainByPosition, std::nullopt);
}

TEST(SheetParser, CellsThatDoNotConvertNameTheSheetAndCell) {
  // Each bad row breaks in a different column, and the expected text gives that cell in A1
  // notation. In the last case the comma is accepted neither as a decimal point nor as a digit
  // separator.
  const std::tuple<SheetRow, std::string> cases[] = {
      {{"x", "0", "Mottlewhisk", "14", "abc"}, "Unable to parse sheet HeroStats cell E9: The text 'abc' is not a valid 32-bit integer"},
      {{"x", "Gunner"}, "Unable to parse sheet HeroStats cell B9: Requested value 'Gunner' was not found in HeroType"},
      {{"x", "0", "", "", "", "1,5"}, "Unable to parse sheet HeroStats cell F9: The text '1,5' is not a valid 32-bit integer"},
  };
  for (const auto& [badRow, expected] : cases) {
    SheetParser parser = ProtoParser();
    SheetGrid grid{{}, {"", "Hero", "Name", "AttackAtLevel1", "AttackIncrement", "Projectiles"}};
    // Growing to 8 rows adds six good records after the note and the header, so the bad row lands
    // on sheet row 9.
    grid.resize(8, SheetRow{"x", "1", "Rolf Ember", "18", "2", "3"});
    grid.push_back(badRow);
    // This row is valid and marked, so it would raise the count to eight if parsing went on after
    // the error.
    grid.push_back({"x", "2", "never read"});
    EXPECT_EQ(ErrorOf(parser, "HeroStats", grid), expected);
    // The failing record stays in the table, filled up to the bad cell; later rows are not read.
    const auto& heroes = *parser.DataObjectAs<ProtoData>()->HeroStatDatas;
    ASSERT_EQ(heroes.size(), 7u);
    // The good rows hold 1 in the Hero column, so ShotGunner can only come from the failing
    // record. In the second case the Hero cell itself is the bad one, and the field keeps its
    // initial value.
    EXPECT_EQ(heroes.back().Hero, HeroType::ShotGunner);
  }
}

TEST(SheetParser, FloatsAndBoolsReadInvariantNotation) {
  SheetParser parser = ProtoParser();
  // Booleans are accepted in upper or lower case. The second row has empty cells, which give false
  // for a boolean and ShotGunner for the enumeration.
  parser.ParseSheet("HollinAIProfiles", SheetGrid{{},
                                                  {"", "AiProfileId", "DefineHeroType", "HeroType", "ShootingInaccuracy",
                                                   "CollectCrates", "JetpackUsageCapacityTreshold"},
                                                  {"x", "3", "TRUE", "sniper", "12.5", "false", "0.25"},
                                                  {"x", "4", "", "", "", "", ""}});
  const auto& profiles = *parser.DataObjectAs<ProtoData>()->HollinAIProfiles;
  EXPECT_TRUE(profiles[0].DefineHeroType);
  EXPECT_EQ(profiles[0].HeroType, HeroType::Sniper);
  // 12.5 and 0.25 have exact binary forms, so comparing floats for equality is sound here.
  EXPECT_EQ(profiles[0].ShootingInaccuracy, 12.5f);
  EXPECT_EQ(profiles[0].JetpackUsageCapacityTreshold, 0.25f);
  EXPECT_FALSE(profiles[1].DefineHeroType);
  EXPECT_EQ(profiles[1].HeroType, HeroType::ShotGunner);
}

// A stray blank typed into a cell of the live sheet must not fail the whole live load: every kind of cell
// reads through blanks alike, enumeration names included; texts are kept as typed.
TEST(SheetParser, BlanksAroundCellTextsAreIgnoredForEveryConvertedType) {
  SheetParser parser = ProtoParser();
  // Blanks stand before, after and on both sides of the values, as spaces and as tabs, for each
  // converted type including an enumeration given by number.
  parser.ParseSheet("HollinAIProfiles", SheetGrid{{},
                                                  {"", "AiProfileId", "DefineHeroType", "HeroType", "ShootingInaccuracy"},
                                                  {"x", " 3 ", "TRUE ", "sniper ", " 12.5"},
                                                  {"x", "4", "\tfalse", " Rifler\t", "1"},
                                                  {"x", "5", "true", " 2 ", "1"}});
  const auto& profiles = *parser.DataObjectAs<ProtoData>()->HollinAIProfiles;
  ASSERT_EQ(profiles.size(), 3u);
  EXPECT_EQ(profiles[0].AiProfileId, 3);
  EXPECT_TRUE(profiles[0].DefineHeroType);
  EXPECT_EQ(profiles[0].HeroType, HeroType::Sniper);
  EXPECT_EQ(profiles[0].ShootingInaccuracy, 12.5f);
  EXPECT_FALSE(profiles[1].DefineHeroType);
  EXPECT_EQ(profiles[1].HeroType, HeroType::Rifler);
  EXPECT_EQ(profiles[2].HeroType, HeroType::Sniper);

  // The same parser takes a second sheet. The name is a text property, so its outer blanks must
  // survive, while the hero name beside it is read through its blank.
  parser.ParseSheet("HeroStats", SheetGrid{{}, {"", "Hero", "Name"}, {"x", " ShotGunner", " Mottle whisk "}});
  const auto& heroes = *parser.DataObjectAs<ProtoData>()->HeroStatDatas;
  EXPECT_EQ(heroes.at(0).Hero, HeroType::ShotGunner);
  EXPECT_EQ(heroes.at(0).Name, " Mottle whisk ");
  // A name that is not a member still fails, blanks or not.
  EXPECT_NE(ErrorOf(parser, "HeroStats", SheetGrid{{}, {"", "Hero"}, {"x", " Wizard "}}).find("Unable to parse sheet HeroStats cell B3"),
            std::string::npos);
}

TEST(SheetParser, UnmappedHeadersWarnOncePerParse) {
  SheetParser parser = ProtoParser();
  // Colour is a plain name with no matching property and is reported once, although three rows
  // carry a value for it. The blank header and the bracketed headers of unknown properties are
  // passed over without a warning.
  parser.ParseSheet("TrophyRoad", SheetGrid{{},
                                            {"", "Milestone", "Colour", "", "Items[0].Name", "Prices[gold]", "Reward"},
                                            {"x", "10", "red", "?", "a", "b", "Coin"},
                                            {"x", "20", "blue", "?", "a", "b", "SniperUnlock"},
                                            {"x", "30", "green"}});
  EXPECT_EQ(parser.ValidationWarnings(), (std::vector<std::string>{"TrophyRoad: Header 'Colour' does not map into any property"}));
  const auto& road = *parser.DataObjectAs<ProtoData>()->TrophyRoadDatas;
  ASSERT_EQ(road.size(), 3u);
  EXPECT_EQ(road[1].Reward, RewardType::SniperUnlock);
}

TEST(SheetParser, SheetSizesAndTitles) {
  SheetParser parser = ProtoParser();
  // A sheet needs at least its note row and its header row, so one row is refused just like none.
  EXPECT_EQ(ErrorOf(parser, "TrophyRoad", SheetGrid{{"only a note"}}), "Too few lines in sheet TrophyRoad");
  EXPECT_EQ(ErrorOf(parser, "TrophyRoad", SheetGrid{}), "Too few lines in sheet TrophyRoad");
  EXPECT_FALSE(parser.DataObjectAs<ProtoData>()->TrophyRoadDatas);  // untouched by the failures
  // An absent grid is a different failure from an empty one, and it must raise DataFormatError.
  EXPECT_THROW(parser.ParseSheet("TrophyRoad", std::optional<SheetGrid>{}), DataFormatError);

  // With a header but no records the table becomes present and empty, which the lookups tell apart
  // from a missing one.
  parser.ParseSheet("TrophyRoad", SheetGrid{{"note"}, {"", "Milestone"}});
  ASSERT_TRUE(parser.DataObjectAs<ProtoData>()->TrophyRoadDatas);
  EXPECT_TRUE(parser.DataObjectAs<ProtoData>()->TrophyRoadDatas->empty());

  // A later parse of the same sheet replaces the table.
  parser.ParseSheet("TrophyRoad", SheetGrid{{}, {"", "Milestone"}, {"x", "5"}});
  EXPECT_EQ(parser.DataObjectAs<ProtoData>()->TrophyRoadDatas->size(), 1u);

  // A title that no table is bound to is ignored before its size is looked at: this grid has one
  // row and would otherwise be too short.
  EXPECT_NO_THROW(parser.ParseSheet("Notes", SheetGrid{{"x"}}));
  // Titles are case-sensitive. If this one matched TrophyRoad, the empty grid would throw.
  EXPECT_NO_THROW(parser.ParseSheet("trophyroad", SheetGrid{}));
  for (const char* title : {"Config", "HeroStats", "BattleRoyaleMatchRewards", "HeroUpgradeCost", "HollinAIProfiles",
                            "HollinAIProfileConfig", "TrophyRoad"}) {
    EXPECT_TRUE(parser.IsSupportedSheet(title)) << title;
  }
  // The table is bound by its sheet title, which has no final s here, and the property name is not
  // accepted in its place.
  EXPECT_FALSE(parser.IsSupportedSheet("HollinAIProfileConfigs"));
}

TEST(SheetParser, ANullTypeLeavesTheParserUnconfigured) {
  SheetParser parser;
  // A null type is logged as an error instead of thrown. The parser then knows no sheets, so it
  // has no data object and ParseSheet does nothing, even with an empty grid.
  parser.Configure(nullptr);
  // Taken straight after Configure, because the checks look at the newest log entry.
  auto log = engine::Log::Snapshot();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().level, engine::LogLevel::Error);
  EXPECT_EQ(log.back().text, "SheetParser type is null. Something went wrong. Close the window and try again. Fingers crossed.");
  EXPECT_FALSE(parser.IsSupportedSheet("HeroStats"));
  EXPECT_EQ(parser.DataObject(), nullptr);
  EXPECT_NO_THROW(parser.ParseSheet("HeroStats", SheetGrid{}));
}

TEST(SheetParser, A1Letters) {
  // Columns count from 1 and the letters have no zero digit: 26 is Z, 28 = 1 * 26 + 2 is AB, and
  // 703 = 26 * 26 + 26 + 1 is the first with three letters. Zero and negative columns give an
  // empty text.
  const std::pair<std::int32_t, const char*> cases[] = {{-3, ""}, {0, ""},   {1, "A"},     {26, "Z"},  {27, "AA"},
                                                        {28, "AB"}, {52, "AZ"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (auto [column, letters] : cases) EXPECT_EQ(GetA1Letter(column), letters) << column;
}

// A data class with the header forms the game's own tables do not use: indexed lists of records,
// dictionaries, and a sheet of name/value pairs.
struct Slot {
  std::int32_t Level = 0;
  std::optional<std::string> Label;
};

// Covers three header forms: Slots[n].Field for a list of records, Bonus[key] for a dictionary
// keyed by text, and Weights[key], where the key text must itself convert to an integer.
struct Loadout {
  std::optional<std::string> Name;
  std::optional<std::vector<Slot>> Slots;
  std::optional<std::map<std::string, std::int32_t>> Bonus;
  std::optional<std::map<std::int32_t, float>> Weights;
};

// Filled from a sheet in which each row sets one property, so there is a single record instead of
// a table of them.
struct Settings {
  std::int32_t Volume = 0;
  std::optional<std::string> Title;
  bool Enabled = false;
};

struct Catalog {
  std::optional<std::vector<Loadout>> Loadouts;
  std::optional<Settings> GameSettings;
  // Described as a property but bound to no sheet title, so parsing never fills it.
  std::optional<std::vector<Slot>> Unbound;
};

}  // namespace

// The specialisations stand outside the unnamed namespace because Reflect belongs to bb. Each must
// be declared before code that would instantiate it, so Slot comes ahead of the types that hold
// it.
template <>
struct Reflect<Slot> {
  static const TypeDescription& Type() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const TypeDescription type =
        TypeBuilder<Slot>("Slot").Property("Level", &Slot::Level).Property("Label", &Slot::Label).Build();
    return type;
  }
};
template <>
struct Reflect<Loadout> {
  static const TypeDescription& Type() {
    static const TypeDescription type = TypeBuilder<Loadout>("Loadout")
                                            .Property("Name", &Loadout::Name)
                                            .Property("Slots", &Loadout::Slots)
                                            .Property("Bonus", &Loadout::Bonus)
                                            .Property("Weights", &Loadout::Weights)
                                            .Build();
    return type;
  }
};
template <>
struct Reflect<Settings> {
  static const TypeDescription& Type() {
    static const TypeDescription type = TypeBuilder<Settings>("Settings")
                                            .Property("Volume", &Settings::Volume)
                                            .Property("Title", &Settings::Title)
                                            .Property("Enabled", &Settings::Enabled)
                                            .Build();
    return type;
  }
};
template <>
struct Reflect<Catalog> {
  static const TypeDescription& Type() {
    // Sheet takes the property name, the member, and then the sheet title with the single-instance
    // flag. The title may differ from the property: GameSettings is read from the sheet called
    // Settings.
    static const TypeDescription type = TypeBuilder<Catalog>("Catalog")
                                            .Sheet("Loadouts", &Catalog::Loadouts, {"Loadouts", false})
                                            .Sheet("GameSettings", &Catalog::GameSettings, {"Settings", true})
                                            .Property("Unbound", &Catalog::Unbound)
                                            // a record bound without IsSingleInstance: no sheet fills it
                                            .Sheet("GameSettingsAsList", &Catalog::GameSettings, {"Ignored", false})
                                            .Build();
    return type;
  }
};

namespace {

TEST(SheetParserForms, IndexedListsAndDictionaries) {
  SheetParser parser;
  parser.Configure<Catalog>();
  EXPECT_TRUE(parser.IsSupportedSheet("Loadouts"));
  EXPECT_TRUE(parser.IsSupportedSheet("Settings"));
  EXPECT_FALSE(parser.IsSupportedSheet("Ignored"));  // neither a list nor single-instance

  // Slots[2] comes first and grows the list to three, then Slots[0] fills the front. The repeated
  // Bonus[fire] overwrites 5 with 6, since a key can hold only one value. Slots[1].Colour and
  // Gear[0].Level are ignored silently, but Name[x has no closing bracket and draws a warning.
  parser.ParseSheet("Loadouts", SheetGrid{{},
                                          {"", "Name", "Slots[2].Level", "Slots[0].Label", "Bonus[fire]", "Bonus[fire]",
                                           "Weights[7]", "Slots[1].Colour", "Gear[0].Level", "Name[x"},
                                          {"x", "Digger", "3", "pick", "5", "6", "0.5", "ignored", "ignored", "?"},
                                          {"x", "Empty"}});
  auto catalog = parser.DataObjectAs<Catalog>();
  ASSERT_TRUE(catalog && catalog->Loadouts);
  const Loadout& digger = catalog->Loadouts->at(0);
  ASSERT_TRUE(digger.Slots);
  ASSERT_EQ(digger.Slots->size(), 3u);
  EXPECT_EQ(digger.Slots->at(0).Label, "pick");
  // Nothing was written to this slot. It exists only because the list had to reach index 2, and it
  // holds the default level.
  EXPECT_EQ(digger.Slots->at(1).Level, 0);
  EXPECT_EQ(digger.Slots->at(2).Level, 3);
  EXPECT_EQ(digger.Bonus, (std::map<std::string, std::int32_t>{{"fire", 6}}));
  EXPECT_EQ(digger.Weights, (std::map<std::int32_t, float>{{7, 0.5f}}));
  // The second row ends after the name, so no list is created for it.
  EXPECT_FALSE(catalog->Loadouts->at(1).Slots);
  EXPECT_EQ(parser.ValidationWarnings(), (std::vector<std::string>{"Loadouts: Header 'Name[x' does not map into any property"}));

  SheetParser badKey;
  badKey.Configure<Catalog>();
  // The key is converted while the header is read, so the error names a cell in row 2 and appears
  // even without any records.
  EXPECT_EQ(ErrorOf(badKey, "Loadouts", SheetGrid{{}, {"", "Name", "Weights[heavy]"}}),
            "Unable to parse sheet Loadouts cell C2: The text 'heavy' is not a valid 32-bit integer");
}

TEST(SheetParserForms, NameValueSheet) {
  SheetParser parser;
  parser.Configure<Catalog>();
  // There is no mark column in this form: after the first row, column A names the property and
  // column B holds its value. A third cell is ignored, and so is a row with an empty name.
  parser.ParseSheet("Settings", SheetGrid{{"Settings: name in A, value in B"},
                                          {"Volume", "7"},
                                          {"Title"},
                                          {"Colour", "red"},
                                          {"Enabled", "True", "extra"},
                                          {"", "orphan"}});
  auto catalog = parser.DataObjectAs<Catalog>();
  ASSERT_TRUE(catalog->GameSettings);
  EXPECT_EQ(catalog->GameSettings->Volume, 7);
  EXPECT_EQ(catalog->GameSettings->Title, std::nullopt);
  EXPECT_TRUE(catalog->GameSettings->Enabled);
  // Rows are counted from 1 with the note included, so Title is on row 3. Its missing value gives
  // a warning and leaves the property as it was.
  EXPECT_EQ(parser.ValidationWarnings(), (std::vector<std::string>{"Settings: Value missing on row 3",
                                                                   "Settings: Header 'Colour' does not map into any property"}));

  EXPECT_EQ(ErrorOf(parser, "Settings", SheetGrid{{}, {"Volume", "7"}, {"Enabled", "maybe"}}),
            "Unable to parse sheet Settings cell B3: The text 'maybe' is not a valid boolean (true or false)");
  // A row without cells is an error here, whereas a sheet of records skips it, because the name
  // cell is read without a mark to check first.
  EXPECT_THROW(parser.ParseSheet("Settings", SheetGrid{{}, {"Volume", "1"}, {}}), DataIndexOutOfRangeError);
}

}  // namespace
}  // namespace bb
