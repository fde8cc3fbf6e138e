#include "services/widgets/VectorUtils.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace bb {

std::vector<engine::Vec3> VectorUtils::GeneratePositionsInsideCircle(engine::Vec3 centre, float radius, int count) {
  if (count < 1) count = static_cast<int>(8 * radius);
  std::vector<engine::Vec3> points;
  if (count <= 0) return points;
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The square root spreads the points evenly over the area, not bunched at the centre.
    float distance = std::sqrt(engine::Random::Range(0.0f, 1.0f));
    float angle = engine::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    points.push_back({centre.x + std::cos(angle) * distance * radius, centre.y,
                      centre.z + std::sin(angle) * distance * radius});
  }
  return points;
}

}  // namespace bb
