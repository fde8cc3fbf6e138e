#pragma once
// Sheets exported as CSV (one file per sheet, as spreadsheet programs write them), read into the grid the
// live service would return for the same sheet.
#include <string_view>

#include "data/SheetParser.h"

namespace bb {

// RFC 4180 text: commas between cells, cells in double quotes may hold commas, line breaks and doubled
// quotes; lines end in LF or CRLF; a leading UTF-8 byte-order mark is dropped. Throws DataFormatError for
// a quoted cell that is never closed. `name` is used in the error text.
SheetGrid ReadCsv(std::string_view text, std::string_view name);

// What the spreadsheet service does to a sheet's cells: every row cut after its last non-empty cell, and
// trailing empty rows left out.
SheetGrid TrimLikeService(SheetGrid grid);

}  // namespace bb
