/*
 * Reads CSV text in one pass over its bytes, with a flag for being inside quotes, and collects
 * cells into rows and rows into the grid. TrimLikeService is a separate step for the caller, since
 * ReadCsv keeps empty cells and rows.
 */
#include "data/CsvGrid.h"

#include "data/DataErrors.h"

namespace bb {

SheetGrid ReadCsv(std::string_view text, std::string_view name) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  SheetGrid grid;
  SheetRow row;
  std::string cell;
  bool quoted = false;
  // Tells a last line without a line break, which still needs endRow, from text that ended with
  // one: "a,b" and "a,b\n" both give one row.
  bool rowStarted = false;
  std::size_t line = 1;
  std::size_t quoteLine = 0;
  auto endCell = [&] {
    row.push_back(std::move(cell));
    // A moved-from string has no promised content, so it is emptied before reuse.
    cell.clear();
  };
  auto endRow = [&] {
    endCell();
    grid.push_back(std::move(row));
    row.clear();
    rowStarted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        cell += c;
      }
      continue;
    }
    rowStarted = true;
    if (c == '"') {
      quoted = true;
      quoteLine = line;
    } else if (c == ',') {
      endCell();
    } else if (c == '\n' || c == '\r') {
      // CRLF is taken as one line end; a lone CR ends a row too.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRow();
      ++line;
    } else {
      cell += c;
    }
  }
  if (quoted) {
    throw DataFormatError(std::string(name) + ": the quoted cell opened on line " + std::to_string(quoteLine) + " is not closed");
  }
  if (rowStarted) endRow();
  return grid;
}

SheetGrid TrimLikeService(SheetGrid grid) {
  for (auto& row : grid) {
    while (!row.empty() && row.back().empty()) row.pop_back();
  }
  while (!grid.empty() && grid.back().empty()) grid.pop_back();
  return grid;
}

}  // namespace bb
