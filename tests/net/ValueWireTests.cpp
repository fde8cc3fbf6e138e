// The room service and the game data share one value type with the engine's vectors. These pin the bytes
// of the vector kinds, so a change to the shared types cannot change what peers read, and check that the
// one kind the room service does not carry is refused rather than sent as another.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Vec.h"
#include "net/protocol/Messages.h"
#include "net/protocol/StreamCodec.h"

namespace {

using net::Value;

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xf]);
  }
  return out;
}

std::string Packed(const Value& value) {
  msgpack::sbuffer buffer;
  net::Packer packer(buffer);
  net::PackValue(packer, value);
  return std::string(buffer.data(), buffer.size());
}

std::string Streamed(const std::vector<Value>& values) {
  std::string out;
  net::AppendStreamValues(out, values);
  return out;
}

TEST(ValueWire, VectorKindsKeepTheirBytes) {
  struct Case {
    const char* name;
    Value value;
    const char* packed;    // MessagePack extension: little-endian IEEE floats
    const char* streamed;  // kind nibbles, then zigzag varints of 1/64 steps
  };
  const Case cases[] = {
      {"vec2", engine::Vec2{1.5f, -2.25f}, "d7 01 00 00 c0 3f 00 00 10 c0", "f7 c0 01 9f 02"},
      {"vec3", engine::Vec3{1, 2, 3}, "c7 0c 02 00 00 80 3f 00 00 00 40 00 00 40 40", "f8 80 01 80 02 80 03"},
      {"vec3 from a vec2", engine::Vec3(engine::Vec2{0.5f, 0}), "c7 0c 02 00 00 00 3f 00 00 00 00 00 00 00 00",
       "f8 40 00 00"},
      {"vec3[]", std::vector<engine::Vec3>{{0, 0, -1}}, "91 c7 0c 02 00 00 00 00 00 00 00 00 00 00 80 bf",
       "fb 01 00 00 7f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Packed(c.value)), c.packed) << c.name;
    EXPECT_EQ(Hex(Streamed({c.value})), c.streamed) << c.name;
    EXPECT_EQ(net::ReadStreamValues(Streamed({c.value})), std::vector<Value>{c.value}) << c.name;
  }
}

TEST(ValueWire, A64BitIntegerIsRefusedNotSentAsAnotherKind) {
  const Value wide = std::int64_t{5};
  EXPECT_THROW(Packed(wide), std::invalid_argument);
  EXPECT_THROW(net::Encode(net::ClientMessage{net::CallMsg{1001, "Hurt", 2, {std::int32_t{1}, wide}}}),
               std::invalid_argument);

  // A refused stream write leaves what was written before it untouched.
  std::string out = "kept";
  EXPECT_THROW(net::AppendStreamValues(out, {std::int32_t{1}, 2.5f, wide}), std::invalid_argument);
  EXPECT_EQ(out, "kept");
}

}  // namespace
