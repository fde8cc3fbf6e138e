/*
 * Builds a two-layer HUD bar, a dark backing with a filled image inside it, and each frame sets
 * the fill to the fraction of jump-pack fuel left.
 */
#include "sandbox/FuelGauge.h"

#include "engine/ui/UiFactory.h"
#include "match/character/PlayerController.h"

namespace shooter {

FuelGauge& FuelGauge::Build(engine::GameObject& canvas, bb::PracticeMatch& match) {
  engine::GameObject& back =
      engine::UiFactory::Image("FuelBack", canvas, {-760, 480}, {320, 36}, engine::Color::FromBytes(20, 20, 30, 180));
  auto* backRect = back.GetComponent<engine::RectTransform>();
  backRect->anchorMin = backRect->anchorMax = {0.5f, 0.5f};
  engine::GameObject& fillObject =
      engine::UiFactory::Image("FuelFill", back, {}, {312, 28}, engine::Color::FromBytes(255, 170, 40));
  auto* fillImage = fillObject.GetComponent<engine::Image>();
  fillImage->type = engine::Image::Type::Filled;
  fillImage->raycastTarget = false;
  auto& gauge = back.AddComponent<FuelGauge>();
  gauge.match = &match;
  gauge.fill = fillImage;
  return gauge;
}

void FuelGauge::Update() {
  engine::GameObject* character = match ? match->character() : nullptr;
  auto* hero = character ? character->GetComponent<bb::PlayerController>() : nullptr;
  // With no living character the bar keeps its last fill.
  if (!hero || !fill) return;
  // Fuel 1.5 of a capacity of 2 fills 0.75 of the bar; a capacity of zero shows empty instead of
  // dividing by it.
  fill->fillAmount = hero->jetpackFuelCapacity > 0 ? hero->jetpackCurrentFuel / hero->jetpackFuelCapacity : 0;
}

}  // namespace shooter
