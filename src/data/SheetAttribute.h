#pragma once
#include <string>

namespace bb {

// Binds a member of a data class to the spreadsheet sheet that fills it. A list member gets one record per
// row; a single-instance member is one record whose values stand in column B next to their names.
struct SheetAttribute {
  std::string SheetName;
  bool IsSingleInstance = false;
};

}  // namespace bb
