#pragma once
// A review picture of the art: a mock match scene built from the committed sheets (heroes wearing hats and
// holding guns on dug terrain, items, the zone and the touch HUD), then every sheet with its name.
#include <filesystem>
#include <string>

#include "Sheet.h"

namespace art {

// SVG text that embeds the PNGs found below `assets`; rasterise it with rsvg-convert.
std::string ContactSheetSvg(const Atlas& atlas, const std::filesystem::path& assets);

// Every hero in every hat (and bare-headed), 1.6 times their size, with the idle and run frames beside.
std::string HeroesAndHatsSvg(const Atlas& atlas, const std::filesystem::path& assets);

}  // namespace art
