#pragma once
// Hats are drawn in a 64 x 64 space with the base (where the hat meets the head) centred at (32, 54).
#include <string>

namespace art {

// The hat at that index of the hat list (0 TopHat ... 8 Beanie); empty for an index outside it.
std::string DrawHat(int index);

}  // namespace art
