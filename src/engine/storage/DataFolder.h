#pragma once
#include <filesystem>

namespace engine {

// The folder that holds the player's saved files: $BURROW_DATA_DIR when it is set and not empty (created when
// missing), else SDL's per-user folder for the game, created when missing (on Linux
// $XDG_DATA_HOME/Burrow Brawl/burrowbrawl/, by default ~/.local/share/Burrow Brawl/burrowbrawl/; on Android the
// app's internal storage). Throws std::runtime_error when neither can be had.
std::filesystem::path DataFolder();

}  // namespace engine
