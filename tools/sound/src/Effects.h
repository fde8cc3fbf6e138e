#pragma once
// The game's sound effects, by the name the game plays them under (the file is assets/sounds/<name>.wav).
#include <string>
#include <vector>

#include "Synth.h"

namespace sound {

struct Effect {
  std::string name;
  Buffer samples;  // mono, kRate, already at its final level
};

std::vector<Effect> AllEffects();

}  // namespace sound
