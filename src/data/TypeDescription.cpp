/*
 * Converts scalars between texts, doubles and the shared value type, steered by an element type,
 * and looks up enumeration members and properties by name. The conversions switch on the element
 * type and yield the alternative that ValueFits expects for it, with enumerations carried as
 * int32. A conversion that has no meaning, such as a text to a record, leaves its switch and ends
 * in a DataFormatError naming the type.
 */
#include "data/TypeDescription.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "data/DataErrors.h"
#include "data/ValueConversion.h"

namespace bb {
namespace {

// Folds only A to Z, independent of locale; other bytes must match exactly. The sizes are compared
// first because std::equal reads as many characters from `b` as `a` has.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

// The first match in list order wins, so among names differing only in letter case the earlier one
// decides.
std::optional<std::int32_t> EnumDescription::FromName(std::string_view memberName) const {
  for (const auto& [member, number] : members) {
    if (EqualsIgnoreCase(member, memberName)) return number;
  }
  return std::nullopt;
}

// Where several members share a number, the first listed is returned. The view refers to the
// description's own string and is valid only as long as that string is.
std::optional<std::string_view> EnumDescription::NameOf(std::int32_t value) const {
  for (const auto& [member, number] : members) {
    if (number == value) return member;
  }
  return std::nullopt;
}

// These names go into the error texts below; an enumeration or record without a description gets a
// generic word.
std::string ElementType::Name() const {
  switch (type) {
    case ValueType::Int32: return "Int32";
    case ValueType::Int64: return "Int64";
    case ValueType::Float: return "Single";
    case ValueType::Double: return "Double";
    case ValueType::Bool: return "Boolean";
    case ValueType::String: return "String";
    case ValueType::Enum: return enumType ? enumType->name : "enumeration";
    case ValueType::Record: return record ? record->name : "record";
  }
  return "unknown";
}

Value ValueFromText(const ElementType& type, std::string_view text) {
  switch (type.type) {
    case ValueType::Int32: return ParseInt32(text);
    case ValueType::Int64: return ParseInt64(text);
    case ValueType::Float: return ParseFloat(text);
    case ValueType::Double: return ParseDouble(text);
    case ValueType::Bool: return ParseBool(text);
    case ValueType::String: return std::string(text);
    case ValueType::Enum: {
      // Blanks around a member name are dropped, as they are around numbers and booleans.
      if (type.enumType) {
        if (auto number = type.enumType->FromName(TrimBlanks(text))) return *number;
      }
      // A text that names no member may still be the number itself. That number is not checked
      // against the members, so one without a name passes. A parse failure is rethrown with the
      // text and the enumeration's name.
      try {
        return ParseInt32(text);
      } catch (const DataFormatError&) {
        throw DataFormatError(fmt::format("Requested value '{}' was not found in {}", text, type.Name()));
      }
    }
    case ValueType::Record: break;
  }
  throw DataFormatError(fmt::format("A text cannot be converted to {}", type.Name()));
}

Value DefaultValue(const ElementType& type) {
  switch (type.type) {
    case ValueType::Int32:
    case ValueType::Enum: return std::int32_t{0};
    case ValueType::Int64: return std::int64_t{0};
    case ValueType::Float: return 0.0f;
    case ValueType::Double: return 0.0;
    case ValueType::Bool: return false;
    case ValueType::String:
    case ValueType::Record: return std::monostate{};
  }
  return std::monostate{};
}

namespace {

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. Negative ties work too, as floor rounds
// down: -2.5 has floor -3 and rest 0.5, and since -3 is odd the result is -2.
double RoundHalfToEven(double x) {
  double floor = std::floor(x);
  double rest = x - floor;
  if (rest > 0.5) return floor + 1;
  if (rest < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

template <typename I>
I ToInteger(double number, const ElementType& type) {
  double rounded = RoundHalfToEven(number);
  // The upper bound is the negated minimum, a power of two that a double holds exactly, whereas
  // the int64 maximum would round up when converted. For int32, 2147483647.4 rounds to 2147483647
  // and passes; 2147483647.5 rounds to 2147483648 and throws. NaN and infinities survive the
  // rounding and are caught here, before a cast that would be undefined for them.
  if (!std::isfinite(rounded) || rounded < static_cast<double>(std::numeric_limits<I>::min()) ||
      rounded >= -static_cast<double>(std::numeric_limits<I>::min())) {
    throw DataFormatError(fmt::format("The number {} does not fit into {}", number, type.Name()));
  }
  return static_cast<I>(rounded);
}

}  // namespace

Value ValueFromDouble(const ElementType& type, double number) {
  switch (type.type) {
    case ValueType::Int32:
    case ValueType::Enum: return ToInteger<std::int32_t>(number, type);
    case ValueType::Int64: return ToInteger<std::int64_t>(number, type);
    case ValueType::Float: return static_cast<float>(number);
    case ValueType::Double: return number;
    // Not rounded first, so 0.5 is true.
    case ValueType::Bool: return number != 0;
    case ValueType::String: return FormatDouble(number);
    case ValueType::Record: break;
  }
  throw DataFormatError(fmt::format("A number cannot be converted to {}", type.Name()));
}

// The match is strict, with no widening: an int32 does not fit an Int64 property. This matters
// because the scalar setters store zero, false or an absent string when handed another
// alternative.
bool ValueFits(const ElementType& type, const Value& value) {
  switch (type.type) {
    case ValueType::Int32:
    case ValueType::Enum: return std::holds_alternative<std::int32_t>(value);
    case ValueType::Int64: return std::holds_alternative<std::int64_t>(value);
    case ValueType::Float: return std::holds_alternative<float>(value);
    case ValueType::Double: return std::holds_alternative<double>(value);
    case ValueType::Bool: return std::holds_alternative<bool>(value);
    case ValueType::String:
      return std::holds_alternative<std::string>(value) || std::holds_alternative<std::monostate>(value);
    case ValueType::Record: return false;
  }
  return false;
}

// The pointer refers into `properties`, so adding or removing properties can invalidate it.
const PropertyDescription* TypeDescription::Find(std::string_view propertyName) const {
  for (const auto& property : properties) {
    if (property.name == propertyName) return &property;
  }
  return nullptr;
}

}  // namespace bb
