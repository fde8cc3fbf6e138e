#pragma once
// The named points of the art's sprite sheets (where a hero's hat sits and its hand holds the gun, a gun's
// muzzle), as world offsets from the sheet's pivot with y up, for the sheet's first frame. Read once from
// the sprite manifest; an unknown sheet or point reads as absent.
#include <optional>
#include <string>

#include "engine/core/Vec.h"

namespace shooter {

class SheetPoints {
 public:
  static std::optional<engine::Vec2> Find(const std::string& sheet, const std::string& point);
};

}  // namespace shooter
