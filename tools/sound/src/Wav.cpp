/*
 * Builds a complete WAV file in memory, header first and then the samples as little-endian 16-bit
 * values, and writes it out in one go. Mismatched channels are rejected before the file is opened,
 * so an existing file is left as it was.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace sound {
namespace {

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Scaling by 32767 keeps the range symmetric: -1 becomes -32767.
int16_t Pcm(float s) {
  const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
  return static_cast<int16_t>(std::lround(clamped * 32767));
}

}  // namespace

void WriteWav(const std::filesystem::path& file, const Buffer& left, const Buffer* right) {
  if (right != nullptr && right->size() != left.size()) throw std::invalid_argument("channel lengths differ");
  const uint16_t channels = right != nullptr ? 2 : 1;
  const uint32_t dataBytes = static_cast<uint32_t>(left.size() * channels * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, channels);
  Put32(out, kRate);
  Put32(out, kRate * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (size_t i = 0; i < left.size(); ++i) {
    // Stereo samples alternate, left first.
    Put16(out, static_cast<uint16_t>(Pcm(left[i])));
    if (right != nullptr) Put16(out, static_cast<uint16_t>(Pcm((*right)[i])));
  }
  std::ofstream f(file, std::ios::binary);
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Catches a failed open as well, since the stream then stays in a failed state.
  if (!f) throw std::runtime_error("could not write " + file.string());
}

}  // namespace sound
