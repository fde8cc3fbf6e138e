/*
 * Converts between JSON and C++ objects that are described at run time by a TypeDescription.
 * ReadObject and WriteObject go through the described properties and hand each to ReadProperty or
 * WriteProperty, which call back into them for nested records and use ReadScalar or WriteScalar
 * for plain values. Reading carries a path such as "zones[2].damage" along, so that an error names
 * its place. Values are stored as they are read, so a failure partway leaves the earlier ones set
 * in the object.
 */
#include "data/JsonSerialization.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/ValueConversion.h"

namespace bb {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Folds only the letters A to Z, independent of the locale; other bytes have to match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Marked noreturn because callers such as ReadInteger end in it without returning a value. An
// empty path means the root of the document.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw DataFormatError((where.empty() ? std::string("The document") : where) + ": " + what);
}

std::string Join(const std::string& where, std::string_view key) {
  return where.empty() ? std::string(key) : where + "." + std::string(key);
}

std::string Index(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

template <typename I>
I ReadInteger(const json& value, const std::string& where) {
  // The unsigned case comes first because nlohmann also answers true to is_number_integer for
  // unsigned numbers, and reading a large one as int64 would change its value. For Int32,
  // 3000000000 exceeds 2147483647 and falls through to the range error at the end; 2.0 is a float
  // to nlohmann and is refused as no integer.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(number);
  } else if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number >= std::numeric_limits<I>::min() && number <= std::numeric_limits<I>::max()) return static_cast<I>(number);
  } else {
    Fail(where, "expected an integer, found " + value.dump());
  }
  Fail(where, "the integer " + value.dump() + " is out of range");
}

// Types are checked strictly, with no conversion of "5" to a number or of 1 to true; only strings
// accept other kinds. Each Fail throws, so no case runs on into the next.
Value ReadScalar(const json& value, const ElementType& type, const std::string& where) {
  switch (type.type) {
    case ValueType::Int32: return ReadInteger<std::int32_t>(value, where);
    case ValueType::Int64: return ReadInteger<std::int64_t>(value, where);
    case ValueType::Float: {
      if (!value.is_number()) Fail(where, "expected a number, found " + value.dump());
      // A double past the float range would not convert to a float at all.
      double number = value.get<double>();
      if (std::fabs(number) > std::numeric_limits<float>::max()) Fail(where, "the number " + value.dump() + " is out of range");
      return static_cast<float>(number);
    }
    case ValueType::Double:
      if (!value.is_number()) Fail(where, "expected a number, found " + value.dump());
      return value.get<double>();
    case ValueType::Bool:
      if (!value.is_boolean()) Fail(where, "expected true or false, found " + value.dump());
      return value.get<bool>();
    case ValueType::String:
      // Null becomes the empty Value, which keeps a null text distinct from "". Numbers are
      // accepted as text, so 12 gives "12".
      if (value.is_null()) return std::monostate{};
      if (value.is_string()) return value.get<std::string>();
      if (value.is_number_float()) return FormatDouble(value.get<double>());
      if (value.is_number()) return value.dump();
      Fail(where, "expected a string, found " + value.dump());
    case ValueType::Enum:
      // An enumeration can be given by name or by number. A name has to be known to the type,
      // while a number is checked only against the int32 range.
      if (value.is_string() && type.enumType) {
        if (auto number = type.enumType->FromName(value.get<std::string>())) return *number;
        Fail(where, "no " + type.Name() + " is named " + value.dump());
      }
      if (!value.is_number_integer()) Fail(where, "expected the number of a " + type.Name() + ", found " + value.dump());
      return ReadInteger<std::int32_t>(value, where);
    // Records are read by ReadObject; one that arrives here ends in the error below.
    case ValueType::Record: break;
  }
  Fail(where, "cannot read a " + type.Name() + " here");
}

// The inverse of ReadScalar, except that enumerations have no case of their own here: the output
// follows what the Value holds, not the declared type.
ordered_json WriteScalar(const Value& value) {
  return std::visit(
      [](const auto& v) -> ordered_json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, float>) {
          // Through the float's shortest text, so 0.1f is written as 0.1 and not 0.10000000149011612.
          return ParseDouble(FormatFloat(v));
        } else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
          // Numbers and bools keep their JSON kind, and text is written as a JSON string.
          return v;
        } else {
          throw DataFormatError("A " + std::string(engine::KindName(v)) + " is not a game-data value");
        }
      },
      value);
}

// A dictionary key as the text JSON needs.
std::string KeyText(const Value& key) {
  // JSON keys are text only, so each kind of key gets a spelling, such as 7 as "7" and true as
  // "true". An empty Value and an empty string both become "".
  return std::visit(
      [](const auto& k) -> std::string {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, std::monostate>) return "";
        else if constexpr (std::is_same_v<K, std::string>) return k;
        else if constexpr (std::is_same_v<K, bool>) return k ? "true" : "false";
        else if constexpr (std::is_same_v<K, float>) return FormatFloat(k);
        else if constexpr (std::is_same_v<K, double>) return FormatDouble(k);
        else if constexpr (std::is_integral_v<K>) return std::to_string(k);
        else throw DataFormatError("A " + std::string(engine::KindName(k)) + " is not a game-data key");
      },
      key);
}

// Null resets a record, list or dictionary, is passed on to a string, and is an error for the
// other values. That is checked here, before ReadScalar, so the message names the type that was
// expected.
void ReadProperty(const json& value, const PropertyDescription& property, void* object, const std::string& where) {
  switch (property.shape) {
    case PropertyShape::Single:
      if (property.value.type == ValueType::Record) {
        if (value.is_null()) {
          property.reset(object);
          return;
        }
        // The record has to exist before property.record can hand out the address that ReadObject
        // fills.
        property.create(object);
        JsonSerialization::ReadObject(value, *property.value.record, property.record(object), where);
        return;
      }
      if (value.is_null() && property.value.type != ValueType::String) Fail(where, "null is not a " + property.value.Name());
      property.set(object, ReadScalar(value, property.value, where));
      return;
    case PropertyShape::List: {
      if (value.is_null()) {
        property.reset(object);
        return;
      }
      if (!value.is_array()) Fail(where, "expected an array, found " + value.dump());
      property.create(object);
      for (std::size_t i = 0; i < value.size(); ++i) {
        // Each element is first appended with its default and then filled in place by index, so a
        // record element has an address to read into and position i in the list matches position i
        // in the array.
        property.appendDefault(object);
        if (property.value.type == ValueType::Record) {
          JsonSerialization::ReadObject(value[i], *property.value.record, property.elementAt(object, i), Index(where, i));
        } else {
          if (value[i].is_null() && property.value.type != ValueType::String) {
            Fail(Index(where, i), "null is not a " + property.value.Name());
          }
          property.setElement(object, i, ReadScalar(value[i], property.value, Index(where, i)));
        }
      }
      return;
    }
    case PropertyShape::Dictionary: {
      if (value.is_null()) {
        property.reset(object);
        return;
      }
      if (!value.is_object()) Fail(where, "expected an object, found " + value.dump());
      property.create(object);
      for (const auto& [key, entry] : value.items()) {
        Value keyValue;
        // ValueFromText knows nothing of the place in the document, so its error is thrown again
        // with the path added. A key that does not convert to the key type stops the whole read.
        try {
          keyValue = ValueFromText(property.key, key);
        } catch (const DataFormatError& error) {
          Fail(Join(where, key), error.what());
        }
        if (entry.is_null() && property.value.type != ValueType::String) Fail(Join(where, key), "null is not a " + property.value.Name());
        // Dictionary values go through ReadScalar only, so a dictionary whose values are records
        // ends in its error.
        property.put(object, keyValue, ReadScalar(entry, property.value, Join(where, key)));
      }
      return;
    }
  }
}

// A missing record, list or dictionary is written as null, which ReadProperty turns back into a
// reset; an empty list or dictionary is written as [] or {} and so stays distinct from a missing
// one.
ordered_json WriteProperty(const PropertyDescription& property, const void* object) {
  switch (property.shape) {
    case PropertyShape::Single:
      if (property.value.type == ValueType::Record) {
        const void* record = property.recordConst(object);
        return record ? JsonSerialization::WriteObject(*property.value.record, record) : ordered_json(nullptr);
      }
      return WriteScalar(property.get(object));
    case PropertyShape::List: {
      if (!property.isPresent(object)) return nullptr;
      ordered_json array = ordered_json::array();
      for (std::size_t i = 0, n = property.size(object); i < n; ++i) {
        array.push_back(property.value.type == ValueType::Record
                            ? JsonSerialization::WriteObject(*property.value.record, property.elementAtConst(object, i))
                            : WriteScalar(property.getElement(object, i)));
      }
      return array;
    }
    case PropertyShape::Dictionary: {
      if (!property.isPresent(object)) return nullptr;
      ordered_json map = ordered_json::object();
      // Two keys with the same text share one member, and the later entry replaces the earlier
      // value.
      for (const auto& [key, value] : property.entries(object)) map[KeyText(key)] = WriteScalar(value);
      return map;
    }
  }
  return nullptr;
}

}  // namespace

// An exact match wins over one that differs in case. Among several of the latter the first in
// sorted key order is taken: for "id", "ID" comes before "Id". The pointer refers into `object`
// and lives no longer than it.
const json* JsonSerialization::FindMember(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  if (auto exact = object.find(key); exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (EqualsIgnoreCase(it.key(), key)) return &*it;
  }
  return nullptr;
}

void JsonSerialization::ReadObject(const json& value, const TypeDescription& type, void* object, const std::string& where) {
  if (!value.is_object()) Fail(where, "expected a " + type.name + " object, found " + value.dump());
  for (const auto& property : type.properties) {
    // A member that is absent leaves the property as it was, unlike one that is null. Members the
    // type does not describe are ignored.
    if (const json* member = FindMember(value, property.jsonKey)) {
      ReadProperty(*member, property, object, Join(where, property.jsonKey));
    }
  }
}

ordered_json JsonSerialization::WriteObject(const TypeDescription& type, const void* object) {
  ordered_json result = ordered_json::object();
  // ordered_json keeps insertion order, so members appear in the order of the type's properties.
  for (const auto& property : type.properties) result[property.jsonKey] = WriteProperty(property, object);
  return result;
}

// Turns nlohmann's exceptions into DataFormatError, so callers handle one kind of failure. Empty
// text is an error as well.
json JsonSerialization::Parse(std::string_view text) {
  try {
    return json::parse(text);
  } catch (const json::exception& error) {
    // Not only syntax errors: a number too large for a double (1e999) is nlohmann's out_of_range.
    throw DataFormatError(std::string("The JSON text is not valid: ") + error.what());
  }
}

std::string JsonSerialization::Dump(const ordered_json& value, Formatting formatting) {
  // Texts from a spreadsheet are not checked for UTF-8 on the way in; a bad byte is replaced, not fatal.
  return value.dump(formatting == Formatting::None ? -1 : 2, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace bb
