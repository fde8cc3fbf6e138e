// libFuzzer target: the shipped game document and every document the import tool reads go through this
// reader. No input may crash it; a document it accepts must write out and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "data/JsonSerialization.h"
#include "data/ProtoData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto document = bb::JsonSerialization::DeserializeObject<bb::ProtoData>(text);
    const std::string written = bb::JsonSerialization::SerializeObject(document);
    auto again = bb::JsonSerialization::DeserializeObject<bb::ProtoData>(written);
    if (bb::JsonSerialization::SerializeObject(again) != written) __builtin_trap();
  } catch (const std::exception&) {
  }
  return 0;
}
