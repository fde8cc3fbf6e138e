#pragma once
// MessagePack encoding of room-service values, and the one bounded decoder every incoming packet goes
// through. Anything that does not fit the limits or the expected shape raises DecodeError; nothing in
// here trusts a length or a count it has not checked.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <msgpack.hpp>

#include "platform/RoomValue.h"

namespace net {

struct DecodeLimits {
  std::size_t maxPacketBytes = 64 * 1024;
  std::size_t maxDepth = 6;
  std::size_t maxArray = 4096;     // elements of one array
  std::size_t maxMap = 256;        // entries of one map (a property update)
  std::size_t maxString = 4096;    // bytes of one string
  std::size_t maxBin = 32 * 1024;  // bytes of one binary blob (a stream batch)
  std::size_t maxExt = 16;         // the vector extension types are 8 and 12 bytes
};

class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Packer = msgpack::packer<msgpack::sbuffer>;

// The extension type codes of the two vector kinds (little-endian IEEE floats).
inline constexpr std::int8_t kExtVec2 = 1;
inline constexpr std::int8_t kExtVec3 = 2;

// Throws std::invalid_argument for a 64-bit integer, the one kind of Value the room service does not carry.
void PackValue(Packer& packer, const Value& value);
void PackVec3(Packer& packer, const Vec3f& value);

// Parses one MessagePack document that must fill `bytes` exactly, within the limits.
msgpack::object_handle Unpack(std::string_view bytes, const DecodeLimits& limits);

Value ReadValue(const msgpack::object& object);
std::int32_t ReadInt(const msgpack::object& object);
double ReadDouble(const msgpack::object& object);  // accepts float32, float64 and integers
float ReadFloat(const msgpack::object& object);
bool ReadBool(const msgpack::object& object);
std::string ReadString(const msgpack::object& object);
std::string ReadBin(const msgpack::object& object);
Vec3f ReadVec3(const msgpack::object& object);
const msgpack::object_array& ReadArray(const msgpack::object& object);

}  // namespace net
