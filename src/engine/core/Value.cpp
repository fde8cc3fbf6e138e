/*
 * Maps a value's variant index to its name: an int32 has index 2, so "int".
 */
#include "engine/core/Value.h"

namespace engine {

std::string_view KindName(const Value& value) {
  static constexpr std::string_view kNames[] = {"null", "bool", "int",      "double", "float",  "string",
                                                "vec2", "vec3", "string[]", "int[]",  "vec3[]", "long"};
  // Checks the count only; order must match Value's.
  static_assert(std::size(kNames) == std::variant_size_v<Value>, "every kind has a name");
  return kNames[value.index()];
}

}  // namespace engine
