/*
 * Turns parsed JSON answers into plain record structs, copying texts and numbers out so that the
 * results do not depend on the JSON afterwards. The readers reach object members through a few
 * shared helpers, which draw one line: a missing or null member gives an empty value, while a
 * present member of the wrong kind throws. The batch reader hands each range to the single-range
 * reader, so both accept the same shape. The `where` texts serve only the error messages.
 */
#include "data/SpreadsheetRecords.h"

#include "data/DataErrors.h"
#include "data/JsonSerialization.h"

namespace bb {
namespace {

using nlohmann::json;

// Folds a null member into a missing one, so callers test a single pointer. The result points into
// `object` and must not outlive it.
const json* Member(const json& object, std::string_view key, std::string_view where) {
  if (!object.is_object()) throw DataFormatError(std::string(where) + ": expected an object, found " + object.dump());
  const json* member = JsonSerialization::FindMember(object, key);
  return member && !member->is_null() ? member : nullptr;
}

std::string Text(const json& object, std::string_view key, std::string_view where) {
  const json* member = Member(object, key, where);
  if (!member) return {};
  if (!member->is_string()) throw DataFormatError(std::string(where) + "." + std::string(key) + ": expected a string");
  return member->get<std::string>();
}

// Accepts only numbers the JSON library stores as integers: 20 passes, while 20.0 and "20" throw.
template <typename I>
I Integer(const json& object, std::string_view key, std::string_view where) {
  const json* member = Member(object, key, where);
  if (!member) return 0;
  if (!member->is_number_integer()) throw DataFormatError(std::string(where) + "." + std::string(key) + ": expected an integer");
  return member->get<I>();
}

const json* Array(const json& object, std::string_view key, std::string_view where) {
  const json* member = Member(object, key, where);
  if (member && !member->is_array()) throw DataFormatError(std::string(where) + "." + std::string(key) + ": expected an array");
  return member;
}

// Cells come as strings; a number or a bool (other render options) is taken as its JSON text.
std::string CellText(const json& cell) {
  // A null cell becomes an empty text instead of "null", which dump() would give; 12.5 becomes
  // "12.5" and true becomes "true".
  if (cell.is_null()) return {};
  if (cell.is_string()) return cell.get<std::string>();
  return cell.dump();
}

}  // namespace

SpreadsheetData ReadSpreadsheetData(const json& body) {
  SpreadsheetData data;
  data.Id = Text(body, "spreadSheetId", "spreadsheet");
  if (const json* properties = Member(body, "properties", "spreadsheet")) {
    data.Properties.Title = Text(*properties, "title", "spreadsheet.properties");
  }
  if (const json* sheets = Array(body, "sheets", "spreadsheet")) {
    for (const json& entry : *sheets) {
      SpreadsheetDataSheet sheet;
      if (const json* properties = Member(entry, "properties", "sheets[]")) {
        sheet.Properties.Id = Integer<std::int64_t>(*properties, "sheetId", "sheets[].properties");
        sheet.Properties.Title = Text(*properties, "title", "sheets[].properties");
        if (const json* grid = Member(*properties, "gridProperties", "sheets[].properties")) {
          sheet.Properties.GridProperties.Rows = Integer<std::int32_t>(*grid, "rowCount", "gridProperties");
          sheet.Properties.GridProperties.Columns = Integer<std::int32_t>(*grid, "columnCount", "gridProperties");
        }
      }
      // An entry without properties is still added, with id 0, an empty title and a 0 by 0 grid,
      // so positions match the answer's list.
      data.Sheets.push_back(std::move(sheet));
    }
  }
  return data;
}

SpreadsheetValues ReadSpreadsheetValues(const json& body) {
  SpreadsheetValues values;
  values.Range = Text(body, "range", "valueRange");
  if (const json* rows = Array(body, "values", "valueRange")) {
    // The grid is stored only when "values" is present: an empty array gives an empty grid, a
    // missing member leaves the optional unset. Rows keep their own lengths and are not padded.
    SheetGrid grid;
    grid.reserve(rows->size());
    for (const json& row : *rows) {
      if (!row.is_array()) throw DataFormatError("valueRange.values: expected rows of cells");
      SheetRow cells;
      cells.reserve(row.size());
      for (const json& cell : row) cells.push_back(CellText(cell));
      grid.push_back(std::move(cells));
    }
    values.Values = std::move(grid);
  }
  return values;
}

SpreadsheetBatchValues ReadSpreadsheetBatchValues(const json& body) {
  SpreadsheetBatchValues batch;
  if (const json* ranges = Array(body, "valueRanges", "batch")) {
    for (const json& range : *ranges) batch.ValueRanges.push_back(ReadSpreadsheetValues(range));
  }
  return batch;
}

}  // namespace bb
