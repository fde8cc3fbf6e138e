#pragma once
// The values that travel through the room service: properties, spawn values, remote-call arguments and
// stream entries all use these kinds and nothing else.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace net {

struct Vec2f {
  float x = 0;
  float y = 0;
  bool operator==(const Vec2f&) const = default;
};

struct Vec3f {
  float x = 0;
  float y = 0;
  float z = 0;
  bool operator==(const Vec3f&) const = default;
};

// The order of the alternatives is part of the wire format's meaning; append new kinds at the end.
using Value = std::variant<std::monostate, bool, std::int32_t, double, float, std::string, Vec2f, Vec3f,
                           std::vector<std::string>, std::vector<std::int32_t>, std::vector<Vec3f>>;

// Custom properties of a room or a player. A null value in an update removes the key.
using Properties = std::map<std::string, Value, std::less<>>;

// Applies an update: only the given keys change, and a null value removes its key.
void ApplyChanges(Properties& target, const Properties& changes);

// The value under `key`, or nullptr when it is absent or of another kind.
template <typename T>
const T* Find(const Properties& properties, std::string_view key) {
  auto found = properties.find(key);
  return found == properties.end() ? nullptr : std::get_if<T>(&found->second);
}

// A short name of the value's kind for log lines ("int", "string[]").
std::string_view KindName(const Value& value);

}  // namespace net
