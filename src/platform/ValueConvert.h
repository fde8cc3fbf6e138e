#pragma once
// Between the engine's types and room-service values, for typed remote calls and streams.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "platform/RoomValue.h"

namespace net {

inline Value ToValue(bool v) { return v; }
inline Value ToValue(int v) { return std::int32_t{v}; }
inline Value ToValue(float v) { return v; }
inline Value ToValue(double v) { return v; }
inline Value ToValue(const char* v) { return std::string(v); }
inline Value ToValue(std::string v) { return v; }
inline Value ToValue(engine::Vec2 v) { return v; }
inline Value ToValue(engine::Vec3 v) { return v; }
inline Value ToValue(std::vector<std::string> v) { return v; }
inline Value ToValue(std::vector<int> v) { return std::vector<std::int32_t>(v.begin(), v.end()); }
inline Value ToValue(std::vector<engine::Vec3> v) { return v; }
inline Value ToValue(Value v) { return v; }

// The value as T, or nullopt when it is of another kind. Kinds are not converted into each other (an int
// is not a float), so both ends agree on exactly what was sent.
template <typename T>
std::optional<T> FromValue(const Value& value) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, Value>) {
    return value;
  } else if constexpr (std::is_same_v<D, int>) {
    if (const auto* v = std::get_if<std::int32_t>(&value)) return *v;
  } else if constexpr (std::is_same_v<D, std::vector<int>>) {
    if (const auto* v = std::get_if<std::vector<std::int32_t>>(&value)) return std::vector<int>(v->begin(), v->end());
  } else {
    if (const auto* v = std::get_if<D>(&value)) return *v;
  }
  return std::nullopt;
}

}  // namespace net
