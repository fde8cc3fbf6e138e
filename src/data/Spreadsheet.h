#pragma once
// A read-only client of the Google Sheets service (API v4), authenticated by an API key in the query
// string, as the service requires. It fetches the spreadsheet's metadata and then, in one batch request,
// the cells of every sheet the parser fills.
//
// The key never appears in a log line or an error text: failures are logged as "WWW error: " and the web
// facility's error text, with any occurrence of the key masked.
//
// The asynchronous forms resume on the frame thread; the blocking forms are for tools and worker threads.
// Requests set no timeout of their own (the web client's settings apply).
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/SheetParser.h"
#include "data/SpreadsheetRecords.h"
#include "engine/tasks/Task.h"
#include "engine/web/WebClient.h"

namespace bb {

class Spreadsheet {
 public:
  static constexpr std::string_view DefaultServiceOrigin = "https://sheets.googleapis.com";

  // A spreadsheet link (anything with "/spreadsheets/d/ID") or the bare id. `serviceOrigin` is the scheme
  // and host of the service (a setting; tests point it at a local fake). `client` defaults to the shared one.
  Spreadsheet(std::string spreadsheetIdOrUri, std::string googleSheetsApiKey,
              std::string serviceOrigin = std::string(DefaultServiceOrigin), engine::WebClient* client = nullptr);

  const std::string& SpreadsheetId() const { return spreadsheetId; }

  engine::Task<SpreadsheetData> LoadSpreadsheet() const;
  // Every sheet of the metadata the parser supports, in metadata order, in one request.
  engine::Task<SheetValues> BatchLoadSheetValues(const SpreadsheetData& sheetData, const SheetParser& parser) const;
  engine::Task<std::optional<SheetGrid>> LoadSheetValues(const SpreadsheetDataSheet& sheet) const;

  SpreadsheetData LoadSpreadsheetBlocking() const;
  SheetValues BatchLoadSheetValuesBlocking(const SpreadsheetData& sheetData, const SheetParser& parser) const;
  std::optional<SheetGrid> LoadSheetValuesBlocking(const SpreadsheetDataSheet& sheet) const;

  // BASE + ID + "?key=" + KEY, where BASE is the service origin and "/v4/spreadsheets/".
  std::string GetSheetsUrl() const;
  // BASE + ID + "/values/" + the sheet's A1 range + "?key=" + KEY, escaped.
  std::string GetSheetValuesUrl(const SpreadsheetDataSheet& sheet) const;
  // BASE + ID + "/values:batchGet?key=" + KEY + "&ranges=" + range for each range, escaped.
  std::string GetBatchSheetValuesUrl(const nlohmann::json& request) const;

  // "'" + title + "'!A1:" + letters of the last column + the row count, e.g. 'TrophyRoad'!A1:P20. An
  // apostrophe inside the title is doubled, as A1 notation quotes it.
  static std::string GetA1Range(std::string_view sheetTitle, std::int32_t rows, std::int32_t columns);
  static std::string GetA1Letter(std::int32_t column);
  // {"dataFilters": [{"a1Range": ...}, ...]} for the supported sheets, in metadata order.
  static nlohmann::json ConstructBatchRequest(const SpreadsheetData& sheetData, const SheetParser& parser);
  // The sheet title of an answer's range: 'Hero Stats'!A1:P20 -> Hero Stats, 'Jon''s'!A1 -> Jon's.
  static std::string TitleOfRange(std::string_view range);
  // Characters that may not stand in a URI (blanks, controls, non-ASCII bytes, "\"<>\\^`{|}") become
  // percent escapes; everything legal in a URI, reserved characters and "%" included, stays.
  static std::string EscapeUriString(std::string_view text);

  // The batch answer as title -> grid, in answer order. Throws DataDuplicateKeyError for a title named twice.
  static SheetValues ToSheetValues(const SpreadsheetBatchValues& batch);

 private:
  engine::WebRequest MakeRequest(std::string url) const;
  static engine::Task<nlohmann::json> Fetch(engine::WebClient* client, engine::WebRequest request, std::string apiKey);
  static engine::Task<SpreadsheetData> FetchSpreadsheet(engine::Task<nlohmann::json> body);
  static engine::Task<SheetValues> FetchBatch(engine::Task<nlohmann::json> body);
  static engine::Task<std::optional<SheetGrid>> FetchValues(engine::Task<nlohmann::json> body);
  nlohmann::json FetchBlocking(const std::string& url) const;
  std::string Base() const;

  std::string spreadsheetId;
  std::string googleSheetsApiKey;
  std::string serviceOrigin;
  engine::WebClient* client;
};

}  // namespace bb
