#pragma once
// The compact form of state streams. A batch is a run of entries, each a varint view id, a varint length and
// the entry's values. Values are written with a 4-bit kind (two kinds share a byte) and a small body:
// ints as zigzag varints; floats, and the components of 2- and 3-float vectors, quantised to steps of
// 1/64 (1.6 cm for a position, a degree for a unit aim vector, exact for halves and quarters) and written
// as zigzag varints; doubles keep all eight bytes. A stream carries what the owner wrote in the order
// written, and the reader takes it back in that order. A stream of exactly one string (up to 4096 bytes) is
// written packed: one mark byte and the string's bytes as the rest of the entry. Components that pack their
// state into a record of their own (the character's) stream it that way, at one byte above the record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/protocol/Wire.h"

namespace net {

inline constexpr float kStreamFloatStep = 1.0f / 64.0f;

// What one float becomes after a trip through a stream.
float QuantiseStreamFloat(float value);

// Throws std::invalid_argument for a 64-bit integer, which streams do not carry.
void AppendStreamValues(std::string& out, const std::vector<Value>& values);
// Raises DecodeError on anything malformed, or when more than `maxValues` values are found.
std::vector<Value> ReadStreamValues(std::string_view bytes, std::size_t maxValues = 64);

void AppendStreamEntry(std::string& batch, std::int32_t viewId, std::string_view encodedValues);

struct RawStreamEntry {
  std::int32_t viewId = 0;
  std::string_view values;  // still encoded; points into the batch
};
// Splits a batch into entries without decoding their values; raises DecodeError when the framing is broken
// or more than `maxEntries` entries are found.
std::vector<RawStreamEntry> SplitStreamBatch(std::string_view batch, std::size_t maxEntries = 256);

}  // namespace net
