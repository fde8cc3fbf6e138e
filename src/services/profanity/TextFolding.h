#pragma once
// Folds a UTF-8 text into the plain letters the bad-word matcher compares, so that "FÜCK", "fuсk" with a
// Cyrillic "с", "ｆｕｃｋ" and "f*u*c*k"-style spellings all meet the same list entry.
//
// Every character becomes one symbol (some, like "ß", two):
// - letters, with case, accents and look-alike Cyrillic, Greek and full-width letters folded to a-z;
// - look-alikes: digits and signs that stand for letters in leetspeak (0 o, 1 i or l, 3 e, 4 a, 5 s, 7 t,
//   8 b, 9 g, @ a, $ s, ! i, + t, | i or l); whether one is a letter or punctuation is for the matcher to
//   try both (see WordMatcher);
// - separators: spaces, punctuation, other digits, anything else; apostrophes are word ends;
// and a case break is put between a lower-case letter and the upper-case letter after it ("FuckYou").
// Combining accents, zero-width characters and soft hyphens make no symbol at all. Bytes that are not
// UTF-8 are separators.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

struct FoldedSymbol {
  // WordEnd: an apostrophe, which ends a word but never joins two ("who're" is not one word).
  enum class Kind : std::uint8_t { Letter, LookAlike, Separator, CaseBreak, WordEnd };
  Kind kind = Kind::Separator;
  // The letters it may stand for: bit 0 is 'a', bit 25 is 'z'. Empty for separators and case breaks.
  std::uint32_t letters = 0;

  bool CanBeLetter() const { return kind == Kind::Letter || kind == Kind::LookAlike; }
};

std::vector<FoldedSymbol> FoldText(std::string_view utf8);

// The entry of a word list as the matcher stores it: folded, each look-alike read as its first letter
// ("sh1t" is "shit"), separators dropped ("blow job" is "blowjob", "s.o.b." is "sob"). Only a-z remain.
std::string FoldListEntry(std::string_view entry);

}  // namespace bb
