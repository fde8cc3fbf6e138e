#pragma once
// The trophy road's and hero screens' pictures.
#include "Sheet.h"

namespace art {

void AddMenus(Atlas& atlas);

}  // namespace art
