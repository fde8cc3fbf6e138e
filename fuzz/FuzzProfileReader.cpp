// libFuzzer target: the stored player profile is read back at every start, whatever a crash or a disk left
// in it. No input may crash the reader; a profile it accepts must write out and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "meta/PlayerModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    bb::PlayerModel profile = bb::PlayerModel::FromJson(text);
    bb::PlayerModel again = bb::PlayerModel::FromJson(profile.ToJson());
    if (!(again == profile)) __builtin_trap();
  } catch (const std::exception&) {
  }
  return 0;
}
