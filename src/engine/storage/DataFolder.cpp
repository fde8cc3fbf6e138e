/*
 * Picks the save folder anew on each call, so a changed environment variable takes effect at once.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <SDL.h>

namespace engine {

std::filesystem::path DataFolder() {
  const char* overridden = std::getenv("BURROW_DATA_DIR");
  if (overridden != nullptr && *overridden != '\0') {
    std::filesystem::path folder(overridden);
    // A failure here throws filesystem_error, which is also a std::runtime_error.
    std::filesystem::create_directories(folder);
    return folder;
  }
  char* prefPath = SDL_GetPrefPath("Burrow Brawl", "burrowbrawl");
  if (prefPath == nullptr) {
    throw std::runtime_error(std::string("No data folder: ") + SDL_GetError());
  }
  std::filesystem::path folder(prefPath);
  // SDL allocated this string, so SDL must free it.
  SDL_free(prefPath);
  return folder;
}

}  // namespace engine
