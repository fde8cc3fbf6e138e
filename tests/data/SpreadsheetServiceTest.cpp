// The spreadsheet client against the local fake of the service: real HTTP on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/DataErrors.h"
#include "data/ProtoData.h"
#include "data/Spreadsheet.h"
#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/tasks/AsyncRoutineRunner.h"
#include "fakes/FakeSheetsService.h"

namespace bb {
namespace {

// Two sheet titles that need care in a range: one with a space and one with an apostrophe.
struct QuotedTitles {
  std::optional<std::vector<ConfigItem>> Spaced;
  std::optional<std::vector<ConfigItem>> Quoted;
};

}  // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed before it and opened again after it.
template <>
struct Reflect<QuotedTitles> {
  static const TypeDescription& Type() {
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const TypeDescription type = TypeBuilder<QuotedTitles>("QuotedTitles")
                                            .Sheet("Spaced", &QuotedTitles::Spaced, {"Hero Stats", false})
                                            .Sheet("Quoted", &QuotedTitles::Quoted, {"Jon's Data", false})
                                            .Build();
    return type;
  }
};

namespace {

// It holds only characters that a URL keeps as they are, so the expected request target below can
// simply be joined with it.
const std::string Key = "AIzaTestKey-0123456789";

class SpreadsheetServiceTest : public ::testing::Test {
 protected:
  // "Notes" has no counterpart in ProtoData and has to be skipped by the batch. The two numbers
  // after the cells are the grid's rows and columns.
  SpreadsheetServiceTest() : service("1SheetId_x", Key) {
    service.AddSheet("Notes", {{"Anything goes here"}}, 50, 5);
    // The blank cells at the row ends and the blank last row are there to be cut. The rows marked
    // "x" and "X" both become records, the unmarked ones do not.
    service.AddSheet("HeroStats",
                     {{"Heroes", "", ""},
                      {"", "Hero", "Name", "AttackAtLevel1", "", ""},
                      {"x", "Rifler", "Rolf Ember", "18", "", ""},
                      {"", "", "", "", "", ""},
                      {"X", "Sniper", "", "62", "", ""},
                      {"", "", "", "", "", ""}},
                     20, 16);
    // A sheet without a single cell, whose values are expected as nullopt.
    service.AddSheet("TrophyRoad", {}, 10, 4);
  }

  // Takes a whole link, so each test also passes through the id extraction. The client gets the
  // fixture's web client by address and must not outlive the fixture.
  Spreadsheet Client(std::string key = Key) { return Spreadsheet("https://docs.google.com/spreadsheets/d/1SheetId_x/edit", key, service.Origin(), &web); }

  // The newest log entry's number, or 0 for an empty log. Taken before a request and handed to
  // Log::Since, it narrows the checks to what that request logged.
  static std::uint64_t LastSequence() {
    auto entries = engine::Log::Snapshot();
    return entries.empty() ? 0 : entries.back().sequence;
  }

  // Members are destroyed in reverse order, so the web client goes before the service it talks to.
  fakes::FakeSheetsService service;
  engine::WebClient web;
};

TEST_F(SpreadsheetServiceTest, BlockingMetadataAndBatchLoad) {
  Spreadsheet spreadsheet = Client();
  SpreadsheetData data = spreadsheet.LoadSpreadsheetBlocking();
  EXPECT_EQ(data.Id, "1SheetId_x");
  ASSERT_EQ(data.Sheets.size(), 3u);
  EXPECT_EQ(data.Sheets[1].Properties.Title, "HeroStats");
  EXPECT_EQ(data.Sheets[1].Properties.GridProperties.Columns, 16);
  EXPECT_NE(data.Sheets[1].Properties.Id, 0);

  SheetParser parser;
  parser.Configure<ProtoData>();
  SheetValues values = spreadsheet.BatchLoadSheetValuesBlocking(data, parser);
  // Three sheets exist, but only the two that ProtoData knows are asked for.
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, "HeroStats");
  // Rows come back cut after their last non-empty cell, trailing empty rows left out.
  EXPECT_EQ(values[0].second, (SheetGrid{{"Heroes"}, {"", "Hero", "Name", "AttackAtLevel1"}, {"x", "Rifler", "Rolf Ember", "18"},
                                         {}, {"X", "Sniper", "", "62"}}));
  EXPECT_EQ(values[1].first, "TrophyRoad");
  // No cells at all reads as nullopt, not as an empty grid.
  EXPECT_EQ(values[1].second, std::nullopt);

  for (const auto& [title, grid] : values) {
    if (title == "HeroStats") parser.ParseSheet(title, grid);
  }
  EXPECT_EQ(parser.DataObjectAs<ProtoData>()->HeroStatDatas->size(), 2u);

  // One request for the metadata and one for both sheets together.
  auto requests = service.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].query.count("ranges"), 2u);
  // The range ends come from the grid size: 16 columns by 20 rows end at P20, 4 by 10 at D10.
  EXPECT_EQ(requests[1].target,
            "/v4/spreadsheets/1SheetId_x/values:batchGet?key=" + Key + "&ranges='HeroStats'!A1:P20&ranges='TrophyRoad'!A1:D10");
}

// The added sheets follow the fixture's three, so they have the indexes 3 and 4.
TEST_F(SpreadsheetServiceTest, OneSheetWithAnEscapedTitle) {
  service.AddSheet("Hero Stats", {{"a", "", "b"}, {""}, {"c"}}, 20, 16);
  service.AddSheet("Jon's Data", {{"q"}}, 2, 2);
  Spreadsheet spreadsheet = Client();
  SpreadsheetData data = spreadsheet.LoadSpreadsheetBlocking();
  // The middle row holds one empty cell, so it comes back as an empty row. It isn't dropped,
  // because a filled row follows it.
  EXPECT_EQ(spreadsheet.LoadSheetValuesBlocking(data.Sheets[3]), (SheetGrid{{"a", "", "b"}, {}, {"c"}}));
  EXPECT_EQ(spreadsheet.LoadSheetValuesBlocking(data.Sheets[4]), (SheetGrid{{"q"}}));
  EXPECT_EQ(spreadsheet.LoadSheetValuesBlocking(data.Sheets[2]), std::nullopt);
  // Request 0 was the metadata. The service records the path decoded, hence the plain space.
  EXPECT_EQ(service.Requests()[1].path, "/v4/spreadsheets/1SheetId_x/values/'Hero Stats'!A1:P20");

  // In a batch the answer's quoted ranges ('Jon''s Data'!A1:B2) give back the titles as the sheets spell them.
  SheetParser parser;
  parser.Configure<QuotedTitles>();
  SheetValues values = spreadsheet.BatchLoadSheetValuesBlocking(data, parser);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].first, "Hero Stats");
  EXPECT_EQ(values[1].first, "Jon's Data");
  EXPECT_EQ(values[1].second, (SheetGrid{{"q"}}));
}

TEST_F(SpreadsheetServiceTest, ServiceErrorsLogOneLineWithoutTheKey) {
  // One way to be refused: how to set the service up, what the client sends, and the HTTP status
  // expected.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string key;
    std::string id;
    long status;
  };
  // The order matters, as the service keeps its state between cases: the second one lifts the
  // privacy set by the first, and the later ones rely on that.
  const Case cases[] = {
      {"private sheet", [&] { service.SetPrivate(true); }, Key, "1SheetId_x", 403},
      {"wrong key", [&] { service.SetPrivate(false); }, Key + "x", "1SheetId_x", 400},
      {"no key", [] {}, "", "1SheetId_x", 403},
      {"unknown sheet", [] {}, Key, "1Other", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    Spreadsheet spreadsheet(c.id, c.key, service.Origin(), &web);
    // Taken for each case anew, so the single expected line can't be one from an earlier case.
    std::uint64_t before = LastSequence();
    std::string message;
    try {
      spreadsheet.LoadSpreadsheetBlocking();
      ADD_FAILURE() << "no failure";
    } catch (const SpreadsheetRequestError& error) {
      message = error.what();
      EXPECT_EQ(error.StatusCode(), c.status);
      EXPECT_FALSE(error.ServiceMessage().empty());
    }
    EXPECT_NE(message.find(std::to_string(c.status)), std::string::npos) << message;
    EXPECT_EQ(message.find(Key), std::string::npos) << message;
    auto entries = engine::Log::Since(before);
    int wwwLines = 0;
    for (const auto& entry : entries) {
      EXPECT_EQ(entry.text.find(Key), std::string::npos) << entry.text;
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (entry.text.rfind("WWW error: ", 0) == 0) {
        ++wwwLines;
        EXPECT_EQ(entry.level, engine::LogLevel::Error);
        EXPECT_EQ(entry.text, "WWW error: " + message);
      }
    }
    EXPECT_EQ(wwwLines, 1);
  }
}

TEST_F(SpreadsheetServiceTest, BatchErrorsAndUnreachableService) {
  Spreadsheet spreadsheet = Client();
  SpreadsheetData data = spreadsheet.LoadSpreadsheetBlocking();
  // The range becomes A1:P5000 on a sheet of 20 rows, which the service answers with 400.
  data.Sheets[1].Properties.GridProperties.Rows = 5000;  // beyond the sheet's grid
  SheetParser parser;
  parser.Configure<ProtoData>();
  EXPECT_THROW(spreadsheet.BatchLoadSheetValuesBlocking(data, parser), DataError);
  EXPECT_EQ(service.Requests().back().status, 400);

  // Nothing is expected to listen on this port, so the connection itself fails and there is no
  // service answer to read.
  Spreadsheet nowhere("1SheetId_x", Key, "http://127.0.0.1:1", &web);
  std::uint64_t before = LastSequence();
  EXPECT_THROW(nowhere.LoadSpreadsheetBlocking(), DataError);
  auto entries = engine::Log::Since(before);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().text.rfind("WWW error: ", 0), 0u);
}

// The game's path: both requests awaited on the frame loop, which keeps running meanwhile.
engine::Task<void> LiveLoad(Spreadsheet spreadsheet, std::shared_ptr<ProtoData>* result, std::string* failure) {
  // Failures are caught inside the coroutine and handed over as text. Both pointers must stay
  // valid until the task has ended.
  try {
    SpreadsheetData data = co_await spreadsheet.LoadSpreadsheet();
    SheetParser parser;
    parser.Configure<ProtoData>();
    SheetValues values = co_await spreadsheet.BatchLoadSheetValues(data, parser);
    for (const auto& [title, grid] : values) {
      // TrophyRoad arrives as nullopt and is skipped.
      if (grid) parser.ParseSheet(title, grid);
    }
    *result = parser.DataObjectAs<ProtoData>();
  } catch (const std::exception& error) {
    *failure = error.what();
  }
}

TEST_F(SpreadsheetServiceTest, AsynchronousLoadResumesOnTheFrameLoop) {
  engine::ApplicationConfig config;
  config.fast = true;
  config.createWindow = false;
  engine::Application app(config);
  for (bool fail : {false, true}) {
    service.SetPrivate(fail);
    std::shared_ptr<ProtoData> result;
    std::string failure;
    engine::TaskHandle handle = engine::Tasks::Run(LiveLoad(Client(), &result, &failure));
    int frames = 0;
    // The limit ends the test if the load hangs: 20000 frames with 200 microseconds of sleep each
    // allow at least 4 seconds.
    for (; handle.IsRunning() && frames < 20000; ++frames) {
      app.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // More than one frame shows that the load waited across frames and did not block the first.
    EXPECT_GT(frames, 1);
    if (fail) {
      EXPECT_FALSE(result);
      EXPECT_NE(failure.find("403"), std::string::npos) << failure;
    } else {
      ASSERT_TRUE(result) << failure;
      EXPECT_EQ(result->HeroStatDatas->at(1).Hero, HeroType::Sniper);
    }
  }
}

}  // namespace
}  // namespace bb
