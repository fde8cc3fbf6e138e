#pragma once
// A small description of record classes: their public properties by name, with type, JSON key and
// accessors. The shipped-document reader and writer, the sheet parser and FillFromObject all work from
// it, so a record's layout is written down once (in a Reflect<T> specialisation) and nowhere else.
//
// Supported property types: int32, int64, float, double, bool, an optional string (absent = no text), an
// enumeration with EnumTraits, an optional list of any of these or of described records, an optional
// dictionary from one of these to another, and an optional described record.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/SheetAttribute.h"
#include "engine/core/Value.h"

namespace bb {

enum class ValueType { Int32, Int64, Float, Double, Bool, String, Enum, Record };

// One scalar value in transit between a text, a JSON value and a property: the game's one value type, of
// which the game data uses null, bool, the numbers and strings. An absent string is std::monostate; an
// enumeration travels as its number.
using Value = engine::Value;

struct EnumDescription {
  std::string name;
  std::vector<std::pair<std::string, std::int32_t>> members;

  // The member of that name, letter case ignored.
  std::optional<std::int32_t> FromName(std::string_view memberName) const;
  std::optional<std::string_view> NameOf(std::int32_t value) const;
};

// Specialise with `static const EnumDescription& Describe()` for every enumeration a record uses.
template <typename E>
struct EnumTraits;

struct TypeDescription;

// Specialise with `static const TypeDescription& Type()` for every described class.
template <typename T>
struct Reflect;

template <typename T>
concept Described = requires { { Reflect<T>::Type() } -> std::convertible_to<const TypeDescription&>; };

struct ElementType {
  ValueType type = ValueType::Int32;
  const EnumDescription* enumType = nullptr;
  const TypeDescription* record = nullptr;
  std::string Name() const;
};

enum class PropertyShape { Single, List, Dictionary };

// Accessors take the owning object as a void pointer to an instance of the described class.
struct PropertyDescription {
  std::string name;
  std::string jsonKey;  // the name in JSON; equals `name` unless the record sets a short code
  PropertyShape shape = PropertyShape::Single;
  ElementType value;    // the property's type, a list's element type or a dictionary's value type
  ElementType key;      // a dictionary's key type
  std::optional<SheetAttribute> sheet;

  // Single scalar properties.
  std::function<Value(const void*)> get;
  std::function<void(void*, const Value&)> set;

  // Lists, dictionaries and single records are optional: absent until created.
  std::function<bool(const void*)> isPresent;
  std::function<void(void*)> reset;   // makes it absent
  std::function<void(void*)> create;  // makes it present and empty (a single record: default-constructed)
  std::function<void*(void*)> record;              // single record: the record, nullptr when absent
  std::function<const void*(const void*)> recordConst;

  // Lists.
  std::function<std::size_t(const void*)> size;
  std::function<void(void*)> appendDefault;
  std::function<Value(const void*, std::size_t)> getElement;
  std::function<void(void*, std::size_t, const Value&)> setElement;
  std::function<void*(void*, std::size_t)> elementAt;  // record elements
  std::function<const void*(const void*, std::size_t)> elementAtConst;

  // Dictionaries: put replaces an earlier value of the same key; entries come in key order.
  std::function<void(void*, const Value&, const Value&)> put;
  std::function<std::vector<std::pair<Value, Value>>(const void*)> entries;

  bool IsList() const { return shape == PropertyShape::List; }
  bool IsDictionary() const { return shape == PropertyShape::Dictionary; }
};

struct TypeDescription {
  std::string name;
  std::vector<PropertyDescription> properties;  // declaration order
  std::function<std::shared_ptr<void>()> create;

  // The property of exactly that name (letter case counts), or nullptr.
  const PropertyDescription* Find(std::string_view propertyName) const;
};

// The value of a non-empty text for a type: numbers and bools in invariant notation, an enumeration by
// member name (letter case ignored) or number, a string unchanged. Throws DataFormatError.
Value ValueFromText(const ElementType& type, std::string_view text);
// The value an empty cell stands for: 0, false, the enumeration's 0, an absent string.
Value DefaultValue(const ElementType& type);
// A number converted to the type: to integers by rounding half to even. Throws DataFormatError when it
// does not fit.
Value ValueFromDouble(const ElementType& type, double number);
// Whether a value holds the alternative the type uses (an absent string counts for strings).
bool ValueFits(const ElementType& type, const Value& value);

namespace reflection {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V>
struct IsMap<std::map<K, V>> : std::true_type {};

template <typename T>
concept Enumeration = std::is_enum_v<T> && requires { EnumTraits<T>::Describe(); };

// How one scalar C++ type maps onto a Value.
template <typename T>
struct Scalar;

template <typename T>
  requires(std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> || std::same_as<T, float> ||
           std::same_as<T, double> || std::same_as<T, bool>)
struct Scalar<T> {
  static ElementType Type() {
    if constexpr (std::same_as<T, std::int32_t>) return {ValueType::Int32};
    else if constexpr (std::same_as<T, std::int64_t>) return {ValueType::Int64};
    else if constexpr (std::same_as<T, float>) return {ValueType::Float};
    else if constexpr (std::same_as<T, double>) return {ValueType::Double};
    else return {ValueType::Bool};
  }
  static Value ToValue(const T& v) { return v; }
  static T FromValue(const Value& v) { return std::holds_alternative<T>(v) ? std::get<T>(v) : T{}; }
};

template <>
struct Scalar<std::optional<std::string>> {
  static ElementType Type() { return {ValueType::String}; }
  static Value ToValue(const std::optional<std::string>& v) { return v ? Value(*v) : Value(); }
  static std::optional<std::string> FromValue(const Value& v) {
    if (auto* text = std::get_if<std::string>(&v)) return *text;
    return std::nullopt;
  }
};

// A plain string, for dictionary keys and texts that are never absent: absent reads as empty.
template <>
struct Scalar<std::string> {
  static ElementType Type() { return {ValueType::String}; }
  static Value ToValue(const std::string& v) { return v; }
  static std::string FromValue(const Value& v) {
    if (auto* text = std::get_if<std::string>(&v)) return *text;
    return {};
  }
};

template <Enumeration E>
struct Scalar<E> {
  static ElementType Type() { return {ValueType::Enum, &EnumTraits<E>::Describe()}; }
  static Value ToValue(const E& v) { return static_cast<std::int32_t>(v); }
  static E FromValue(const Value& v) {
    return static_cast<E>(std::holds_alternative<std::int32_t>(v) ? std::get<std::int32_t>(v) : 0);
  }
};

template <typename T>
concept ScalarType = requires { Scalar<T>::Type(); };

template <typename Owner, typename Container>
void AddOptionalAccess(PropertyDescription& p, std::optional<Container> Owner::*member) {
  p.isPresent = [member](const void* o) { return (static_cast<const Owner*>(o)->*member).has_value(); };
  p.reset = [member](void* o) { (static_cast<Owner*>(o)->*member).reset(); };
  p.create = [member](void* o) { (static_cast<Owner*>(o)->*member).emplace(); };
}

template <typename Owner, typename V>
PropertyDescription Describe(std::string name, V Owner::*member) {
  PropertyDescription p;
  p.name = name;
  p.jsonKey = std::move(name);
  if constexpr (ScalarType<V>) {
    p.value = Scalar<V>::Type();
    p.get = [member](const void* o) { return Scalar<V>::ToValue(static_cast<const Owner*>(o)->*member); };
    p.set = [member](void* o, const Value& v) { static_cast<Owner*>(o)->*member = Scalar<V>::FromValue(v); };
  } else if constexpr (IsOptional<V>::value && Described<typename V::value_type>) {
    using R = typename V::value_type;
    p.value = {ValueType::Record, nullptr, &Reflect<R>::Type()};
    AddOptionalAccess(p, member);
    p.record = [member](void* o) -> void* {
      auto& slot = static_cast<Owner*>(o)->*member;
      return slot ? &*slot : nullptr;
    };
    p.recordConst = [member](const void* o) -> const void* {
      const auto& slot = static_cast<const Owner*>(o)->*member;
      return slot ? &*slot : nullptr;
    };
  } else if constexpr (IsOptional<V>::value && IsVector<typename V::value_type>::value) {
    using E = typename V::value_type::value_type;
    p.shape = PropertyShape::List;
    AddOptionalAccess(p, member);
    p.size = [member](const void* o) {
      const auto& list = static_cast<const Owner*>(o)->*member;
      return list ? list->size() : std::size_t{0};
    };
    p.appendDefault = [member](void* o) {
      auto& list = static_cast<Owner*>(o)->*member;
      if (!list) list.emplace();
      list->emplace_back();
    };
    if constexpr (ScalarType<E>) {
      p.value = Scalar<E>::Type();
      p.getElement = [member](const void* o, std::size_t i) {
        return Scalar<E>::ToValue((*(static_cast<const Owner*>(o)->*member))[i]);
      };
      p.setElement = [member](void* o, std::size_t i, const Value& v) {
        (*(static_cast<Owner*>(o)->*member))[i] = Scalar<E>::FromValue(v);
      };
    } else {
      static_assert(Described<E>, "list elements must be scalars or described records");
      p.value = {ValueType::Record, nullptr, &Reflect<E>::Type()};
      p.elementAt = [member](void* o, std::size_t i) -> void* {
        return &(*(static_cast<Owner*>(o)->*member))[i];
      };
      p.elementAtConst = [member](const void* o, std::size_t i) -> const void* {
        return &(*(static_cast<const Owner*>(o)->*member))[i];
      };
    }
  } else if constexpr (IsOptional<V>::value && IsMap<typename V::value_type>::value) {
    using K = typename V::value_type::key_type;
    using M = typename V::value_type::mapped_type;
    static_assert(ScalarType<K> && ScalarType<M>, "dictionaries map scalars to scalars");
    p.shape = PropertyShape::Dictionary;
    p.key = Scalar<K>::Type();
    p.value = Scalar<M>::Type();
    AddOptionalAccess(p, member);
    p.put = [member](void* o, const Value& k, const Value& v) {
      auto& map = static_cast<Owner*>(o)->*member;
      if (!map) map.emplace();
      (*map)[Scalar<K>::FromValue(k)] = Scalar<M>::FromValue(v);
    };
    p.entries = [member](const void* o) {
      std::vector<std::pair<Value, Value>> result;
      if (const auto& map = static_cast<const Owner*>(o)->*member) {
        for (const auto& [k, v] : *map) result.emplace_back(Scalar<K>::ToValue(k), Scalar<M>::ToValue(v));
      }
      return result;
    };
  } else {
    static_assert(sizeof(V) == 0, "this property type cannot be described");
  }
  return p;
}

}  // namespace reflection

// Builds the description of class T, one property at a time in declaration order.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string typeName) {
    type_.name = std::move(typeName);
    type_.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
  }

  template <typename V>
  TypeBuilder& Property(std::string propertyName, V T::*member, std::string jsonKey = {}) {
    PropertyDescription p = reflection::Describe(std::move(propertyName), member);
    if (!jsonKey.empty()) p.jsonKey = std::move(jsonKey);
    type_.properties.push_back(std::move(p));
    return *this;
  }

  // A table member bound to the sheet of that title.
  template <typename V>
  TypeBuilder& Sheet(std::string propertyName, V T::*member, SheetAttribute sheet) {
    Property(std::move(propertyName), member);
    type_.properties.back().sheet = std::move(sheet);
    return *this;
  }

  TypeDescription Build() { return std::move(type_); }

 private:
  TypeDescription type_;
};

}  // namespace bb
