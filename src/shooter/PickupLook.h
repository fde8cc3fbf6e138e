#pragma once
// What every pickup lying on a map is made of, in the match and the practice scene alike: a trigger tagged
// "Pickup" half a metre across the point it lies on, its animated picture (a sheet's "Idle" clip), and a
// flash where it was taken. Collecting one goes through the scene's match context (see ItemPickups.h).
#include <string>

#include "engine/core/GameObject.h"

namespace shooter {

// Adds the trigger, picture and animator (call from a pickup prefab's builder, before the pickup component).
void BuildPickupBody(engine::GameObject& object);
// The whole of a power-up / weapon pickup prefab: the body, the pickup component and the flash.
void BuildPowerUpPickup(engine::GameObject& object);
void BuildWeaponPickup(engine::GameObject& object);
// Shows the sheet's animation on a pickup built by BuildPickupBody.
void SetPickupLook(engine::GameObject& object, const std::string& sheet);
// Flashes at the point the pickup lies on when it is collected (after the pickup component is added).
void FlashWhenCollected(engine::GameObject& object);
// Where a pickup lying on the point `at` floats.
engine::Vec2 PickupPosition(engine::Vec2 at);

// The pickup sheet of a power-up / weapon by its name in the template's data. A power-up the data does not
// know shows the plain power-up picture; a weapon it does not know gives an empty name (no picture).
std::string PowerUpPickupSheet(const std::string& powerUp);
std::string WeaponPickupSheet(const std::string& weapon);

}  // namespace shooter
