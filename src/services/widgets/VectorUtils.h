#pragma once
// Small helpers on 3D vectors.
#include <vector>

#include "engine/core/Vec.h"

namespace bb {

class VectorUtils {
 public:
  static engine::Vec3 WithX(engine::Vec3 v, float x) { return {x, v.y, v.z}; }
  static engine::Vec3 WithY(engine::Vec3 v, float y) { return {v.x, y, v.z}; }
  static engine::Vec3 WithZ(engine::Vec3 v, float z) { return {v.x, v.y, z}; }
  static engine::Vec3 AddX(engine::Vec3 v, float x) { return {v.x + x, v.y, v.z}; }
  static engine::Vec3 AddY(engine::Vec3 v, float y) { return {v.x, v.y + y, v.z}; }
  static engine::Vec3 AddZ(engine::Vec3 v, float z) { return {v.x, v.y, v.z + z}; }
  static engine::Vec3 WithFlattenedY(engine::Vec3 v) { return {v.x, 0, v.z}; }
  static engine::Vec3 WithProjectileY(engine::Vec3 v) { return {v.x, 0.5f, v.z}; }
  // `count` points spread uniformly over the disc of `radius` around `centre` in the x-z plane at the centre's
  // height (8 x radius of them, cut to an int, when count < 1). Draws from the engine's Random.
  static std::vector<engine::Vec3> GeneratePositionsInsideCircle(engine::Vec3 centre, float radius, int count);
};

}  // namespace bb
