/*
 * Converts text to numbers and booleans, and floating-point values to text. The number parsers
 * share one template that trims blanks, drops a leading plus, parses with std::from_chars and
 * insists that the whole text was used. Failures go through one helper, which throws
 * DataFormatError with the untrimmed text.
 */
#include "data/ValueConversion.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "data/DataErrors.h"

namespace bb {
namespace {

std::string_view Trim(std::string_view text) { return TrimBlanks(text); }

// from_chars takes no "+"; the usual number texts of a spreadsheet may carry one.
std::string_view WithoutPlus(std::string_view text) {
  // A second sign keeps the plus in place, so "+-5" is rejected by from_chars instead of being
  // read as -5. A lone "+" fails the same way.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

[[noreturn]] void Fail(std::string_view text, std::string_view typeName) {
  throw DataFormatError(fmt::format("The text '{}' is not a valid {}", text, typeName));
}

template <typename T>
T ParseNumber(std::string_view original, std::string_view typeName) {
  std::string_view text = WithoutPlus(Trim(original));
  T value{};
  const char* end = text.data() + text.size();
  std::from_chars_result result{};
  if constexpr (std::is_floating_point_v<T>) {
    result = std::from_chars(text.data(), end, value, std::chars_format::general);
  } else {
    result = std::from_chars(text.data(), end, value, 10);
  }
  // "12abc" parses as 12 but leaves result.ptr before end, and a number out of range sets
  // result.ec, so both checks are needed.
  if (text.empty() || result.ec != std::errc() || result.ptr != end) Fail(original, typeName);
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars also accepts "inf" and "nan", which are turned away here.
    if (!std::isfinite(value)) Fail(original, typeName);
  }
  return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\v\f";
  std::size_t first = text.find_first_not_of(blanks);
  // Empty or all-blank text ends here; substr would throw if given npos as its start.
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::int32_t ParseInt32(std::string_view text) { return ParseNumber<std::int32_t>(text, "32-bit integer"); }
std::int64_t ParseInt64(std::string_view text) { return ParseNumber<std::int64_t>(text, "64-bit integer"); }
float ParseFloat(std::string_view text) { return ParseNumber<float>(text, "single-precision number"); }
double ParseDouble(std::string_view text) { return ParseNumber<double>(text, "double-precision number"); }

bool ParseBool(std::string_view original) {
  std::string_view text = Trim(original);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  Fail(original, "boolean (true or false)");
}

std::string FormatFloat(float value) {
  // The shortest form of a float fits well within 64 characters, so result.ec is not read.
  // to_chars writes no terminator, hence the length comes from result.ptr.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatDouble(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace bb
