/*
 * Turns untrusted UTF-8 text into something fit to show, either by dropping what is unwanted or by
 * spelling it out as escapes. Both public functions walk the bytes through ReadCodePoint, which
 * reports a broken sequence as length 0, and both then step over a single byte and go on. Limits
 * count decoded characters rather than bytes.
 */
#include "net/protocol/Nickname.h"

#include <cstdint>

#include <fmt/format.h>

namespace net {
namespace {

// Reads one UTF-8 sequence at `at`; returns its length, or 0 for a broken, overlong or surrogate sequence.
std::size_t ReadCodePoint(std::string_view text, std::size_t at, char32_t& out) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    out = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // Indexed by sequence length, this refuses longer spellings than needed: C0 AF decodes to 0x2F,
  // below the 0x80 minimum for two bytes.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  out = value;
  return length;
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||            // C0, DEL, C1
         c == 0x200B || c == 0xFEFF ||                      // invisible spaces
         (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||  // direction marks and overrides
         (c >= 0x2066 && c <= 0x2069);                      // direction isolates
}

bool IsSpace(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

}  // namespace

std::string CleanNickname(std::string_view nickname) {
  std::string cleaned;
  std::size_t characters = 0;
  bool pendingSpace = false;
  for (std::size_t at = 0; at < nickname.size() && characters < kMaxNicknameChars;) {
    char32_t c = 0;
    const std::size_t length = ReadCodePoint(nickname, at, c);
    if (length == 0) {
      ++at;  // a broken byte is skipped on its own, so the rest of the name survives
      continue;
    }
    const std::string_view sequence = nickname.substr(at, length);
    at += length;
    // Spaces are tested before controls because tab and the line breaks are both; the other order
    // would join the words around them.
    if (IsSpace(c)) {
      // A space is only remembered here and written before the next kept character, so leading and
      // trailing ones never reach the result.
      pendingSpace = !cleaned.empty();
      continue;
    }
    if (IsControl(c)) continue;
    if (pendingSpace) {
      // The space and the character after it need two free places; with one left, stopping avoids
      // ending on a space.
      if (characters + 1 >= kMaxNicknameChars) break;
      cleaned += ' ';
      ++characters;
      pendingSpace = false;
    }
    cleaned += sequence;
    ++characters;
  }
  return cleaned;
}

std::string EscapeForLog(std::string_view text, std::size_t maxChars) {
  std::string escaped;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    // Tested only while text remains, so a text of exactly `maxChars` characters gets no "...".
    // Each broken byte counts as one character, however long its escape.
    if (characters == maxChars) return escaped + "...";
    char32_t c = 0;
    const std::size_t length = ReadCodePoint(text, at, c);
    if (length == 0) {
      escaped += fmt::format("\\x{:02x}", static_cast<std::uint8_t>(text[at]));
      ++at;
      continue;
    }
    if (c == '\\') escaped += "\\\\";  // so an escape in the text cannot pass for one of ours
    else if (IsControl(c)) escaped += fmt::format("\\u{{{:04x}}}", static_cast<std::uint32_t>(c));
    else escaped += text.substr(at, length);
    at += length;
  }
  return escaped;
}

}  // namespace net
