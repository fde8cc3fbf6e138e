/*
 * Rebuilds the URL one query parameter at a time, replacing a value when the decoded name before
 * its '=' is a secret one. Decoding serves the comparison only; names, separators, path and
 * fragment are copied as written.
 */
#include "engine/web/RedactUrl.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A server reads "k%65y" as "key", so names are compared decoded.
std::string DecodedLowerName(std::string_view name) {
  std::string decoded;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // In "k%65y" the digits give 6 * 16 + 5 = 101, which is 'e'. A '%' without two hex digits
    // after it stays a plain character.
    if (c == '%' && i + 2 < name.size() && HexValue(name[i + 1]) >= 0 && HexValue(name[i + 2]) >= 0) {
      c = static_cast<char>(HexValue(name[i + 1]) * 16 + HexValue(name[i + 2]));
      i += 2;
    }
    decoded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return decoded;
}

bool IsSecret(std::string_view name) {
  static constexpr std::array<std::string_view, 3> Secrets = {"key", "api_secret", "token"};
  std::string decoded = DecodedLowerName(name);
  for (std::string_view secret : Secrets) {
    // The whole name must match, so "monkey=1" is left alone.
    if (decoded == secret) return true;
  }
  return false;
}

}  // namespace

std::string RedactUrl(std::string_view url) {
  const std::size_t fragment = url.find('#');
  // The search stops at '#', since a '?' after it belongs to the fragment.
  const std::size_t query = url.substr(0, fragment).find('?');
  if (query == std::string_view::npos) return std::string(url);
  const std::size_t queryEnd = fragment == std::string_view::npos ? url.size() : fragment;

  std::string result(url.substr(0, query + 1));
  std::size_t start = query + 1;
  // start may equal queryEnd: "?a=1&" ends in an empty parameter, which adds nothing.
  while (start <= queryEnd) {
    std::size_t end = url.find('&', start);
    if (end == std::string_view::npos || end > queryEnd) end = queryEnd;
    std::string_view parameter = url.substr(start, end - start);
    std::size_t equals = parameter.find('=');
    if (equals != std::string_view::npos && IsSecret(parameter.substr(0, equals))) {
      result.append(parameter.substr(0, equals + 1)).append("***");
    } else {
      result.append(parameter);
    }
    if (end < queryEnd) result.push_back('&');
    start = end + 1;
  }
  result.append(url.substr(queryEnd));
  return result;
}

}  // namespace engine
