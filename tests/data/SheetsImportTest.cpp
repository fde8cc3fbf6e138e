// The import tool end to end: CSV exports and the (fake) live service to the shipped document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SheetsImport.h"
#include "data/CsvGrid.h"
#include "data/JsonSerialization.h"
#include "data/ProtoDataLoader.h"
#include "data/ProtoDataValidator.h"
#include "fakes/FakeSheetsService.h"
#include "support/TempDir.h"
#include "SourceDir.h"

namespace bb {
namespace {

// Runs the import tool in-process through RunSheetsImport and checks its exit code, its two output
// streams and the files it leaves. Every fixture test works on a private copy of the CSV sheets,
// spoils or changes a cell with Edit, and imports into a separate work directory. The same sheets
// also go through a fake service, whose document must match the CSV one byte for byte. The last
// cases cover the command line and the CSV reader by themselves.
const std::filesystem::path Fixtures = std::filesystem::path(build::SourceDir) / "tests" / "data" / "sheets";
// Shared by the fake service and the environment variable, and searched for in the tool's output
// to show that it is never printed.
const std::string Key = "AIzaImportKey-42";

struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

// The exit codes checked below are 0 for success, 1 for a failed import or check, and 2 for a
// wrong command line.
ToolRun Import(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = RunSheetsImport(args, out, err);
  return {code, out.str(), err.str()};
}

std::string ReadText(const std::filesystem::path& path) {
  // Binary mode keeps line endings as they are, so documents compare byte for byte. A file that
  // cannot be opened reads as empty text.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class SheetsImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(Fixtures)) {
      // Overwriting is needed because one test calls SetUp again to undo its previous edit.
      std::filesystem::copy_file(entry.path(), sheets.Path() / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  // Replaces only the first occurrence. If the text is not in the fixture the assertion ends Edit
  // alone: the test is marked as failed but carries on with the unchanged sheet.
  void Edit(const std::string& sheet, const std::string& from, const std::string& to) {
    std::filesystem::path path = sheets.Path() / (sheet + ".csv");
    std::string text = ReadText(path);
    std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << text;
  }
  std::filesystem::path Output() const { return work.Path() / "ProtoData.json"; }

  testing_support::TempDir sheets{"bb-sheets"};
  testing_support::TempDir work{"bb-import"};
};

TEST_F(SheetsImportTest, CsvExportsBecomeADocumentTheGameLoads) {
  // The new cell text contains a comma and doubled quotes, so it has to be quoted. Only the first
  // sentence is replaced, so unquoted text follows the closing quote, and the reader must join
  // both parts into one cell.
  Edit("HeroStats", "A whiskered digger who settles every argument at arm's length.", "\"Close range, \"\"five\"\" pellets.\"");
  ToolRun run = Import({"--from-csv", sheets.Path().string(), "--out", Output().string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("note: ReadMe.csv is not a sheet the game reads; skipped"), std::string::npos);
  EXPECT_NE(run.out.find("wrote "), std::string::npos);

  std::shared_ptr<ProtoData> data = ProtoDataLoader::ReadDocument(ReadText(Output()));
  EXPECT_TRUE(ProtoDataValidator::Validate(*data).Ok());
  ASSERT_EQ(data->HeroStatDatas->size(), 3u);  // the unmarked draft row is not shipped
  EXPECT_EQ(data->HeroStatDatas->at(1).Name, "Rolf Ember");
  EXPECT_EQ(data->HeroStatDatas->at(0).Description, "Close range, \"five\" pellets. Five pellets per blast shred anyone who comes close.");
  // The default of 0 differs from the expected 8, so a missing setting cannot pass unnoticed.
  EXPECT_EQ(data->GetConfig<float>("MatchMakingTime", 0), 8.0f);  // the row marked "-" is not read
  EXPECT_EQ(data->BattleRoyaleMatchRewardDatas->at(0).TrophyGainByPosition->size(), 8u);
  EXPECT_EQ(data->TrophyRoadDatas->at(1).Reward, RewardType::RiflerUnlock);
  EXPECT_EQ(data->HollinAIProfileConfigs->at(0).AiProfileIds->size(), 7u);

  // The game's own loader takes the written file.
  ProtoDataLoader& loader = ProtoDataLoader::Instance();
  // In this mode the loader reads the project document at the path given next, which is the file
  // just written.
  loader.settings.runningInEditor = true;
  loader.settings.projectDocument = Output();
  loader.LoadLocalData();
  EXPECT_EQ(ProtoData::Instance()->GetHollinAIProfile(7).HeroLevel, 8);
  // The loader is shared by the whole process, so its settings are put back for the tests that
  // follow.
  loader.settings = {};
}

TEST_F(SheetsImportTest, TheLiveServiceGivesTheSameDocumentAsTheCsvExports) {
  ASSERT_EQ(Import({"--from-csv", sheets.Path().string(), "--out", Output().string()}).code, 0);
  std::string fromCsv = ReadText(Output());

  fakes::FakeSheetsService service("1BalanceSheet", Key);
  // A sheet the game does not read must leave the resulting document unchanged.
  service.AddSheet("Notes", {{"free text"}});
  for (const char* title : {"HeroStats", "Config", "BattleRoyaleMatchRewards", "HeroUpgradeCost", "TrophyRoad",
                            "HollinAIProfiles", "HollinAIProfileConfig"}) {
    std::string name = std::string(title) + ".csv";
    service.AddSheet(title, ReadCsv(ReadText(sheets.Path() / name), name), 200, 40);
  }
  // The tool is given the name of this variable, so the key itself never appears among the
  // arguments.
  setenv("BB_TEST_SHEETS_KEY", Key.c_str(), 1);
  std::filesystem::path live = work.Path() / "Live.json";
  // A full spreadsheet address is accepted here, and the later runs pass the bare id.
  ToolRun run = Import({"--sheet", "https://docs.google.com/spreadsheets/d/1BalanceSheet/edit#gid=0", "--key-env",
                    "BB_TEST_SHEETS_KEY", "--out", live.string(), "--service-url", service.Origin()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadText(live), fromCsv);
  EXPECT_EQ(run.out.find(Key), std::string::npos);
  // Two requests cover the whole import, however many sheets there are.
  EXPECT_EQ(service.Requests().size(), 2u);

  service.SetPrivate(true);
  // Removes the earlier result, so that a file found afterwards could only come from the refused
  // run.
  std::filesystem::remove(live);
  run = Import({"--sheet", "1BalanceSheet", "--key-env", "BB_TEST_SHEETS_KEY", "--out", live.string(), "--service-url",
                service.Origin()});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("403 Forbidden: The caller does not have permission"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(Key), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(live));

  // With the variable gone the error must name it, so that the user knows what to set.
  unsetenv("BB_TEST_SHEETS_KEY");
  run = Import({"--sheet", "1BalanceSheet", "--key-env", "BB_TEST_SHEETS_KEY", "--out", live.string(), "--service-url",
                service.Origin()});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("BB_TEST_SHEETS_KEY"), std::string::npos) << run.err;
}

TEST_F(SheetsImportTest, AnyErrorLeavesNoOutputAndNamesThePlace) {
  struct Case {
    const char* name;
    const char* sheet;
    const char* from;
    const char* to;
    const char* expected;
  };
  // The first two cases fail while a cell is parsed, and the last while the CSV is read. The
  // others parse well and are refused by validation. Clearing the x in column A removes a row
  // without deleting it. Level 3 stands on sheet row 5 because the note and the header come before
  // level 1, hence cell D5.
  const Case cases[] = {
      {"bad cell", "HeroUpgradeCost", "x,3,35,100", "x,3,35,lots", "Unable to parse sheet HeroUpgradeCost cell D5: The text 'lots'"},
      {"bad enum", "TrophyRoad", "x,25,RiflerUnlock,1", "x,25,RiflerUnlok,1", "Unable to parse sheet TrophyRoad cell C4:"},
      {"no sniper", "HeroStats", "x,Sniper,", ",Sniper,", "HeroStatDatas (sheet HeroStats) has no row for Sniper"},
      {"missing level", "HeroUpgradeCost", "x,4,55,180", ",4,55,180", "HeroUpgradeCostDatas (sheet HeroUpgradeCost) has no row for level 4"},
      {"no base set", "HollinAIProfileConfig", "x,0,", "x,5,", "has no set with TrophyTreshold 0"},
      {"unknown profile", "HollinAIProfileConfig", "x,0,1,2", "x,0,1,12", "names AiProfileId 12, which no profile has"},
      {"short bracket", "BattleRoyaleMatchRewards", "12,10,8,6,4,3,2,1", "12,10,8,6,4,3,2", "bracket 100 has gains for 7 places"},
      {"open quote", "Config", "x,MatchMakingTime,8", "x,\"MatchMakingTime,8", "Config.csv: the quoted cell opened on line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh copy of the fixtures for each case
    Edit(c.sheet, c.from, c.to);
    ToolRun run = Import({"--from-csv", sheets.Path().string(), "--out", Output().string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Output()));
    // Any entry counts as a failure, so a partly written or temporary file would be noticed as
    // well as the document.
    for (const auto& entry : std::filesystem::directory_iterator(work.Path())) ADD_FAILURE() << "left " << entry.path();
  }
}

TEST_F(SheetsImportTest, AFailedImportKeepsThePreviousDocument) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // import runs.
  std::ofstream(Output()) << "previous";
  Edit("HeroStats", "x,Sniper,", ",Sniper,");
  EXPECT_EQ(Import({"--from-csv", sheets.Path().string(), "--out", Output().string()}).code, 1);
  EXPECT_EQ(ReadText(Output()), "previous");
}

TEST_F(SheetsImportTest, ParserWarningsArePrinted) {
  Edit("TrophyRoad", ",Milestone,Reward,Amount", ",Milestone,Reward,Amount,Colour");
  ToolRun run = Import({"--from-csv", sheets.Path().string(), "--out", Output().string()});
  // A header that maps to nothing is only a warning: the document is still written.
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("warning: TrophyRoad: Header 'Colour' does not map into any property"), std::string::npos) << run.out;
}

TEST(SheetsImportCommandLine, UsageAndCheck) {
  // In turn: no arguments, no source, no output, a sheet without a key variable, a check combined
  // with an output, two modes at once, an unknown option, and an option without its value.
  const std::vector<std::string> wrong[] = {
      {}, {"--out", "x"}, {"--from-csv", "d"}, {"--sheet", "s", "--out", "x"}, {"--check", "a", "--out", "b"},
      {"--from-csv", "d", "--check", "c", "--out", "x"}, {"--bogus"}, {"--out"}};
  for (const auto& args : wrong) {
    ToolRun run = Import(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("Usage:"), std::string::npos);
  }
  ToolRun help = Import({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--from-csv DIR"), std::string::npos);

  testing_support::TempDir work{"bb-check"};
  // Well-formed JSON that lacks most tables, so it gets past reading and fails in validation. The
  // missing table goes to the error stream and the verdict to the normal output.
  std::ofstream(work.Path() / "broken.json") << R"({"HeroStatDatas": [{"L": 0}]})";
  ToolRun broken = Import({"--check", (work.Path() / "broken.json").string()});
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.err.find("TrophyRoadDatas (sheet TrophyRoad) is missing"), std::string::npos) << broken.err;
  EXPECT_NE(broken.out.find("the game cannot use this document"), std::string::npos);
  // Text that is not valid JSON and a file that does not exist both end with 1, since the command
  // line itself was right.
  std::ofstream(work.Path() / "damaged.json") << "{";
  EXPECT_EQ(Import({"--check", (work.Path() / "damaged.json").string()}).code, 1);
  EXPECT_EQ(Import({"--check", (work.Path() / "missing.json").string()}).code, 1);
}

TEST(CsvGrid, QuotesLineBreaksAndTrimming) {
  // Holds a byte order mark, both kinds of line ending, a line break inside quotes, a blank line
  // and a row of commas only. A blank line gives one empty cell, two commas give three, and the
  // final line break starts no further row.
  SheetGrid grid = ReadCsv("\xEF\xBB\xBFx,\"a, b\",\"say \"\"hi\"\"\"\r\n,\"two\nlines\",,\r\n\n,,\n", "t.csv");
  EXPECT_EQ(grid, (SheetGrid{{"x", "a, b", "say \"hi\""}, {"", "two\nlines", "", ""}, {""}, {"", "", ""}}));
  // Trailing empty cells go first, then the trailing rows left with nothing. An empty cell at the
  // start of a row stays, because it holds the column positions.
  EXPECT_EQ(TrimLikeService(grid), (SheetGrid{{"x", "a, b", "say \"hi\""}, {"", "two\nlines"}}));
  // The last row counts even without a line break after it, while empty text gives no rows at all.
  EXPECT_EQ(ReadCsv("a,b", "t.csv"), (SheetGrid{{"a", "b"}}));
  EXPECT_EQ(ReadCsv("", "t.csv"), SheetGrid{});
}

}  // namespace
}  // namespace bb
