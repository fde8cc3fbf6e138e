#pragma once
// Shows the practice character's jump-pack fuel as a bar in the top-left corner of the screen.
#include "characters/PracticeMatch.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace shooter {

class FuelGauge : public engine::Component {
 public:
  engine::Ref<bb::PracticeMatch> match;
  engine::Ref<engine::Image> fill;

  // The bar and its backing on `canvas`, reading the fuel of `match`'s character (whichever is alive).
  static FuelGauge& Build(engine::GameObject& canvas, bb::PracticeMatch& match);
  void Update() override;
};

}  // namespace shooter
