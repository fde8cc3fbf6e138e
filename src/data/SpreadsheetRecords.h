#pragma once
// The parts of the spreadsheet service's answers the game reads. Keys are matched without regard to
// letter case; other keys are ignored; a missing key leaves the member empty.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/SheetParser.h"

namespace bb {

struct SpreadsheetDataSheetGridProperties {
  std::int32_t Rows = 0;     // "rowCount"
  std::int32_t Columns = 0;  // "columnCount"
};

struct SpreadsheetDataSheetProperties {
  std::int64_t Id = 0;  // "sheetId"
  std::string Title;    // "title"
  SpreadsheetDataSheetGridProperties GridProperties;  // "gridProperties"
};

struct SpreadsheetDataSheet {
  SpreadsheetDataSheetProperties Properties;  // "properties"
};

struct SpreadsheetDataProperties {
  std::string Title;  // "title"
};

struct SpreadsheetData {
  std::string Id;  // "spreadSheetId"
  SpreadsheetDataProperties Properties;       // "properties"
  std::vector<SpreadsheetDataSheet> Sheets;   // "sheets"
};

struct SpreadsheetValues {
  std::string Range;                // "range", e.g. 'Hero Stats'!A1:P20
  std::optional<SheetGrid> Values;  // "values"; absent for a range without any value
};

struct SpreadsheetBatchValues {
  std::vector<SpreadsheetValues> ValueRanges;  // "valueRanges"
};

// Sheet title -> grid, in the order of the answer's value ranges.
using SheetValues = std::vector<std::pair<std::string, std::optional<SheetGrid>>>;

// Readers of the service's JSON; throw DataFormatError for a body of another shape.
SpreadsheetData ReadSpreadsheetData(const nlohmann::json& json);
SpreadsheetValues ReadSpreadsheetValues(const nlohmann::json& json);
SpreadsheetBatchValues ReadSpreadsheetBatchValues(const nlohmann::json& json);

}  // namespace bb
