#pragma once
// Keeps a UI node of a fixed design size inside its parent: scales it down, evenly, when the parent (a
// safe area of a narrow or notched screen) is smaller than the design, and leaves it at full size
// otherwise. Centred on the parent. Checked every frame after the safe area may have changed.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace bb {

class FitToParent final : public engine::Component {
 public:
  engine::Vec2 designSize{1780, 1000};

  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();
};

}  // namespace bb
