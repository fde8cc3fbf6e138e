#include "meta/NameRules.h"

#include "engine/core/Random.h"
#include "services/profanity/ProfanityFilter.h"

namespace bb {
namespace {

static_assert(!NameRules::Adjectives.back().empty() && !NameRules::Nouns.back().empty(),
              "every slot of the word lists holds a word");

// Random draws before GenerateName walks the lists in order. With the shipped lists a draw fails only when
// it repeats the current name (1 in 490), so the walk is there for filters that refuse most names.
constexpr int MaxDraws = 64;

// Decodes the code point at the front of `text` without consuming it; `length` gets its byte count.
// A byte that is not UTF-8 reads as U+FFFD, one byte long.
char32_t PeekCodePoint(std::string_view text, std::size_t& length) {
  auto lead = static_cast<unsigned char>(text[0]);
  length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (length > text.size()) length = 1;
  if (length == 1) return lead < 0x80 ? lead : 0xFFFD;
  char32_t c = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) {
      length = 1;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3Fu);
  }
  return c;
}

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

NameRules::NameRules(const ProfanityFilter& filter) : filter_(filter) {}

std::string NameRules::Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last character that is not white space
  bool seenText = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    char32_t c = PeekCodePoint(text.substr(at), length);
    if (!IsWhiteSpace(c)) {
      if (!seenText) begin = at;
      seenText = true;
      end = at + length;
    }
    at += length;
  }
  return seenText ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::size_t NameRules::CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

NameRules::Verdict NameRules::Validate(std::string_view input) const {
  if (input.empty()) return {std::string(EmptyError), {}};
  std::string name = Trim(input);
  if (name.empty()) return {std::string(WhitespaceError), {}};
  if (CharacterCount(name) > MaxLength) return {std::string(TooLongError), {}};
  if (filter_.ContainsBadWord(name)) return {std::string(ProfanityError), {}};
  return {{}, std::move(name)};
}

bool NameRules::Qualifies(const std::string& name, std::string_view currentText) const {
  return name != currentText && !filter_.ContainsBadWord(name);
}

std::optional<std::string> NameRules::GenerateName(std::string_view currentText) const {
  auto compose = [](std::size_t adjective, std::size_t noun) {
    return std::string(Adjectives[adjective]) + " " + std::string(Nouns[noun]);
  };
  for (int draw = 0; draw < MaxDraws; ++draw) {
    auto adjective = engine::Random::Range(0, static_cast<int>(Adjectives.size()));
    auto noun = engine::Random::Range(0, static_cast<int>(Nouns.size()));
    std::string name = compose(static_cast<std::size_t>(adjective), static_cast<std::size_t>(noun));
    if (Qualifies(name, currentText)) return name;
  }
  // Walk every pair once from a random start, so a lone acceptable name is still found and the call ends.
  const std::size_t pairs = Adjectives.size() * Nouns.size();
  const auto start = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pairs)));
  for (std::size_t i = 0; i < pairs; ++i) {
    std::size_t pair = (start + i) % pairs;
    std::string name = compose(pair / Nouns.size(), pair % Nouns.size());
    if (Qualifies(name, currentText)) return name;
  }
  return std::nullopt;
}

}  // namespace bb
