/*
 * Turns UTF-8 text into symbols that a word search can compare regardless of accents, alphabets,
 * digits used as letters and invisible characters. FoldText decodes one code point at a time,
 * brings it down to ASCII where it can, and records it as a letter, a look-alike with several
 * possible readings, a word end or a separator. A second pass adds breaks where the letter case
 * suggests a new word. FoldListEntry runs the same folding on a list entry and keeps one plain
 * letter per symbol, so that entries and texts are folded by the same rules.
 */
#include "services/profanity/TextFolding.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace bb {
namespace {

enum class LetterCase : std::uint8_t { None, Lower, Upper };

// One bit per letter, so that a symbol can stand for several: 'a' is 1, 'c' is 4. Only 'a' to 'z'
// may be passed.
constexpr std::uint32_t Bit(char letter) { return 1u << (letter - 'a'); }

// Unicode letters that read as Latin ones, by ranges of code points that fold alike.
struct LetterFold {
  char32_t first;
  char32_t last;
  // One or more lower-case ASCII letters; FoldText makes a symbol of each.
  const char* letters;
  // None where a range mixes both cases; such letters neither cause a case break nor help to cause
  // one.
  LetterCase letterCase;
};

constexpr LetterCase U = LetterCase::Upper;
constexpr LetterCase L = LetterCase::Lower;
constexpr LetterCase N = LetterCase::None;

// Sorted by code point; ranges do not overlap.
// clang-format off
constexpr LetterFold LetterFolds[] = {
    // Latin-1
    {0x00C0, 0x00C5, "a", U}, {0x00C6, 0x00C6, "ae", U}, {0x00C7, 0x00C7, "c", U}, {0x00C8, 0x00CB, "e", U},
    {0x00CC, 0x00CF, "i", U}, {0x00D0, 0x00D0, "d", U}, {0x00D1, 0x00D1, "n", U}, {0x00D2, 0x00D6, "o", U},
    {0x00D8, 0x00D8, "o", U}, {0x00D9, 0x00DC, "u", U}, {0x00DD, 0x00DD, "y", U}, {0x00DE, 0x00DE, "th", U},
    {0x00DF, 0x00DF, "ss", L}, {0x00E0, 0x00E5, "a", L}, {0x00E6, 0x00E6, "ae", L}, {0x00E7, 0x00E7, "c", L},
    {0x00E8, 0x00EB, "e", L}, {0x00EC, 0x00EF, "i", L}, {0x00F0, 0x00F0, "d", L}, {0x00F1, 0x00F1, "n", L},
    {0x00F2, 0x00F6, "o", L}, {0x00F8, 0x00F8, "o", L}, {0x00F9, 0x00FC, "u", L}, {0x00FD, 0x00FD, "y", L},
    {0x00FE, 0x00FE, "th", L}, {0x00FF, 0x00FF, "y", L},
    // Latin Extended-A (upper and lower alternate inside each range; case is not tracked here)
    {0x0100, 0x0105, "a", N}, {0x0106, 0x010D, "c", N}, {0x010E, 0x0111, "d", N}, {0x0112, 0x011B, "e", N},
    {0x011C, 0x0123, "g", N}, {0x0124, 0x0127, "h", N}, {0x0128, 0x0131, "i", N}, {0x0132, 0x0133, "ij", N},
    {0x0134, 0x0135, "j", N}, {0x0136, 0x0138, "k", N}, {0x0139, 0x0142, "l", N}, {0x0143, 0x014B, "n", N},
    {0x014C, 0x0151, "o", N}, {0x0152, 0x0153, "oe", N}, {0x0154, 0x0159, "r", N}, {0x015A, 0x0161, "s", N},
    {0x0162, 0x0167, "t", N}, {0x0168, 0x0173, "u", N}, {0x0174, 0x0175, "w", N}, {0x0176, 0x0178, "y", N},
    {0x0179, 0x017E, "z", N}, {0x017F, 0x017F, "s", L},
    {0x0251, 0x0251, "a", L}, {0x0261, 0x0261, "g", L},
    // Greek
    {0x0391, 0x0391, "a", U}, {0x0392, 0x0392, "b", U}, {0x0395, 0x0395, "e", U}, {0x0396, 0x0396, "z", U},
    {0x0397, 0x0397, "h", U}, {0x0399, 0x0399, "i", U}, {0x039A, 0x039A, "k", U}, {0x039C, 0x039C, "m", U},
    {0x039D, 0x039D, "n", U}, {0x039F, 0x039F, "o", U}, {0x03A1, 0x03A1, "p", U}, {0x03A4, 0x03A4, "t", U},
    {0x03A5, 0x03A5, "y", U}, {0x03A7, 0x03A7, "x", U}, {0x03AC, 0x03AC, "a", L}, {0x03AD, 0x03AD, "e", L},
    {0x03AF, 0x03AF, "i", L}, {0x03B1, 0x03B1, "a", L}, {0x03B5, 0x03B5, "e", L}, {0x03B9, 0x03B9, "i", L},
    {0x03BA, 0x03BA, "k", L}, {0x03BD, 0x03BD, "v", L}, {0x03BF, 0x03BF, "o", L}, {0x03C1, 0x03C1, "p", L},
    {0x03C4, 0x03C4, "t", L}, {0x03C5, 0x03C5, "u", L}, {0x03C7, 0x03C7, "x", L}, {0x03C9, 0x03C9, "w", L},
    {0x03CC, 0x03CC, "o", L}, {0x03CD, 0x03CD, "u", L},
    // Cyrillic
    {0x0405, 0x0405, "s", U}, {0x0406, 0x0407, "i", U}, {0x0408, 0x0408, "j", U}, {0x0410, 0x0410, "a", U},
    {0x0412, 0x0412, "b", U}, {0x0415, 0x0415, "e", U}, {0x041A, 0x041A, "k", U}, {0x041C, 0x041C, "m", U},
    {0x041D, 0x041D, "h", U}, {0x041E, 0x041E, "o", U}, {0x0420, 0x0420, "p", U}, {0x0421, 0x0421, "c", U},
    {0x0422, 0x0422, "t", U}, {0x0423, 0x0423, "y", U}, {0x0425, 0x0425, "x", U}, {0x042C, 0x042C, "b", U},
    {0x0430, 0x0430, "a", L}, {0x0435, 0x0435, "e", L}, {0x043A, 0x043A, "k", L}, {0x043C, 0x043C, "m", L},
    {0x043E, 0x043E, "o", L}, {0x0440, 0x0440, "p", L}, {0x0441, 0x0441, "c", L}, {0x0443, 0x0443, "y", L},
    {0x0445, 0x0445, "x", L}, {0x044C, 0x044C, "b", L}, {0x0450, 0x0451, "e", L}, {0x0455, 0x0455, "s", L},
    {0x0456, 0x0457, "i", L}, {0x0458, 0x0458, "j", L}, {0x04BB, 0x04BB, "h", L}, {0x0501, 0x0501, "d", L},
    {0x051B, 0x051B, "q", L}, {0x051D, 0x051D, "w", L},
};
// clang-format on

// Characters that show nothing and may be slipped between the letters of a word.
bool IsInvisible(char32_t c) {
  // Combining marks, the soft hyphen, zero-width characters, variation selectors and the byte
  // order mark. Dropping the marks makes "e" followed by U+0301 fold like the single character
  // U+00E9.
  return (c >= 0x0300 && c <= 0x036F) || c == 0x00AD || (c >= 0x200B && c <= 0x200D) || c == 0x2060 ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

bool IsApostrophe(char32_t c) { return c == '\'' || c == 0x2018 || c == 0x2019 || c == 0x02BC; }

// A mask of the letters a digit or sign may be read as; 0 means it is no look-alike. '1' and '|'
// give two bits, since they pass for both "i" and "l".
std::uint32_t LookAlikeLetters(char32_t c) {
  switch (c) {
    case '0': return Bit('o');
    case '1': return Bit('i') | Bit('l');
    case '3': return Bit('e');
    case '4': return Bit('a');
    case '5': return Bit('s');
    case '7': return Bit('t');
    case '8': return Bit('b');
    case '9': return Bit('g');
    case '@': return Bit('a');
    case '$': return Bit('s');
    case '!': return Bit('i');
    case '+': return Bit('t');
    case '|': return Bit('i') | Bit('l');
    default: return 0;
  }
}

// One code point from the front of `text`, which it consumes; nullopt (and one byte consumed) when the
// bytes there are not UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view& text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
  // continuation byte such as 0x80 matches no pattern and gives 0. The text must not be empty, as
  // its first byte is read unchecked.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > text.size()) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  // Keeps the lead byte's payload bits. For 0xC3 0xA9 the mask is 0x7F >> 2 = 0x1F, leaving 3; the
  // loop then makes (3 << 6) | 0x29 = 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      // Only the lead byte is dropped, so an ordinary letter right after a cut-off sequence is
      // still read.
      text.remove_prefix(1);
      return std::nullopt;
    }
    c = (c << 6) | (byte(i) & 0x3Fu);
  }
  // The smallest value each length may encode, indexed by length. It rejects overlong forms: 0xC1
  // 0xA1 would decode to 0x61, "a", which is below 0x80. Surrogates and values above 0x10FFFF are
  // rejected too.
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  text.remove_prefix(length);
  return c;
}

struct Folded {
  std::string letters;  // empty: not a letter
  LetterCase letterCase = LetterCase::None;
};

// A letter's plain spelling, for ASCII and every look-alike this file knows.
Folded FoldLetter(char32_t c) {
  if (c >= 'a' && c <= 'z') return {std::string(1, static_cast<char>(c)), L};
  if (c >= 'A' && c <= 'Z') return {std::string(1, static_cast<char>(c - 'A' + 'a')), U};
  // Mathematical alphanumerics (bold, italic, script...): runs of 52, upper case then lower case.
  if (c >= 0x1D400 && c <= 0x1D6A3) {
    // The range is 13 runs of 52. U+1D41A gives index 26, so it is lower case, and 26 % 26 = 0
    // makes it "a".
    auto index = (c - 0x1D400) % 52;
    return {std::string(1, static_cast<char>('a' + index % 26)), index < 26 ? U : L};
  }
  // Circled letters, capitals here and small ones on the next line.
  if (c >= 0x24B6 && c <= 0x24CF) return {std::string(1, static_cast<char>('a' + (c - 0x24B6))), U};
  if (c >= 0x24D0 && c <= 0x24E9) return {std::string(1, static_cast<char>('a' + (c - 0x24D0))), L};
  // Squared, circled and negative squared capitals.
  for (char32_t start : {0x1F130u, 0x1F150u, 0x1F170u}) {
    if (c >= start && c < start + 26) return {std::string(1, static_cast<char>('a' + (c - start))), U};
  }
  // Finds the first range starting after c, so only the range before it can hold c; this relies on
  // the table's order. For U+00D7 that range is 0x00D2 to 0x00D6, which ends too early, so the
  // character is no letter.
  auto fold = std::upper_bound(std::begin(LetterFolds), std::end(LetterFolds), c,
                               [](char32_t value, const LetterFold& entry) { return value < entry.first; });
  if (fold != std::begin(LetterFolds) && c <= std::prev(fold)->last) {
    return {std::prev(fold)->letters, std::prev(fold)->letterCase};
  }
  return {};
}

}  // namespace

std::vector<FoldedSymbol> FoldText(std::string_view utf8) {
  std::vector<FoldedSymbol> plain;
  // Case is kept apart from the symbols because the second pass needs the neighbours on both
  // sides.
  std::vector<LetterCase> cases;  // one per symbol of `plain`
  plain.reserve(utf8.size());
  cases.reserve(utf8.size());
  while (!utf8.empty()) {
    std::optional<char32_t> read = NextCodePoint(utf8);
    // A byte that is not UTF-8 becomes U+FFFD, which matches no table and so ends up as a
    // separator.
    char32_t c = read.value_or(0xFFFD);
    // Leaves no symbol at all, so the letters on either side become neighbours, for the case test
    // as well.
    if (IsInvisible(c)) continue;
    // Done before the lookups below, which know these characters only as ASCII: U+FF21 becomes
    // 0x41, "A".
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;                     // full-width forms of ASCII
    // Five runs of ten digits: U+1D7D9 is 11 past the start, and 11 % 10 gives '1', which is then
    // treated as a look-alike.
    if (c >= 0x1D7CE && c <= 0x1D7FF) c = '0' + (c - 0x1D7CE) % 10;  // mathematical digits

    Folded letter = FoldLetter(c);
    // A spelling of two letters, such as "ss", gives two symbols with the same case.
    for (char each : letter.letters) {
      plain.push_back({FoldedSymbol::Kind::Letter, Bit(each)});
      cases.push_back(letter.letterCase);
    }
    if (!letter.letters.empty()) continue;
    std::uint32_t letters = LookAlikeLetters(c);
    FoldedSymbol::Kind kind = letters           ? FoldedSymbol::Kind::LookAlike
                              : IsApostrophe(c) ? FoldedSymbol::Kind::WordEnd
                                                : FoldedSymbol::Kind::Separator;
    plain.push_back({kind, letters});
    // A digit or sign therefore stops a case break: in "a1B" the symbol before "B" has no case, so
    // none is added.
    cases.push_back(LetterCase::None);
  }

  // A word starts at an upper-case letter after a lower-case one ("shitHead"), and at the last capital of a
  // run of capitals when lower case follows ("XXFuck").
  std::vector<FoldedSymbol> symbols;
  symbols.reserve(plain.size() + plain.size() / 4);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i > 0 && cases[i] == LetterCase::Upper) {
      bool afterLower = cases[i - 1] == LetterCase::Lower;
      bool capitalBeforeLower =
          cases[i - 1] == LetterCase::Upper && i + 1 < plain.size() && cases[i + 1] == LetterCase::Lower;
      if (afterLower || capitalBeforeLower) symbols.push_back({FoldedSymbol::Kind::CaseBreak, 0});
    }
    symbols.push_back(plain[i]);
  }
  return symbols;
}

// Separators, apostrophes and case breaks drop out, so "F00-Bar" gives "foobar". An entry without
// letters or look-alikes gives an empty string.
std::string FoldListEntry(std::string_view entry) {
  std::string folded;
  for (const FoldedSymbol& symbol : FoldText(entry)) {
    if (!symbol.CanBeLetter()) continue;
    // The lowest letter a look-alike stands for is its usual reading ("1" is "i").
    for (int letter = 0; letter < 26; ++letter) {
      if (symbol.letters & (1u << letter)) {
        folded.push_back(static_cast<char>('a' + letter));
        // Stops at the first set bit, so each symbol adds one letter; without it "|" would add
        // both "i" and "l".
        break;
      }
    }
  }
  return folded;
}

}  // namespace bb
