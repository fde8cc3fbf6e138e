#pragma once
// Binding of a class's own fields to configuration values. A class lists its bound fields, in declaration
// order, in a static member function (so private fields can be named):
//
//   static const bb::ConfigFieldTable<Zone>& ConfigFields() {
//     static const auto table = bb::ConfigFieldTable<Zone>()
//         .Field("shrinkTime", &Zone::shrinkTime, bb::FromConfigAttribute("Zone."))
//         .Field("damage", &Zone::damage, bb::FromConfigAttribute("Zone.", 100));
//     return table;
//   }
//
// ProtoData::FillObjectFromConfig and FillFromObject visit these fields.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/TypeDescription.h"

namespace bb {

struct FromConfigAttribute {
  FromConfigAttribute() = default;
  explicit FromConfigAttribute(std::string prefix) : Prefix(std::move(prefix)) {}
  FromConfigAttribute(std::string prefix, std::int32_t accuracy) : Prefix(std::move(prefix)), Accuracy(accuracy) {}

  std::optional<std::string> Prefix;
  // Above 1, the configured number is divided by it (a value authored as 1250 with Accuracy 100 is 12.5).
  std::int32_t Accuracy = 0;
};

template <typename T>
class ConfigFieldTable {
 public:
  struct Entry {
    std::string name;  // the field's own name ("shrinkTime")
    FromConfigAttribute attribute;
    ElementType type;
    std::function<void(T&, const Value&)> set;
  };

  template <typename V>
  ConfigFieldTable&& Field(std::string name, V T::*member, FromConfigAttribute attribute = {}) && {
    static_assert(reflection::ScalarType<V>, "configuration fields hold a number, bool, text or enumeration");
    entries.push_back({std::move(name), std::move(attribute), reflection::Scalar<V>::Type(),
                       [member](T& o, const Value& v) { o.*member = reflection::Scalar<V>::FromValue(v); }});
    return std::move(*this);
  }

  const std::vector<Entry>& Entries() const { return entries; }

 private:
  std::vector<Entry> entries;
};

template <typename T>
concept ConfigBound = requires { { T::ConfigFields() } -> std::convertible_to<const ConfigFieldTable<T>&>; };

// "shrinkTime" -> "ShrinkTime": the configuration id and the source property a field is matched with.
std::string UpperFirst(std::string_view name);

}  // namespace bb
