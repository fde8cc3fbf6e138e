/*
 * Fills a data object from grids of cell text, knowing the object's class only through its
 * TypeDescription. Configure creates the object and lists which sheet fills which member;
 * ParseSheet looks a title up in that list and reads the grid either as a table of records or as
 * one record with names in column A and values in column B. Both layouts take the same path:
 * MapHeader turns a header text into a HeaderPropertyInfo, GetValuefromString converts the cell to
 * the type that info asks for, and SetValue stores it. Until Configure has run the list is empty,
 * and ParseSheet then does nothing.
 */
#include "data/SheetParser.h"

#include <regex>

#include "data/A1Notation.h"
#include "data/DataErrors.h"
#include "engine/log/Log.h"

namespace bb {
namespace {

// Captures list name, index and element property, so "Rewards[3].Amount" gives "Rewards", "3" and
// "Amount". The pattern is built once, on first use.
const std::regex& ListIndexer() {
  static const std::regex pattern(R"((\w+)\[(\d+)\]\.(\w+))");
  return pattern;
}

// Captures the name and everything up to the last closing bracket as the key. It also matches
// headers of the indexed-list form, so it may only be tried after ListIndexer.
const std::regex& DictionaryIndexer() {
  static const std::regex pattern(R"((\w+)\[(.+)\])");
  return pattern;
}

// Takes positions counted from 0 and gives the name a user sees in the sheet: column 4, row 8 is
// "E9".
std::string CellName(std::size_t column, std::size_t row) {
  return GetA1Letter(static_cast<std::int32_t>(column + 1)) + std::to_string(row + 1);
}

[[noreturn]] void FailCell(std::string_view title, std::size_t column, std::size_t row, const std::exception& error) {
  throw DataFormatError("Unable to parse sheet " + std::string(title) + " cell " + CellName(column, row) + ": " +
                        error.what());
}

}  // namespace

void SheetParser::Configure(const TypeDescription* type) {
  // Returns before anything is cleared, so an earlier configuration stays as it was.
  if (!type) {
    engine::Log::Error("SheetParser", "SheetParser type is null. Something went wrong. Close the window and try again. Fingers crossed.");
    return;
  }
  validationWarnings.clear();
  supportedSheets.clear();
  dataType = type;
  dataObject = type->create();
  // The list keeps pointers into type->properties, so the type description must outlive its use by
  // the parser. A property bound to a sheet but neither a list of records nor a single-instance
  // record is left out, and its sheet then counts as unsupported.
  for (const auto& property : type->properties) {
    if (!property.sheet) continue;
    bool listOfRecords = property.IsList() && property.value.type == ValueType::Record;
    bool singleRecord = property.sheet->IsSingleInstance && property.shape == PropertyShape::Single &&
                        property.value.type == ValueType::Record;
    if (listOfRecords || singleRecord) supportedSheets.emplace_back(*property.sheet, &property);
  }
}

bool SheetParser::IsSupportedSheet(std::string_view title) const {
  for (const auto& [sheet, member] : supportedSheets) {
    if (sheet.SheetName == title) return true;
  }
  return false;
}

Value SheetParser::GetValuefromString(const ElementType& type, std::string_view input) {
  if (input.empty()) return DefaultValue(type);
  return ValueFromText(type, input);
}

bool SheetParser::IsRowEmpty(const SheetRow& row) { return row.empty() || (row[0] != "x" && row[0] != "X"); }

// Tries the spellings in a fixed order: plain property name, indexed list, dictionary key. An
// empty result means that the column or row is skipped. Only a header that fits none of the three
// forms adds a warning; an indexed one that names no fitting member is skipped silently.
std::optional<HeaderPropertyInfo> SheetParser::MapHeader(std::string_view title, const std::string& header,
                                                         const TypeDescription& record, std::size_t column,
                                                         std::size_t row) {
  if (header.empty()) return std::nullopt;
  HeaderPropertyInfo info;
  if (const PropertyDescription* property = record.Find(header)) {
    info.property = property;
    if (property->IsList()) {
      info.isSimpleListProperty = true;
      info.listPropertyArgumentType = property->value;
    }
    return info;
  }
  std::smatch match;
  if (std::regex_search(header, match, ListIndexer())) {
    const PropertyDescription* list = record.Find(match[1].str());
    if (!list || !list->IsList() || list->value.type != ValueType::Record) return std::nullopt;
    const PropertyDescription* element = list->value.record->Find(match[3].str());
    // One cell holds one plain value, so the element's property can be neither a list or
    // dictionary nor a record.
    if (!element || element->shape != PropertyShape::Single || element->value.type == ValueType::Record) return std::nullopt;
    Value index;
    try {
      index = GetValuefromString({ValueType::Int32}, match[2].str());
    } catch (const DataFormatError&) {
      return std::nullopt;  // more digits than an index can hold: no element can be meant
    }
    // property is the element's field here, so PropertyType gives the field's type, while
    // listProperty is what SetValue needs to reach the element.
    info.property = element;
    info.listProperty = list;
    info.listIndex = std::get<std::int32_t>(index);
    info.listPropertyArgumentType = list->value;
    return info;
  }
  if (std::regex_search(header, match, DictionaryIndexer())) {
    const PropertyDescription* dictionary = record.Find(match[1].str());
    if (!dictionary || !dictionary->IsDictionary()) return std::nullopt;
    try {
      // The key is converted once, with the header, so a bad key stops the parse and names the
      // header's cell instead of a data cell.
      info.dictIndex = GetValuefromString(dictionary->key, match[2].str());
    } catch (const DataFormatError& error) {
      FailCell(title, column, row, error);
    }
    info.property = dictionary;
    info.isDictionaryProperty = true;
    info.listPropertyArgumentType = dictionary->value;
    return info;
  }
  validationWarnings.push_back(std::string(title) + ": Header '" + header + "' does not map into any property");
  return std::nullopt;
}

void SheetParser::SetValue(void* record, const HeaderPropertyInfo& info, const Value& value) {
  if (info.isDictionaryProperty) {
    // dictIndex is always set here, since MapHeader fills it before it sets isDictionaryProperty.
    info.property->put(record, *info.dictIndex, value);
  } else if (info.IsIndexedListProperty()) {
    // The list grows until the index exists: with one element and index 3, three defaults are
    // appended. Columns may therefore come in any order, and elements that no column names keep
    // their defaults. The element is fetched after the growth because appending can move it.
    if (!info.listProperty->isPresent(record)) info.listProperty->create(record);
    while (info.listProperty->size(record) <= static_cast<std::size_t>(info.listIndex)) info.listProperty->appendDefault(record);
    info.property->set(info.listProperty->elementAt(record, static_cast<std::size_t>(info.listIndex)), value);
  } else if (info.isSimpleListProperty) {
    if (info.property->value.type == ValueType::Record) {
      throw DataFormatError("A cell cannot hold a " + info.property->value.Name());
    }
    info.property->appendDefault(record);
    info.property->setElement(record, info.property->size(record) - 1, value);
  } else {
    if (!info.property->set) throw DataFormatError("A cell cannot hold the property " + info.property->name);
    info.property->set(record, value);
  }
}

void SheetParser::ParseSheet(std::string_view title, const std::optional<SheetGrid>& values) {
  // Passing an empty grid on, and not returning, keeps the outcome the same as for a grid without
  // rows: a list sheet throws for too few lines, a single-instance sheet gives a default record.
  static const SheetGrid empty;
  ParseSheet(title, values ? *values : empty);
}

void SheetParser::ParseSheet(std::string_view title, const SheetGrid& values) {
  for (const auto& [sheet, member] : supportedSheets) {
    if (sheet.SheetName != title) continue;
    if (sheet.IsSingleInstance) {
      ParseSingleSheet(title, values, *member);
    } else {
      ParseListSheet(title, values, *member);
    }
    return;
  }
}

void SheetParser::ParseListSheet(std::string_view title, const SheetGrid& values, const PropertyDescription& member) {
  // The headers are in the second row, so two rows are the minimum, and two alone give an empty
  // table. The test precedes create, so a sheet that is too short leaves the member untouched.
  if (values.size() < 2) throw DataFormatError("Too few lines in sheet " + std::string(title));
  void* data = dataObject.get();
  member.create(data);
  const TypeDescription& record = *member.value.record;

  const SheetRow& headers = values[1];
  std::vector<std::optional<HeaderPropertyInfo>> columns;
  columns.reserve(headers.size());
  // Skipped headers keep an empty entry, so that an index into columns is also the index of the
  // cell in its row.
  for (std::size_t c = 0; c < headers.size(); ++c) columns.push_back(MapHeader(title, headers[c], record, c, 1));

  for (std::size_t r = 2; r < values.size(); ++r) {
    const SheetRow& row = values[r];
    if (IsRowEmpty(row)) continue;
    // The record joins the table before its cells are read, so a failing cell leaves it half filled.
    member.appendDefault(data);
    // Fetched anew for each row, since appending a record may move the earlier ones.
    void* target = member.elementAt(data, member.size(data) - 1);
    // Rows can be shorter than the header row, as the service leaves out trailing empty cells; the
    // properties beyond the end keep their defaults.
    for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c) {
      if (!columns[c]) continue;
      try {
        // An empty cell is stored too, as the default value. In a column of a simple list it thus
        // still appends an element, which keeps later elements at their positions.
        SetValue(target, *columns[c], GetValuefromString(columns[c]->PropertyType(), row[c]));
      } catch (const std::exception& error) {
        FailCell(title, c, r, error);
      }
    }
  }
}

void SheetParser::ParseSingleSheet(std::string_view title, const SheetGrid& values, const PropertyDescription& member) {
  void* data = dataObject.get();
  member.create(data);
  void* target = member.record(data);
  const TypeDescription& record = *member.value.record;
  // Starts at the second row, as the first is free for notes. Rows need no "x" here, since column
  // A holds the names.
  for (std::size_t r = 1; r < values.size(); ++r) {
    const SheetRow& row = values[r];
    if (row.empty()) {
      throw DataIndexOutOfRangeError(std::string(title) + ": row " + std::to_string(r + 1) + " has no cells");
    }
    std::optional<HeaderPropertyInfo> info = MapHeader(title, row[0], record, 0, r);
    std::string value;
    if (row.size() < 2) {
      validationWarnings.push_back(std::string(title) + ": Value missing on row " + std::to_string(r + 1));
    } else {
      value = row[1];
    }
    // Unlike in a list sheet, an empty value is not stored, so the record keeps the default of its
    // class.
    if (!info || value.empty()) continue;
    try {
      SetValue(target, *info, GetValuefromString(info->PropertyType(), value));
    } catch (const std::exception& error) {
      FailCell(title, 1, r, error);
    }
  }
}

}  // namespace bb
