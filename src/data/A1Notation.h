#pragma once
#include <cstdint>
#include <string>

namespace bb {

// The A1 column letters of a 1-based column number: 1 -> A, 26 -> Z, 27 -> AA, 703 -> AAA; empty for 0 and
// below.
std::string GetA1Letter(std::int32_t column);

}  // namespace bb
