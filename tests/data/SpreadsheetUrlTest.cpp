// The spreadsheet client's ids, ranges, URLs and answer readers, without the network.
#include <gtest/gtest.h>

#include "data/DataErrors.h"
#include "data/JsonSerialization.h"
#include "data/ProtoData.h"
#include "data/Spreadsheet.h"

namespace bb {
namespace {

// Titles with a space, an apostrophe, and characters that have a meaning in URLs or lie outside
// ASCII.
struct OddTitles {
  std::optional<std::vector<ConfigItem>> Spaced;
  std::optional<std::vector<ConfigItem>> Quoted;
  std::optional<std::vector<ConfigItem>> Special;
};

}  // namespace

// Placed between the two unnamed namespaces, because a specialization must stand in a namespace
// enclosing its template.
template <>
struct Reflect<OddTitles> {
  static const TypeDescription& Type() {
    static const TypeDescription type = TypeBuilder<OddTitles>("OddTitles")
                                            .Sheet("Spaced", &OddTitles::Spaced, {"Hero Stats", false})
                                            .Sheet("Quoted", &OddTitles::Quoted, {"Jon's Data", false})
                                            .Sheet("Special", &OddTitles::Special, {"A&B #1+é", false})
                                            .Build();
    return type;
  }
};

namespace {

// Metadata as the service would give it, cut down to the title and grid size that ranges are built
// from.
SpreadsheetDataSheet Sheet(std::string title, std::int32_t rows, std::int32_t columns) {
  SpreadsheetDataSheet sheet;
  sheet.Properties.Title = std::move(title);
  sheet.Properties.GridProperties = {rows, columns};
  return sheet;
}

// The origin expected when a client is made without naming one.
const std::string Origin = "https://sheets.googleapis.com";

TEST(SpreadsheetUrls, IdFromALinkOrBare) {
  const char* inputs[] = {"https://docs.google.com/spreadsheets/d/1AbC-_9z/edit#gid=0",
                          "https://docs.google.com/spreadsheets/d/1AbC-_9z/edit?usp=sharing",
                          "docs.google.com/spreadsheets/d/1AbC-_9z", "1AbC-_9z"};
  // The id is the part after "/d/" up to the next slash, or the whole input when it is already
  // bare.
  for (const char* input : inputs) EXPECT_EQ(Spreadsheet(input, "k").SpreadsheetId(), "1AbC-_9z") << input;
  // A link of another shape is not taken apart: all of it counts as the id.
  EXPECT_EQ(Spreadsheet("https://example.com/other/1AbC", "k").SpreadsheetId(), "https://example.com/other/1AbC");
}

TEST(SpreadsheetUrls, MetadataAndBatchUrls) {
  Spreadsheet spreadsheet("https://docs.google.com/spreadsheets/d/SHEET1/edit", "KEY-9_x");
  EXPECT_EQ(spreadsheet.GetSheetsUrl(), Origin + "/v4/spreadsheets/SHEET1?key=KEY-9_x");

  SpreadsheetData data;
  // "Notes" is missing from the expected request, since ProtoData has no such sheet. The other two
  // keep their order.
  data.Sheets = {Sheet("Notes", 10, 4), Sheet("HeroStats", 1000, 26), Sheet("TrophyRoad", 20, 16)};
  SheetParser parser;
  parser.Configure<ProtoData>();
  nlohmann::json request = Spreadsheet::ConstructBatchRequest(data, parser);
  EXPECT_EQ(request, nlohmann::json::parse(R"({"dataFilters": [{"a1Range": "'HeroStats'!A1:Z1000"},
                                                               {"a1Range": "'TrophyRoad'!A1:P20"}]})"));
  EXPECT_EQ(spreadsheet.GetBatchSheetValuesUrl(request),
            Origin + "/v4/spreadsheets/SHEET1/values:batchGet?key=KEY-9_x&ranges='HeroStats'!A1:Z1000&ranges='TrophyRoad'!A1:P20");

  // The slash ending this origin must not be doubled in front of the path.
  Spreadsheet local("SHEET1", "K", "http://127.0.0.1:8080/");
  EXPECT_EQ(local.GetSheetsUrl(), "http://127.0.0.1:8080/v4/spreadsheets/SHEET1?key=K");
}

TEST(SpreadsheetUrls, TitlesAreEscapedButQuotesAndBangStay) {
  Spreadsheet spreadsheet("S", "K");
  SpreadsheetData data;
  data.Sheets = {Sheet("Hero Stats", 20, 16), Sheet("Jon's Data", 5, 2), Sheet("A&B #1+é", 3, 1)};
  SheetParser parser;
  parser.Configure<OddTitles>();
  // Two steps show here. The range first doubles the apostrophe, as A1 notation wants, and then
  // the title is percent-escaped for the URL. A raw "&" would start a new parameter, "#" would cut
  // the URL off, and "+" may be read as a space. The "é" becomes its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(spreadsheet.GetBatchSheetValuesUrl(Spreadsheet::ConstructBatchRequest(data, parser)),
            Origin + "/v4/spreadsheets/S/values:batchGet?key=K&ranges='Hero%20Stats'!A1:P20"
                     "&ranges='Jon''s%20Data'!A1:B5&ranges='A%26B%20%231%2B%C3%A9'!A1:A3");
  EXPECT_EQ(spreadsheet.GetSheetValuesUrl(Sheet("Hero Stats", 20, 16)),
            Origin + "/v4/spreadsheets/S/values/'Hero%20Stats'!A1:P20?key=K");
  // Here the title is part of the path, where a raw slash or question mark would end its segment.
  // A grid of one cell still gives a full range, A1:A1.
  EXPECT_EQ(spreadsheet.GetSheetValuesUrl(Sheet("a/b?c", 1, 1)), Origin + "/v4/spreadsheets/S/values/'a%2Fb%3Fc'!A1:A1?key=K");
  // A bare id or a key with URL characters cannot reach another path or parameter.
  EXPECT_EQ(Spreadsheet("../x?y", "a&b").GetSheetsUrl(), Origin + "/v4/spreadsheets/..%2Fx%3Fy?key=a%26b");
}

TEST(SpreadsheetUrls, RangesAndTheirTitles) {
  EXPECT_EQ(Spreadsheet::GetA1Range("TrophyRoad", 20, 16), "'TrophyRoad'!A1:P20");
  EXPECT_EQ(Spreadsheet::GetA1Range("HeroStats", 1000, 26), "'HeroStats'!A1:Z1000");
  // Column letters run on after Z: 26 is Z, 27 is AA, 28 is AB.
  EXPECT_EQ(Spreadsheet::GetA1Range("Jon's", 1, 28), "'Jon''s'!A1:AB1");
  // A quoted title ends at its closing quote, so the bang in "Wow!" belongs to it, and a doubled
  // apostrophe turns back into one. Without a bang the whole text is the title.
  const std::pair<const char*, const char*> titles[] = {
      {"'HeroStats'!A1:P20", "HeroStats"}, {"'Hero Stats'!A1:P20", "Hero Stats"}, {"HeroStats!A1:Z9", "HeroStats"},
      {"'Jon''s Data'!A1:Z1000", "Jon's Data"}, {"'Wow!'!A1:B2", "Wow!"}, {"Plain", "Plain"}, {"", ""}};
  for (auto [range, title] : titles) EXPECT_EQ(Spreadsheet::TitleOfRange(range), title) << range;
}

TEST(SpreadsheetUrls, UriEscapeKeepsWhatAUriMayHold) {
  // The percent sign passes as well, so an existing escape such as %41 does not turn into %2541.
  EXPECT_EQ(Spreadsheet::EscapeUriString("https://h/p?a=1&b='x'!y:z,(*)$@;#[]~%41"), "https://h/p?a=1&b='x'!y:z,(*)$@;#[]~%41");
  // Everything else is escaped byte by byte: the tab gives %09, and "é" gives two escapes for its
  // two bytes.
  EXPECT_EQ(Spreadsheet::EscapeUriString("a b\"<>\\^`{|}\té"), "a%20b%22%3C%3E%5C%5E%60%7B%7C%7D%09%C3%A9");
}

TEST(SpreadsheetAnswers, RecordsReadKeysWithoutLetterCase) {
  // The second sheet spells its keys in other letter cases than the first and must still be read
  // in full. Keys the checks don't look at, such as "locale", do no harm.
  auto data = ReadSpreadsheetData(nlohmann::json::parse(R"({
    "spreadsheetId": "13VA", "properties": {"title": "Balance", "locale": "en_US"},
    "sheets": [{"properties": {"sheetId": 0, "title": "HeroStats", "index": 0,
                               "gridProperties": {"rowCount": 1000, "columnCount": 26}}},
               {"Properties": {"SheetId": 157292741, "Title": "TrophyRoad",
                               "GRIDPROPERTIES": {"rowcount": 20, "columnCount": 16}}}]})"));
  EXPECT_EQ(data.Id, "13VA");
  EXPECT_EQ(data.Properties.Title, "Balance");
  ASSERT_EQ(data.Sheets.size(), 2u);
  EXPECT_EQ(data.Sheets[1].Properties.Id, 157292741);
  EXPECT_EQ(data.Sheets[1].Properties.Title, "TrophyRoad");
  EXPECT_EQ(data.Sheets[1].Properties.GridProperties.Rows, 20);
  EXPECT_EQ(data.Sheets[1].Properties.GridProperties.Columns, 16);

  // The second range has no "values" key, which is how an empty sheet is answered. It turns into
  // nullopt.
  auto batch = ReadSpreadsheetBatchValues(nlohmann::json::parse(R"({"valueRanges": [
    {"range": "'Hero Stats'!A1:P20", "majorDimension": "ROWS", "values": [["x", "ShotGunner"], ["", "Rifler", "12"]]},
    {"range": "'TrophyRoad'!A1:P20", "majorDimension": "ROWS"}]})"));
  SheetValues values = Spreadsheet::ToSheetValues(batch);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, "Hero Stats");
  EXPECT_EQ(values[0].second, (SheetGrid{{"x", "ShotGunner"}, {"", "Rifler", "12"}}));
  EXPECT_EQ(values[1].first, "TrophyRoad");
  EXPECT_EQ(values[1].second, std::nullopt);

  // Without quotes it is still the title TrophyRoad, already present in the batch. Titles are
  // compared after unquoting, and the differing cell range doesn't tell them apart.
  batch.ValueRanges.push_back({"TrophyRoad!A1:B2", SheetGrid{}});
  EXPECT_THROW(Spreadsheet::ToSheetValues(batch), DataDuplicateKeyError);
  // An object where a list of sheets belongs is refused, and so is a row that is plain text below.
  EXPECT_THROW(ReadSpreadsheetData(nlohmann::json::parse(R"({"sheets": {"a": 1}})")), DataFormatError);
  EXPECT_THROW(ReadSpreadsheetValues(nlohmann::json::parse(R"({"values": [["a"], "b"]})")), DataFormatError);
}

}  // namespace
}  // namespace bb
