// libFuzzer target: every packet the room server or client can receive goes through these decoders, so no
// input may crash them, hang them or make them allocate without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/protocol/Messages.h"
#include "net/protocol/StreamCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    auto decoded = net::DecodeClientMessage(bytes);
    // Whatever decodes must encode again and decode to the same kind.
    const auto again = net::DecodeClientMessage(net::Encode(decoded.message, decoded.time));
    if (again.message.index() != decoded.message.index()) __builtin_trap();
    if (auto* stream = std::get_if<net::StreamMsg>(&decoded.message))
      for (const auto& entry : net::SplitStreamBatch(stream->entries)) net::ReadStreamValues(entry.values);
  } catch (const net::DecodeError&) {
  }
  try {
    net::DecodeServerMessage(bytes);
  } catch (const net::DecodeError&) {
  }
  try {
    for (const auto& entry : net::SplitStreamBatch(bytes)) net::ReadStreamValues(entry.values);
  } catch (const net::DecodeError&) {
  }
  return 0;
}
