/*
 * Gives map types their names and tests points against the playable rectangle; `bounds` holds half
 * its width and height, and the edge counts as inside.
 */
#include "match/GameMapLayout.h"

#include <cmath>

namespace bb {

std::string_view ToString(GameMapType type) {
  switch (type) {
    case GameMapType::Default: return "Default";
    case GameMapType::BattleRoyale: return "BattleRoyale";
    case GameMapType::Tutorial: return "Tutorial";
  }
  return "Default";
}

bool GameMapLayout::InBounds(engine::Vec2 point) const {
  return std::fabs(point.x - boundOffset.x) <= bounds.x && std::fabs(point.y - boundOffset.y) <= bounds.y;
}

}  // namespace bb
