#pragma once
#include <filesystem>

namespace engine {

// The folder that holds the player's saved files: $BURROW_DATA_DIR when it is set and not empty (created when
// missing), else SDL's per-user folder for the game (on Linux $XDG_DATA_HOME/burrowbrawl/, by default
// ~/.local/share/burrowbrawl/). Throws std::runtime_error when neither can be had.
std::filesystem::path DataFolder();

}  // namespace engine
