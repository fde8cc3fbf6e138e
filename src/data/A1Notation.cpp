/*
 * Builds column letters from the last to the first, then reverses them.
 */
#include "data/A1Notation.h"

#include <algorithm>

namespace bb {

std::string GetA1Letter(std::int32_t column) {
  std::string letters;
  while (column > 0) {
    // Letters have no zero, hence the minus one: 28 gives B, then 1 gives A, reversed to AB.
    letters.push_back(static_cast<char>('A' + (column - 1) % 26));
    column = (column - 1) / 26;
  }
  std::reverse(letters.begin(), letters.end());
  return letters;
}

}  // namespace bb
