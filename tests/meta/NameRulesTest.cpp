/*
 * Tests how names are trimmed, judged and generated, with the word filter handed in by each test.
 * Most tests share one filter loaded with its default data, while the last builds a very strict
 * one and one that was never loaded. Generated names are split back into adjective and noun to
 * prove their origin, and the random source is seeded so that runs repeat.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "meta/NameRules.h"
#include "services/profanity/ProfanityFilter.h"

namespace {

using bb::NameRules;
using bb::ProfanityFilter;

// The static filter outlives the rules objects built on it. Load runs on every call, not just the
// first, so repeating it must stay harmless.
const ProfanityFilter& Shipped() {
  static ProfanityFilter filter;
  filter.Load();
  return filter;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Splits at the first space, so "Zany Mole" gives "Zany" and "Mole". This works only while no
// adjective contains a space; a name without one is not a pair.
bool IsListedPair(const std::string& name) {
  auto space = name.find(' ');
  if (space == std::string::npos) return false;
  std::string adjective = name.substr(0, space);
  std::string noun = name.substr(space + 1);
  return std::find(NameRules::Adjectives.begin(), NameRules::Adjectives.end(), adjective) !=
             NameRules::Adjectives.end() &&
         std::find(NameRules::Nouns.begin(), NameRules::Nouns.end(), noun) != NameRules::Nouns.end();
}

TEST(NameRulesTest, ValidateGivesTheErrorTextOrTheTrimmedName) {
  ASSERT_TRUE(Shipped().IsReady());
  NameRules rules(Shipped());
  struct Case {
    std::string input;
    std::string_view error;
    std::string name;
  };
  // The limit is 16 characters: "Whimsical Hollin" is 9 + 1 + 6 = 16, and one more letter is
  // refused. Sixteen accented letters take 32 bytes yet pass. Refused input gives an empty name.
  // "Scunthorpe" guards against matching a bad word inside a harmless one.
  const std::vector<Case> cases = {
      {"Whimsical Hollin", "", "Whimsical Hollin"},  // exactly the longest allowed
      {"Whimsical Hollins", NameRules::TooLongError, ""},
      {Repeat("\xC3\xA9", 16), "", Repeat("\xC3\xA9", 16)},  // counted in characters, not bytes
      {Repeat("\xC3\xA9", 17), NameRules::TooLongError, ""},
      {"   Whimsical Hollin\t ", "", "Whimsical Hollin"},  // the length is that of the stored name
      {"  Zany Mole  ", "", "Zany Mole"},
      {"", NameRules::EmptyError, ""},
      {"   ", NameRules::WhitespaceError, ""},
      {"\t\xC2\xA0\xE3\x80\x80", NameRules::WhitespaceError, ""},  // tab, no-break and ideographic spaces
      {"sh1t head", NameRules::ProfanityError, ""},
      {"  Fuuuck  ", NameRules::ProfanityError, ""},
      {"Scunthorpe", "", "Scunthorpe"},
      {"Mr. Otter 2", "", "Mr. Otter 2"},
  };
  for (const Case& c : cases) {
    NameRules::Verdict verdict = rules.Validate(c.input);
    EXPECT_EQ(verdict.error, c.error) << "'" << c.input << "'";
    EXPECT_EQ(verdict.name, c.name) << "'" << c.input << "'";
    EXPECT_EQ(verdict.Accepted(), c.error.empty()) << "'" << c.input << "'";
  }
}

TEST(NameRulesTest, TrimDropsUnicodeWhiteSpaceOnlyAtTheEnds) {
  EXPECT_EQ(NameRules::Trim("\xE2\x80\x83 Zany\xC2\xA0Mole \n"), "Zany\xC2\xA0Mole");
  // Stray bytes are not UTF-8, so not the spaces U+0085 and U+00A0 that their values would be.
  EXPECT_EQ(NameRules::Trim("\x85Zany\xA0"), "\x85Zany\xA0");
  // Blank input trims to the same empty text as empty input, so Validate must look at the
  // untrimmed input to choose between its two errors.
  EXPECT_EQ(NameRules::Trim(" \t "), "");
}

// Guards the word lists: the longest adjective and longest noun may total 15 letters, leaving one
// for the space. Whole pairs are tried because length and filtering apply to the joined name.
TEST(NameRulesTest, EveryNameTheListsCanMakeIsAccepted) {
  NameRules rules(Shipped());
  for (std::string_view adjective : NameRules::Adjectives) {
    for (std::string_view noun : NameRules::Nouns) {
      std::string name = std::string(adjective) + " " + std::string(noun);
      NameRules::Verdict verdict = rules.Validate(name);
      EXPECT_TRUE(verdict.Accepted()) << name << ": " << verdict.error << " ("
                                      << Shipped().FindBadWord(name).value_or("") << ")";
    }
  }
}

TEST(NameRulesTest, GeneratedNamesComeFromTheListsAndNeverRepeatTheCurrentOne) {
  engine::Random::Seed(7);
  NameRules rules(Shipped());
  std::string current;
  std::vector<std::string> seen;
  // Each result becomes the next current name, so every draw is tested against the one just before
  // it; older names may come back.
  for (int i = 0; i < 300; ++i) {
    std::optional<std::string> name = rules.GenerateName(current);
    ASSERT_TRUE(name.has_value());
    EXPECT_NE(*name, current);
    EXPECT_TRUE(IsListedPair(*name)) << *name;
    if (std::find(seen.begin(), seen.end(), *name) == seen.end()) seen.push_back(*name);
    current = *name;
  }
  EXPECT_GT(seen.size(), 100u);  // drawn across the lists, not stuck on a few names
}

TEST(NameRulesTest, GeneratedNamesPassTheFilterEvenWhenItRefusesAlmostAll) {
  engine::Random::Seed(11);
  // A filter that refuses every listed word but "Zany" and "Stoat": one name remains.
  std::string refused;
  // Builds the refused list as text with one word per line.
  for (std::string_view word : NameRules::Adjectives) {
    if (word != "Zany") refused += std::string(word) + "\n";
  }
  for (std::string_view word : NameRules::Nouns) {
    if (word != "Stoat") refused += std::string(word) + "\n";
  }
  ProfanityFilter filter;
  filter.LoadFromText({refused}, {});
  NameRules rules(filter);
  // A generator that gave up after a few random draws would usually miss the single surviving
  // pair, so this requires one that finds it whatever the seed.
  EXPECT_EQ(rules.GenerateName("").value_or("(none)"), "Zany Stoat");
  EXPECT_EQ(rules.GenerateName("Zany Stoat"), std::nullopt);  // the only name is the current one

  ProfanityFilter notLoaded;
  // An unloaded filter refuses everything: no name can be generated, and even a harmless one is
  // reported as profanity.
  EXPECT_EQ(NameRules(notLoaded).GenerateName(""), std::nullopt);
  EXPECT_EQ(NameRules(notLoaded).Validate("Zany Stoat").error, NameRules::ProfanityError);
}

}  // namespace
