#pragma once
// The one dynamic value of the game: room properties, spawn values, remote-call arguments and stream entries
// (net) and the cells and fields of the game data (data) all hold these kinds and nothing else.
//
// The room service carries every kind but Int64; its encoders refuse an Int64 rather than send it as
// another kind. The game data uses null (an absent text), bool, the numbers and strings.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Vec.h"

namespace engine {

// The order of the alternatives is part of the room wire format's meaning (a stream entry's kind follows
// it): append new kinds at the end.
using Value = std::variant<std::monostate, bool, std::int32_t, double, float, std::string, Vec2, Vec3,
                           std::vector<std::string>, std::vector<std::int32_t>, std::vector<Vec3>, std::int64_t>;

// A short name of the value's kind for log lines and error messages ("int", "string[]").
std::string_view KindName(const Value& value);

}  // namespace engine
