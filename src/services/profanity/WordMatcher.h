#pragma once
// Finds listed bad words in a text, as whole words, after folding (see TextFolding.h). Immutable once built,
// so any thread may ask it.
//
// What counts as finding a word:
// - whole words only: "Scunthorpe", "classic" and "cocktail" do not contain one;
// - a letter stretched in the text (three or more times) stands for any shorter run of it in the word:
//   "fuuuck" is "fuck" and "asssss" is "ass"; otherwise runs must be equal: "as" is not "ass", and
//   "cook", "assess" and "rapped" are not "cok", "asses" and "raped";
// - a word may be spread over separators: "f.u.c.k", "f u c k", "fu-ck" and "blow job" are found; a
//   separator also ends a word, so "shit!" and "hi,shit" are found too; an apostrophe only ends a word
//   ("who're" is two words);
// - a look-alike sign is read as its letter inside a word ("sh1t", "a$$") and, at the edge of a word, also
//   as punctuation ("Shit1", "$hit", "Fuck!"); between two plain letters it is only a letter, so "T1t4n"
//   is "titan";
// - a word may end where a lower-case letter meets an upper-case one ("ShitHead", "xXFuckXx").
// Allowed words are taken out of the list: a text that spells one of them is not refused for it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bb {

class WordMatcher {
 public:
  // `badWords` and `allowedWords` are list entries as written (any case, look-alikes, separators); each is
  // stored as FoldListEntry gives it, and entries that fold to nothing are skipped.
  WordMatcher(const std::vector<std::string>& badWords, const std::vector<std::string>& allowedWords);
  WordMatcher() : WordMatcher({}, {}) {}

  // The folded list entry found in `text`, or nullopt when none is.
  std::optional<std::string> Find(std::string_view text) const;
  bool Contains(std::string_view text) const { return Find(text).has_value(); }

  // Distinct words in the list after folding, allowed words taken out.
  std::size_t WordCount() const { return words_.size(); }

  // One word list in its file form: one entry per line; blank lines and lines starting with '#' are skipped;
  // surrounding whitespace and a trailing carriage return are dropped.
  static std::vector<std::string> ParseList(std::string_view text);

 private:
  struct Node {
    std::array<std::int32_t, 26> next{};  // 0: no child (the root is never anyone's child)
    std::int32_t word = -1;               // index into words_ when a word ends here
    std::int8_t letter = -1;              // the letter that leads here, -1 at the root
    std::int32_t runLength = 0;           // how many times that letter ends the path to here
  };

  void Insert(const std::string& folded);

  std::vector<Node> nodes_;
  std::vector<std::string> words_;
};

}  // namespace bb
