#pragma once
// Shows the hero's jump-pack fuel as a bar in the top-left corner of the screen.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "sandbox/SandboxHero.h"

namespace shooter {

class FuelGauge : public engine::Component {
 public:
  engine::Ref<SandboxHero> hero;
  engine::Ref<engine::Image> fill;

  // The bar and its backing on `canvas`, reading `hero`'s fuel.
  static FuelGauge& Build(engine::GameObject& canvas, SandboxHero& hero);
  void Update() override;
};

}  // namespace shooter
