#pragma once
// What every sandbox pickup is made of: a trigger tagged "Pickup" half a metre across the point it lies on,
// its animated picture (a sheet's "Idle" clip), and a flash where it was taken. The pickups lie in the scene
// on their own (the sandbox's room has one seat); collecting one goes through the scene's match context,
// which sends the hero its call over the sandbox's room.
#include <string>

#include "engine/core/GameObject.h"

namespace shooter {

// Adds the trigger, picture and animator (call from a pickup prefab's builder, before the pickup component).
void BuildPickupBody(engine::GameObject& object);
// Shows the sheet's animation on a pickup built by BuildPickupBody.
void SetPickupLook(engine::GameObject& object, const std::string& sheet);
// Flashes at the point the pickup lies on when it is collected (after the pickup component is added).
void FlashWhenCollected(engine::GameObject& object);
// Where a pickup lying on the point `at` floats.
engine::Vec2 PickupPosition(engine::Vec2 at);

}  // namespace shooter
