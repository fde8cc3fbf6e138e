/*
 * Encodes lists of values into compact stream entries and decodes them with bounds checks. On the
 * way out, KindOf picks the 4-bit kind and PutBody writes the bytes after it; on the way in,
 * ReadStreamValues takes the kinds apart and ReadBody consumes the same bytes through a Cursor.
 * Kinds and bodies must therefore change in step on both sides. AppendStreamEntry frames encoded
 * values with a view id and length, and SplitStreamBatch undoes that framing before any value is
 * decoded.
 */
#include "net/protocol/StreamCodec.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace net {
namespace {

// kPacked opens a stream of exactly one string, as the packed records of components write it: the string's
// bytes are the rest of the entry, with no length of their own.
enum Kind : std::uint8_t {
  // These numbers are what is sent, so reordering them changes the format. Each has to fit four
  // bits, and 15 is taken by the end mark.
  kNull,
  kFalse,
  kTrue,
  kInt,
  kFloat,
  kDouble,
  kString,
  kVec2,
  kVec3,
  kStrings,
  kInts,
  kVec3s,
  kPacked,
  kEnd = 15
};

constexpr std::size_t kMaxStringBytes = 4096;

// Writes seven bits at a time, lowest first, with the top bit set while more follow: 300 becomes
// AC 02.
void PutVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// Zigzag keeps small negative numbers short: 3 becomes 6 and -3 becomes 5. The left shift is done
// unsigned, and `value >> 63` gives all ones for a negative number, which flips the bits.
void PutSigned(std::string& out, std::int64_t value) {
  PutVarint(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

// Rounds to the nearest step: 1.5 gives 96, and 0.01 gives 1, which reads back as 0.015625. NaN
// and infinities become 0, and the clamp comes before the cast because converting an out-of-range
// double to an integer is undefined.
std::int32_t QuantisedSteps(float value) {
  if (!std::isfinite(value)) return 0;
  const double steps = std::round(static_cast<double>(value) / kStreamFloatStep);
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::fmax(-kMax, std::fmin(kMax, steps)));
}

void PutFloat(std::string& out, float value) { PutSigned(out, QuantisedSteps(value)); }

// Reads forward over bytes it does not own, so they must outlive it and the views Bytes returns. A
// read past the end throws DecodeError, and `position_` never passes the size, which keeps the
// subtractions below from wrapping.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return position_ >= bytes_.size(); }
  std::uint8_t Byte() {
    if (AtEnd()) throw DecodeError("stream entry cut short");
    return static_cast<std::uint8_t>(bytes_[position_++]);
  }
  std::uint64_t Varint() {
    std::uint64_t value = 0;
    // Shifts run from 0 to 63, so ten bytes at most are read and the shift stays below the 64 at
    // which it would be undefined.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t byte = Byte();
      value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    throw DecodeError("stream varint too long");
  }
  std::int32_t Int() {
    const std::uint64_t raw = Varint();
    // Undoes PutSigned: raw 5 gives 2 ^ -1, which is -3. The range is checked in 64 bits, before
    // narrowing could hide an overflow.
    const std::int64_t value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
      throw DecodeError("stream integer out of range");
    return static_cast<std::int32_t>(value);
  }
  float Float() { return static_cast<float>(Int()) * kStreamFloatStep; }
  std::string_view Bytes(std::uint64_t count) {
    // Compares with what is left instead of adding to `position_`, since a huge count could wrap
    // the sum and pass.
    if (count > bytes_.size() - position_) throw DecodeError("stream entry cut short");
    auto view = bytes_.substr(position_, count);
    position_ += count;
    return view;
  }
  // ReadBody sizes its vectors from this result, so a short entry claiming a thousand elements is
  // refused before anything is allocated.
  std::size_t Count(std::size_t max) {
    const std::uint64_t count = Varint();
    // Every element takes at least one byte, so a count above what is left is a lie.
    if (count > max || count > bytes_.size() - position_) throw DecodeError("stream list too long");
    return static_cast<std::size_t>(count);
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// The case numbers follow the order of alternatives in Value and must move with it. A bool's value
// is carried by the kind itself.
std::uint8_t KindOf(const Value& value) {
  switch (value.index()) {
    case 0: return kNull;
    case 1: return std::get<bool>(value) ? kTrue : kFalse;
    case 2: return kInt;
    case 3: return kDouble;
    case 4: return kFloat;
    case 5: return kString;
    case 6: return kVec2;
    case 7: return kVec3;
    case 8: return kStrings;
    case 9: return kInts;
    case 10: return kVec3s;
    default: throw std::invalid_argument(std::string("a ") + std::string(KindName(value)) + " cannot be streamed");
  }
}

// Null and bool have no branch because their kind says it all. A 64-bit integer would also write
// nothing here, so callers run KindOf first, which throws for it.
void PutBody(std::string& out, const Value& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) {
          PutSigned(out, v);
        } else if constexpr (std::is_same_v<T, float>) {
          PutFloat(out, v);
        } else if constexpr (std::is_same_v<T, double>) {
          char bytes[8];
          // The bytes are copied in the host's own order and ReadBody copies them back the same
          // way, so both ends must share that order.
          std::memcpy(bytes, &v, 8);
          out.append(bytes, 8);
        } else if constexpr (std::is_same_v<T, std::string>) {
          PutVarint(out, v.size());
          out.append(v);
        } else if constexpr (std::is_same_v<T, Vec2f>) {
          PutFloat(out, v.x);
          PutFloat(out, v.y);
        } else if constexpr (std::is_same_v<T, Vec3f>) {
          PutFloat(out, v.x);
          PutFloat(out, v.y);
          PutFloat(out, v.z);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          PutVarint(out, v.size());
          for (const auto& s : v) {
            PutVarint(out, s.size());
            out.append(s);
          }
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
          PutVarint(out, v.size());
          for (auto i : v) PutSigned(out, i);
        } else if constexpr (std::is_same_v<T, std::vector<Vec3f>>) {
          PutVarint(out, v.size());
          for (const auto& p : v) {
            PutFloat(out, p.x);
            PutFloat(out, p.y);
            PutFloat(out, p.z);
          }
        }
      },
      value);
}

Value ReadBody(Cursor& in, std::uint8_t kind) {
  switch (kind) {
    case kNull: return std::monostate{};
    case kFalse: return false;
    case kTrue: return true;
    case kInt: return in.Int();
    case kFloat: return in.Float();
    case kDouble: {
      double value;
      std::memcpy(&value, in.Bytes(8).data(), 8);
      return value;
    }
    case kString: return std::string(in.Bytes(in.Count(kMaxStringBytes)));
    case kVec2: {
      const float x = in.Float();
      return Vec2f{x, in.Float()};
    }
    case kVec3: {
      const float x = in.Float();
      const float y = in.Float();
      return Vec3f{x, y, in.Float()};
    }
    case kStrings: {
      std::vector<std::string> list(in.Count(256));
      for (auto& s : list) s = std::string(in.Bytes(in.Count(4096)));
      return list;
    }
    case kInts: {
      std::vector<std::int32_t> list(in.Count(1024));
      for (auto& i : list) i = in.Int();
      return list;
    }
    case kVec3s: {
      std::vector<Vec3f> list(in.Count(1024));
      for (auto& p : list) {
        p.x = in.Float();
        p.y = in.Float();
        p.z = in.Float();
      }
      return list;
    }
    // A packed kind also ends up here when it is not the low half of the first byte, since
    // ReadStreamValues handles only that position.
    default: throw DecodeError("unknown stream value kind");
  }
}

}  // namespace

// Takes the same steps as PutFloat followed by Cursor::Float, so the result equals what a reader
// gets.
float QuantiseStreamFloat(float value) { return static_cast<float>(QuantisedSteps(value)) * kStreamFloatStep; }

void AppendStreamValues(std::string& out, const std::vector<Value>& values) {
  // Every kind is checked before anything is written, so a refused value leaves `out` as it was.
  for (const auto& value : values) KindOf(value);
  if (values.size() == 1 && std::holds_alternative<std::string>(values[0]) &&
      std::get<std::string>(values[0]).size() <= kMaxStringBytes) {
    // The mark is 0xFC, with the packed kind low and the end mark high, so "hi" is written as FC
    // 68 69.
    out.push_back(static_cast<char>(kPacked | (kEnd << 4)));
    out.append(std::get<std::string>(values[0]));
    return;
  }
  // Values go in pairs: one byte with the first kind in its low half, then both bodies in order.
  // {true, 5} becomes 32 0A. An odd count puts the end mark in the last high half; an even count
  // simply ends with the bytes, and an empty list writes nothing.
  for (std::size_t i = 0; i < values.size(); i += 2) {
    const std::uint8_t low = KindOf(values[i]);
    const std::uint8_t high = i + 1 < values.size() ? KindOf(values[i + 1]) : std::uint8_t{kEnd};
    out.push_back(static_cast<char>(low | (high << 4)));
    PutBody(out, values[i]);
    if (i + 1 < values.size()) PutBody(out, values[i + 1]);
  }
}

std::vector<Value> ReadStreamValues(std::string_view bytes, std::size_t maxValues) {
  if (!bytes.empty() && (static_cast<std::uint8_t>(bytes[0]) & 0x0f) == kPacked) {
    if ((static_cast<std::uint8_t>(bytes[0]) >> 4) != kEnd) throw DecodeError("a packed stream holds one value");
    if (maxValues < 1) throw DecodeError("too many stream values");
    if (bytes.size() - 1 > kMaxStringBytes) throw DecodeError("packed stream too long");
    return {std::string(bytes.substr(1))};
  }
  Cursor in(bytes);
  std::vector<Value> values;
  while (!in.AtEnd()) {
    const std::uint8_t kinds = in.Byte();
    // The low half comes first, matching the order in which the bodies were written.
    for (std::uint8_t kind : {static_cast<std::uint8_t>(kinds & 0x0f), static_cast<std::uint8_t>(kinds >> 4)}) {
      if (kind == kEnd) {
        if (!in.AtEnd()) throw DecodeError("stream values after the end mark");
        return values;
      }
      // Checked before the body is read, so an entry over the limit costs no further decoding.
      if (values.size() >= maxValues) throw DecodeError("too many stream values");
      values.push_back(ReadBody(in, kind));
    }
  }
  return values;
}

// View ids are expected to be non-negative: the cast turns -1 into 4294967295, which
// SplitStreamBatch refuses. View 7 with the values 32 0A becomes 07 02 32 0A.
void AppendStreamEntry(std::string& batch, std::int32_t viewId, std::string_view encodedValues) {
  PutVarint(batch, static_cast<std::uint32_t>(viewId));
  PutVarint(batch, encodedValues.size());
  batch.append(encodedValues);
}

std::vector<RawStreamEntry> SplitStreamBatch(std::string_view batch, std::size_t maxEntries) {
  Cursor in(batch);
  std::vector<RawStreamEntry> entries;
  while (!in.AtEnd()) {
    if (entries.size() >= maxEntries) throw DecodeError("too many stream entries");
    const std::uint64_t viewId = in.Varint();
    if (viewId > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      throw DecodeError("stream view id out of range");
    const std::uint64_t length = in.Varint();
    entries.push_back({static_cast<std::int32_t>(viewId), in.Bytes(length)});
  }
  return entries;
}

}  // namespace net
