#pragma once
#include <string>

namespace engine {

// The text form of a new random 128-bit GUID (version 4): 32 lower-case hexadecimal digits in groups
// 8-4-4-4-12 joined by hyphens. Drawn from the operating system's random source.
std::string NewGuidText();

// "00000000-0000-0000-0000-000000000000".
inline constexpr const char* EmptyGuidText = "00000000-0000-0000-0000-000000000000";

}  // namespace engine
