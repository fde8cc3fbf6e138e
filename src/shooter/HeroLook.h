#pragma once
// The drawn character: a child "Look" with the hero's animated sprite (Idle, Run, Jump, Fall, Death driven by
// the animator flags "Moving", "Falling" and "Dead"), the hat on the sheet's hat point and the gun on its gun
// point. The look's feet sit `feetOffset` below the object's origin (the centre of its body).
#include <string>

#include "engine/core/GameObject.h"
#include "platform/CharacterData.h"

namespace shooter {

struct HeroLookParts {
  engine::GameObject* look = nullptr;
  engine::GameObject* hat = nullptr;
  engine::GameObject* gun = nullptr;
};

// Builds the look under `character`; `hat` is a hat index (-1 for none), `gunSheet` the weapon's sheet
// (empty for none). The pictures are named, so the same parts are built with or without a renderer.
HeroLookParts BuildHeroLook(engine::GameObject& character, const CharacterData& data, int hat,
                            const std::string& gunSheet, float feetOffset);

}  // namespace shooter
