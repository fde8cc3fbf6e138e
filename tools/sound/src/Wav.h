#pragma once
// 16-bit PCM WAV files, written the same way every time (no dates, no extra chunks).
#include <filesystem>

#include "Synth.h"

namespace sound {

// Mono when `right` is null. Samples are clamped to [-1, 1] before conversion.
void WriteWav(const std::filesystem::path& file, const Buffer& left, const Buffer* right = nullptr);

}  // namespace sound
