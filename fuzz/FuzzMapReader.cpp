// libFuzzer target: every map goes through this reader, the Tiled layer and the game's conventions on top.
// No input may crash it or make it read outside the assets folder; a broken map raises MapLoadError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "match/GameMapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    bb::GameMapLoader::Parse(text, "maps/Fuzzed.tmj");
  } catch (const bb::MapLoadError&) {
  }
  return 0;
}
