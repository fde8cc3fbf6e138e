#include "services/profanity/WordMatcher.h"

#include <algorithm>
#include <set>

#include "services/profanity/TextFolding.h"

namespace bb {

WordMatcher::WordMatcher(const std::vector<std::string>& badWords, const std::vector<std::string>& allowedWords) {
  std::set<std::string> folded;
  for (const std::string& entry : badWords) {
    if (std::string word = FoldListEntry(entry); !word.empty()) folded.insert(std::move(word));
  }
  for (const std::string& entry : allowedWords) folded.erase(FoldListEntry(entry));
  nodes_.emplace_back();
  for (const std::string& word : folded) Insert(word);
}

void WordMatcher::Insert(const std::string& folded) {
  std::int32_t at = 0;
  for (char c : folded) {
    int letter = c - 'a';
    if (nodes_[at].next[letter] == 0) {
      nodes_[at].next[letter] = static_cast<std::int32_t>(nodes_.size());
      Node child;
      child.letter = static_cast<std::int8_t>(letter);
      child.runLength = nodes_[at].letter == letter ? nodes_[at].runLength + 1 : 1;
      nodes_.push_back(child);
    }
    at = nodes_[at].next[letter];
  }
  nodes_[at].word = static_cast<std::int32_t>(words_.size());
  words_.push_back(folded);
}

// Runs the text through the word tree as a set of live positions, one step per symbol, so that every way
// of reading the text (repeats, look-alikes as letters or punctuation, separators as gaps or word ends) is
// tried at once without ever enumerating the readings: the set never holds more than three entries per node.
//
// A live position is a node and how many more of its letter the text has shown than the word has there
// (0, 1, or 2 standing for two or more). A run of one letter in the text fits the word's run when the two
// are equally long, or when the text's run is at least three long and longer: a doubled letter in the text
// must be doubled in the word, so "cook", "assess" and "rapped" are not "cok", "asses" and "raped", while
// "fuuuck" is "fuck".
std::optional<std::string> WordMatcher::Find(std::string_view text) const {
  const std::vector<FoldedSymbol> symbols = FoldText(text);
  constexpr std::int32_t Extras = 3;
  auto nodeOf = [](std::int32_t position) { return position / Extras; };
  auto extraOf = [](std::int32_t position) { return position % Extras; };
  auto runFits = [&](std::int32_t position) {
    std::int32_t extra = extraOf(position);
    return extra == 0 || nodes_[nodeOf(position)].runLength + extra >= 3;
  };

  std::vector<std::int32_t> live{0};
  std::vector<std::int32_t> next;
  std::vector<std::uint32_t> addedAt(nodes_.size() * Extras, 0);
  std::uint32_t step = 0;
  auto add = [&](std::int32_t position) {
    if (addedAt[position] == step) return;
    addedAt[position] = step;
    next.push_back(position);
  };
  auto endedWord = [&]() -> std::optional<std::string> {
    for (std::int32_t position : live) {
      const Node& node = nodes_[nodeOf(position)];
      if (node.word >= 0 && runFits(position)) return words_[node.word];
    }
    return std::nullopt;
  };
  auto isPlainLetter = [&](std::size_t i) { return symbols[i].kind == FoldedSymbol::Kind::Letter; };

  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const FoldedSymbol& symbol = symbols[i];
    bool between = i > 0 && i + 1 < symbols.size() && isPlainLetter(i - 1) && isPlainLetter(i + 1);
    bool lookAlikeAtEdge = symbol.kind == FoldedSymbol::Kind::LookAlike && !between;
    bool canEndWord = !symbol.CanBeLetter() || lookAlikeAtEdge;
    bool canBeGap =
        lookAlikeAtEdge || symbol.kind == FoldedSymbol::Kind::Separator || symbol.kind == FoldedSymbol::Kind::CaseBreak;
    if (canEndWord) {
      if (auto word = endedWord()) return word;
    }
    ++step;
    next.clear();
    if (symbol.CanBeLetter()) {
      for (std::int32_t position : live) {
        std::int32_t at = nodeOf(position);
        std::int32_t extra = extraOf(position);
        for (int letter = 0; letter < 26; ++letter) {
          if (!(symbol.letters & (1u << letter))) continue;
          std::int32_t child = nodes_[at].next[letter];
          if (nodes_[at].letter == letter) {
            // The same letter again: one more extra, or the word's run goes on (the extras carry over).
            add(at * Extras + std::min<std::int32_t>(extra + 1, 2));
            if (child) add(child * Extras + extra);
          } else if (child && runFits(position)) {
            add(child * Extras);
          }
        }
      }
    }
    if (canBeGap) {
      for (std::int32_t position : live) add(position);  // read as a gap inside a word
    }
    if (canEndWord) add(0);  // read as a word end: a new word may start
    live.swap(next);
  }
  return endedWord();
}

std::vector<std::string> WordMatcher::ParseList(std::string_view text) {
  std::vector<std::string> entries;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    entries.emplace_back(line);
  }
  return entries;
}

}  // namespace bb
