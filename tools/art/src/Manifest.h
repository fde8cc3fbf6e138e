#pragma once
// The sheet manifest, assets/data/Sprites.json: one entry per sheet with its file, frame size and count,
// playback rate, pivot and named points, so the game draws and mounts sprites without guessing.
#include <nlohmann/json.hpp>

#include "Sheet.h"

namespace art {

// Every sheet of the game, drawn.
Atlas BuildAtlas();

nlohmann::ordered_json ManifestJson(const Atlas& atlas);

}  // namespace art
