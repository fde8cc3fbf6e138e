#pragma once
// Text to number and back in the invariant notation: decimal point ".", no thousands separators, whatever
// the process locale says. Surrounding blanks and a leading "+" are accepted, anything else left over is
// not. A text that does not convert throws DataFormatError naming the text and the type.
#include <cstdint>
#include <string>
#include <string_view>

namespace bb {

std::int32_t ParseInt32(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
// "true" or "false" in any letter case.
bool ParseBool(std::string_view text);
// The text without the blanks (spaces, tabs, line breaks) around it.
std::string_view TrimBlanks(std::string_view text);

// The shortest text that reads back as the same value ("12.5", "0.1", "3").
std::string FormatFloat(float value);
std::string FormatDouble(double value);

// Converts a configuration or cell text to T: one of int32, int64, float, double, bool or std::string
// (a string is taken unchanged).
template <typename T>
T ConvertInvariant(std::string_view text);

template <>
inline std::int32_t ConvertInvariant<std::int32_t>(std::string_view text) { return ParseInt32(text); }
template <>
inline std::int64_t ConvertInvariant<std::int64_t>(std::string_view text) { return ParseInt64(text); }
template <>
inline float ConvertInvariant<float>(std::string_view text) { return ParseFloat(text); }
template <>
inline double ConvertInvariant<double>(std::string_view text) { return ParseDouble(text); }
template <>
inline bool ConvertInvariant<bool>(std::string_view text) { return ParseBool(text); }
template <>
inline std::string ConvertInvariant<std::string>(std::string_view text) { return std::string(text); }

}  // namespace bb
