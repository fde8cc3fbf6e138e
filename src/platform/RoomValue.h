#pragma once
// The values that travel through the room service: properties, spawn values, remote-call arguments and
// stream entries. Every kind of engine::Value but the 64-bit integer travels.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Value.h"

namespace net {

// The room service's values are the game's one value type; these names are kept for the net code.
using Vec2f = engine::Vec2;
using Vec3f = engine::Vec3;
using Value = engine::Value;
using engine::KindName;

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

}  // namespace net
