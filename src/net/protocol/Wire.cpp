/*
 * Converts between Value and MessagePack, and turns malformed input into DecodeError. Incoming
 * bytes go through Unpack, which applies the size and nesting limits, and the resulting objects
 * are then taken apart by the Read functions, each checking the type tag before touching the
 * matching union member. PackValue is the outgoing side, with ReadValue as its counterpart.
 * Vectors travel as extension types holding raw floats, and the objects read here live in memory
 * owned by the handle Unpack returns.
 */
#include "net/protocol/Wire.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace net {
namespace {

// Takes at most three floats, which is what `bytes` holds. Shifting the bits out lowest byte first
// makes the result independent of the host's byte order: 1.0f becomes 00 00 80 3F.
void PackFloats(Packer& packer, std::int8_t type, const float* values, std::size_t count) {
  char bytes[12];
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &values[i], 4);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<char>((bits >> (8 * b)) & 0xff);
  }
  // The header announces the body's length, so the two calls must stay together and agree on the
  // size.
  packer.pack_ext(count * 4, type);
  packer.pack_ext_body(bytes, static_cast<std::uint32_t>(count * 4));
}

// Does not look at the extension's size; callers must first check that it holds `count * 4` bytes,
// or this reads past the end.
void ReadFloats(const msgpack::object_ext& ext, float* values, std::size_t count) {
  const auto* data = reinterpret_cast<const unsigned char*>(ext.data());
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(data[i * 4 + b]) << (8 * b);
    std::memcpy(&values[i], &bits, 4);
  }
}

// Every element goes through the same `read`, which throws on a type it does not accept, so a list
// that starts with strings and then holds an integer is refused as a whole.
template <typename T>
std::vector<T> ReadList(const msgpack::object& object, T (*read)(const msgpack::object&)) {
  const auto& array = ReadArray(object);
  std::vector<T> list;
  list.reserve(array.size);
  for (std::uint32_t i = 0; i < array.size; ++i) list.push_back(read(array.ptr[i]));
  return list;
}

// The shape of an array element decides the list kind; an empty array reads as an empty int list.
Value ReadArrayValue(const msgpack::object& object) {
  // The union is read without a type check because ReadValue comes here only for arrays.
  const auto& array = object.via.array;
  if (array.size == 0) return std::vector<std::int32_t>{};
  switch (array.ptr[0].type) {
    case msgpack::type::STR: return ReadList<std::string>(object, ReadString);
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER: return ReadList<std::int32_t>(object, ReadInt);
    // ReadVec3 accepts only three-float vectors, so an array of two-float ones raises DecodeError.
    case msgpack::type::EXT: return ReadList<Vec3f>(object, ReadVec3);
    default: throw DecodeError("array of an unsupported kind");
  }
}

}  // namespace

void PackVec3(Packer& packer, const Vec3f& value) {
  const float values[3] = {value.x, value.y, value.z};
  PackFloats(packer, kExtVec3, values, 3);
}

// Kinds without a branch of their own go to the library's own packing. The vectors and null need
// branches, and a list of vectors is written as an array whose items each carry their own
// extension header.
void PackValue(Packer& packer, const Value& value) {
  std::visit(
      [&packer](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          packer.pack_nil();
        } else if constexpr (std::is_same_v<T, Vec2f>) {
          const float values[2] = {v.x, v.y};
          PackFloats(packer, kExtVec2, values, 2);
        } else if constexpr (std::is_same_v<T, Vec3f>) {
          PackVec3(packer, v);
        } else if constexpr (std::is_same_v<T, std::vector<Vec3f>>) {
          packer.pack_array(static_cast<std::uint32_t>(v.size()));
          for (const auto& item : v) PackVec3(packer, item);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          // Packed as a MessagePack integer it would arrive as an int or be refused: the kind would not survive.
          throw std::invalid_argument("a 64-bit integer cannot travel through the room service");
        } else {
          packer.pack(v);
        }
      },
      value);
}

// The handle owns the decoded tree, so it must stay alive while any object or array reference
// taken from it is in use.
msgpack::object_handle Unpack(std::string_view bytes, const DecodeLimits& limits) {
  if (bytes.size() > limits.maxPacketBytes) throw DecodeError("packet too large");
  if (bytes.empty()) throw DecodeError("empty packet");
  const msgpack::unpack_limit limit(limits.maxArray, limits.maxMap, limits.maxString, limits.maxBin,
                                    limits.maxExt, limits.maxDepth);
  std::size_t offset = 0;
  try {
    auto handle = msgpack::unpack(bytes.data(), bytes.size(), offset, nullptr, nullptr, limit);
    // The library stops after one complete object and reports where in `offset`. Two nils, C0 C0,
    // leave it at 1 of 2 and are refused.
    if (offset != bytes.size()) throw DecodeError("trailing bytes after the message");
    return handle;
  } catch (const DecodeError&) {
    // Passes the error thrown just above on unchanged, without the "malformed packet" prefix that
    // library errors get.
    throw;
  } catch (const std::exception& e) {
    throw DecodeError(std::string("malformed packet: ") + e.what());
  }
}

// Returns a reference into the object, not a copy. The length is left to the caller, who must
// check `size` before indexing.
const msgpack::object_array& ReadArray(const msgpack::object& object) {
  if (object.type != msgpack::type::ARRAY) throw DecodeError("expected an array");
  return object.via.array;
}

// MessagePack objects keep non-negative numbers in `u64` and negative ones in `i64`, so each side
// has its own limit: -2147483648 passes, 2147483648 is refused.
std::int32_t ReadInt(const msgpack::object& object) {
  if (object.type == msgpack::type::POSITIVE_INTEGER) {
    if (object.via.u64 > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      throw DecodeError("integer out of range");
    return static_cast<std::int32_t>(object.via.u64);
  }
  if (object.type == msgpack::type::NEGATIVE_INTEGER) {
    if (object.via.i64 < std::numeric_limits<std::int32_t>::min()) throw DecodeError("integer out of range");
    return static_cast<std::int32_t>(object.via.i64);
  }
  throw DecodeError("expected an integer");
}

double ReadDouble(const msgpack::object& object) {
  switch (object.type) {
    case msgpack::type::FLOAT32:
    // The library widens a 32-bit float to double when unpacking, so both float types are read
    // from `f64`.
    case msgpack::type::FLOAT64: return object.via.f64;
    case msgpack::type::POSITIVE_INTEGER:
    // Whole numbers are accepted too, but through ReadInt, so one outside the 32-bit range throws
    // even though a double could hold it.
    case msgpack::type::NEGATIVE_INTEGER: return ReadInt(object);
    default: throw DecodeError("expected a number");
  }
}

float ReadFloat(const msgpack::object& object) { return static_cast<float>(ReadDouble(object)); }

bool ReadBool(const msgpack::object& object) {
  if (object.type != msgpack::type::BOOLEAN) throw DecodeError("expected a bool");
  return object.via.boolean;
}

std::string ReadString(const msgpack::object& object) {
  if (object.type != msgpack::type::STR) throw DecodeError("expected a string");
  // The size is passed explicitly because the bytes are not null-terminated and may contain zeros.
  return std::string(object.via.str.ptr, object.via.str.size);
}

std::string ReadBin(const msgpack::object& object) {
  if (object.type != msgpack::type::BIN) throw DecodeError("expected binary data");
  return std::string(object.via.bin.ptr, object.via.bin.size);
}

Vec3f ReadVec3(const msgpack::object& object) {
  // The size check is what lets ReadFloats take twelve bytes without looking.
  if (object.type != msgpack::type::EXT || object.via.ext.type() != kExtVec3 || object.via.ext.size != 12)
    throw DecodeError("expected a three-float vector");
  float values[3];
  ReadFloats(object.via.ext, values, 3);
  return {values[0], values[1], values[2]};
}

Value ReadValue(const msgpack::object& object) {
  switch (object.type) {
    case msgpack::type::NIL: return std::monostate{};
    case msgpack::type::BOOLEAN: return object.via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER: return ReadInt(object);
    // Narrowed back to float so that the Value keeps the kind that was sent; a 64-bit float stays
    // a double.
    case msgpack::type::FLOAT32: return static_cast<float>(object.via.f64);
    case msgpack::type::FLOAT64: return object.via.f64;
    case msgpack::type::STR: return ReadString(object);
    case msgpack::type::ARRAY: return ReadArrayValue(object);
    case msgpack::type::EXT: {
      const auto& ext = object.via.ext;
      if (ext.type() == kExtVec2 && ext.size == 8) {
        float values[2];
        ReadFloats(ext, values, 2);
        return Vec2f{values[0], values[1]};
      }
      // Anything but a well-formed two-float vector is left to ReadVec3, which throws if the type
      // or size is wrong there as well.
      return ReadVec3(object);
    }
    default: throw DecodeError("unsupported value kind");
  }
}

}  // namespace net
