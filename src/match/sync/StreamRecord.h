#pragma once
// The pieces a networked component declares its stream record with: each field once, with its kind, its
// range and its precision, so that the owner packs it into as few bits as that range needs and every
// reader refuses a value outside it. Records travel as one packed string on the object's stream.
//
//   inline constexpr QuantisedFloat kSpeed{"speed", -64, 1.0f / 64};   // [-64, 64) in steps of 1/64: 13 bits
//   inline constexpr IntField kHealth{"hp", 0, 65535};                 // 16 bits
//
// Packing never fails: a value outside its field is clamped into it. Unpacking raises RecordError for a
// value outside its field, a record cut short, or bytes left over; the caller drops the whole entry.
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bb {

class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bits needed for `count` distinct values.
constexpr int BitsFor(std::uint32_t count) { return count <= 1 ? 0 : std::bit_width(count - 1); }

// A whole number in [min, max].
struct IntField {
  const char* name;
  std::int32_t min;
  std::int32_t max;

  constexpr std::uint32_t Count() const { return static_cast<std::uint32_t>(std::int64_t{max} - min + 1); }
  constexpr int Bits() const { return BitsFor(Count()); }
  constexpr bool Contains(std::int64_t value) const { return value >= min && value <= max; }
  constexpr std::int32_t Clamp(std::int64_t value) const {
    return static_cast<std::int32_t>(value < min ? min : (value > max ? max : value));
  }
};

// A float sent as a whole number of steps: `step` apart, from `minimum` up to but excluding `minimum`
// + 2^bits steps, where bits is what (-minimum / step) × 2 needs. So a symmetric range like [-64, 64) in
// steps of 1/64 uses every code of its 13 bits.
struct QuantisedFloat {
  const char* name;
  float minimum;
  float step;

  constexpr std::int32_t MinSteps() const { return static_cast<std::int32_t>(minimum / step); }
  constexpr std::int32_t MaxSteps() const { return -MinSteps() - 1; }
  constexpr IntField Steps() const { return {name, MinSteps(), MaxSteps()}; }
  constexpr int Bits() const { return Steps().Bits(); }
  float Max() const { return static_cast<float>(MaxSteps()) * step; }
  // The nearest step, clamped into the range (a value that is not finite counts as 0).
  std::int32_t ToSteps(float value) const {
    if (!std::isfinite(value)) return 0;
    return Steps().Clamp(std::llround(static_cast<double>(value) / step));
  }
  float FromSteps(std::int32_t steps) const { return static_cast<float>(steps) * step; }
  float Quantise(float value) const { return FromSteps(ToSteps(value)); }
};

// A float in [-1, 1] with `steps` codes on each side of 0 (so -1, 0 and 1 are exact).
struct UnitFloat {
  const char* name;
  std::int32_t stepsPerUnit;

  constexpr IntField Steps() const { return {name, -stepsPerUnit, stepsPerUnit}; }
  constexpr int Bits() const { return Steps().Bits(); }
  std::int32_t ToSteps(float value) const {
    if (!std::isfinite(value)) return 0;
    return Steps().Clamp(std::llround(static_cast<double>(value) * stepsPerUnit));
  }
  float FromSteps(std::int32_t steps) const { return static_cast<float>(steps) / static_cast<float>(stepsPerUnit); }
  float Quantise(float value) const { return FromSteps(ToSteps(value)); }
};

// Writes fields into a little-endian bit string; the last byte is padded with zero bits.
class BitWriter {
 public:
  void Bit(bool value) { Raw(value ? 1u : 0u, 1); }
  void Int(const IntField& field, std::int32_t value) {
    Raw(static_cast<std::uint32_t>(std::int64_t{field.Clamp(value)} - field.min), field.Bits());
  }
  void Raw(std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (used_ == 0) bytes_.push_back('\0');
      if ((value >> i) & 1u) bytes_.back() = static_cast<char>(bytes_.back() | (1 << used_));
      used_ = (used_ + 1) % 8;
    }
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
  int used_ = 0;  // bits used in the last byte (0: it is full, or there is none)
};

// Reads what BitWriter wrote, checking every field against its declaration.
class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

  bool Bit() { return Raw(1, "a flag") != 0; }
  std::int32_t Int(const IntField& field) {
    const std::int64_t value = std::int64_t{field.min} + Raw(field.Bits(), field.name);
    if (!field.Contains(value))
      throw RecordError(std::string(field.name) + " out of range (" + std::to_string(value) + ")");
    return static_cast<std::int32_t>(value);
  }
  std::uint32_t Raw(int bits, const char* what) {
    std::uint32_t value = 0;
    for (int i = 0; i < bits; ++i) {
      const std::size_t byte = position_ / 8;
      if (byte >= bytes_.size()) throw RecordError(std::string("record cut short at ") + what);
      if ((static_cast<std::uint8_t>(bytes_[byte]) >> (position_ % 8)) & 1u) value |= 1u << i;
      ++position_;
    }
    return value;
  }
  // The record must end here: no further byte, and the padding bits of the last one zero.
  void Finish() const {
    if ((position_ + 7) / 8 != bytes_.size()) throw RecordError("bytes left over after the record");
    if (position_ % 8 != 0 && (static_cast<std::uint8_t>(bytes_.back()) >> (position_ % 8)) != 0)
      throw RecordError("padding bits set after the record");
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace bb
