#pragma once
// A character's input from a test script: the record set in `next` is what the character reads each
// fixed step; the one-step presses (shoot, jump, grenade, melee) are taken once.
#include "platform/CharacterInput.h"

class ScriptedInput : public shooter::InputSource {
 public:
  shooter::CharacterInput next;
  shooter::CharacterInput TakeStepInput() override {
    shooter::CharacterInput record = next;
    next.shootPressed = next.jumpPressed = next.grenadePressed = next.meleePressed = false;
    return record;
  }
};
