#pragma once
// Turns the grids of a spreadsheet (rows of cell texts, as the spreadsheet service returns them) into the
// tables of a data object. Row 1 of a sheet is free for notes, row 2 holds the headers (property names),
// and from row 3 on only rows marked "x" or "X" in column A are read. A header may also be
//  - the same list property in several columns: each cell appends one element, left to right;
//  - List[3].Property: sets Property of element 3 of a list of records;
//  - Dictionary[key]: stores the cell under that key.
// Problems that do not stop the parse are collected as warnings; a cell that does not convert throws
// DataFormatError naming the sheet and the cell ("Unable to parse sheet HeroStats cell E9: ...").
//
// Calling order: Configure once, ParseSheet per grid in any order, then read DataObject and warnings.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/TypeDescription.h"

namespace bb {

using SheetRow = std::vector<std::string>;
using SheetGrid = std::vector<SheetRow>;

// What one header cell maps to.
struct HeaderPropertyInfo {
  const PropertyDescription* property = nullptr;      // receives the cell (an element's property when indexed)
  const PropertyDescription* listProperty = nullptr;  // the record's list, for an indexed-list header
  std::int32_t listIndex = 0;
  std::optional<Value> dictIndex;                     // the key, already converted
  ElementType listPropertyArgumentType;               // a list's element type or a dictionary's value type
  bool isSimpleListProperty = false;
  bool isDictionaryProperty = false;

  ElementType PropertyType() const {
    return isSimpleListProperty || isDictionaryProperty ? listPropertyArgumentType : property->value;
  }
  bool IsIndexedListProperty() const { return listProperty != nullptr; }
};

class SheetParser {
 public:
  // Prepares the parser for a data class: fresh warnings, a new default object, and the sheets bound to its
  // list members and single-instance members. A null type logs an error and leaves the parser unconfigured.
  void Configure(const TypeDescription* type);
  template <Described T>
  void Configure() {
    Configure(&Reflect<T>::Type());
  }

  bool IsSupportedSheet(std::string_view title) const;

  // Replaces the member bound to `title` with the grid's records; sheets of other titles are ignored. An
  // absent grid (a sheet the service returned no values for) counts as an empty one.
  void ParseSheet(std::string_view title, const SheetGrid& values);
  void ParseSheet(std::string_view title, const std::optional<SheetGrid>& values);

  const std::shared_ptr<void>& DataObject() const { return dataObject; }
  template <typename T>
  std::shared_ptr<T> DataObjectAs() const {
    return dataType == &Reflect<T>::Type() ? std::static_pointer_cast<T>(dataObject) : nullptr;
  }
  const std::vector<std::string>& ValidationWarnings() const { return validationWarnings; }

  // The cell conversion: a non-empty text in invariant notation (enumerations by name in any letter case
  // or by number, bools as true/false in any case); an empty text gives the type's default value.
  static Value GetValuefromString(const ElementType& type, std::string_view input);
  static bool IsListProperty(const PropertyDescription& property) { return property.IsList(); }
  static bool IsDictionaryProperty(const PropertyDescription& property) { return property.IsDictionary(); }
  // True unless the first cell is exactly "x" or "X".
  static bool IsRowEmpty(const SheetRow& row);

 private:
  std::optional<HeaderPropertyInfo> MapHeader(std::string_view title, const std::string& header,
                                              const TypeDescription& record, std::size_t column, std::size_t row);
  static void SetValue(void* record, const HeaderPropertyInfo& info, const Value& value);
  void ParseListSheet(std::string_view title, const SheetGrid& values, const PropertyDescription& member);
  void ParseSingleSheet(std::string_view title, const SheetGrid& values, const PropertyDescription& member);

  const TypeDescription* dataType = nullptr;
  std::shared_ptr<void> dataObject;
  std::vector<std::string> validationWarnings;
  std::vector<std::pair<SheetAttribute, const PropertyDescription*>> supportedSheets;
};

}  // namespace bb
