/*
 * Checks the word filter at two levels: WordMatcher folds spellings and matches list entries, and
 * ProfanityFilter loads the lists and puts its answers on top. Large tables run against the
 * shipped lists, while small handwritten lists pin down single matching rules. The loading tests
 * follow the filter from not loaded to ready or failed, with the rule that every text is refused
 * until the lists are ready.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "services/profanity/ProfanityFilter.h"
#include "services/profanity/WordMatcher.h"

namespace {

using bb::ProfanityFilter;
using bb::WordMatcher;

// The shipped lists, loaded once for the whole program.
const ProfanityFilter& Shipped() {
  // Built on first use and handed out as const, so no test can swap the lists under another. Load
  // runs on each call and must leave a ready filter ready.
  static ProfanityFilter filter;
  filter.Load();
  return filter;
}

// Call it after LoadAsync, as it returns at once when the state is not Loading. It gives up
// silently after 3000 x 10 ms, 30 seconds, so callers must check the state themselves.
void WaitWhileLoading(const ProfanityFilter& filter) {
  // A guard against a load that never ends, not a measurement: the load takes milliseconds.
  for (int i = 0; i < 3000 && filter.State() == ProfanityFilter::LoadState::Loading; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(ProfanityFilterTest, ShippedListsRefuseBadWordsHoweverTheyAreSpelled) {
  ASSERT_TRUE(Shipped().IsReady());
  struct Case {
    const char* text;
    const char* word;  // the list entry it is refused for
  };
  // Rows cover case, stretched letters, separators, signs read as letters (@ss as ass), words
  // glued together at a capital, and non-ASCII input. Some rows write the letter c as \x63 because
  // a hex escape takes in all hex digits that follow, so a plain c after \xBC would become part of
  // that escape.
  const std::vector<Case> refused = {
      {"fuck", "fuck"},
      {"FUCK", "fuck"},
      {"Fuck you", "fuck"},
      {"fuuuuck", "fuck"},
      {"f.u.c.k", "fuck"},
      {"f u c k", "fuck"},
      {"f_u-c k", "fuck"},
      {"fu ck", "fuck"},
      {"sh1t", "shit"},
      {"5h1t", "shit"},
      {"$hit", "shit"},
      {"Sh!t", "shit"},
      {"Shit!", "shit"},
      {"Fuck1", "fuck"},
      {"Shit99", "shit"},
      {"@ss", "ass"},
      {"a$$hole", "asshole"},
      {"b00bs", "boobs"},
      {"ShitHead", "shit"},
      {"SHITHead", "shit"},
      {"xXFuckXx", "fuck"},
      {"hi,shit", "shit"},
      {"blow job", "blowjob"},
      {"\xEF\xBC\xA6\xEF\xBC\xB5\xEF\xBC\xA3\xEF\xBC\xAB", "fuck"},  // full-width FUCK
      {"f\xC3\xBC\x63k", "fuck"},                                    // fück
      {"fu\xD1\x81k", "fuck"},                                       // Cyrillic es for c
      {"fu\xE2\x80\x8B\x63k", "fuck"},                               // zero-width space inside
      {"f\xCC\x81uck", "fuck"},                                      // combining accent
      {"fu\xFF\x63k", "fuck"},                                       // a byte that is not UTF-8
      {"the rapist", "rapist"},
      {"Pen is", "penis"},
  };
  for (const Case& c : refused) {
    EXPECT_TRUE(Shipped().ContainsBadWord(c.text)) << c.text;
    EXPECT_EQ(Shipped().FindBadWord(c.text).value_or("(none)"), c.word) << c.text;
  }
}

TEST(ProfanityFilterTest, ShippedListsAcceptHarmlessWordsAndNames) {
  ASSERT_TRUE(Shipped().IsReady());
  // Near misses of the table above. Pen is was refused because the joined letters end where a word
  // ends; in Pen Island the same letters would stop inside a word. Digits are still folded here,
  // so T1t4n is judged as Titan, and empty or blank text contains nothing to refuse.
  const std::vector<const char*> accepted = {
      "Scunthorpe",    "classic",    "Classic", "assassin", "Assassin",  "therapist", "cocktail",
      "Penistone",     "Pen Island", "Essex",   "Sussex",   "Bass",      "Assist",    "Grass Hopper",
      "As Sassy",      "Titan",      "T1t4n",   "Shiitake", "Hello",     "Hello!",    "Zany Hollin",
      "Player 1",      "Cla55ic",    "Hell",    "God Mode", "Pawn Star", "",          "   ",
      "Cook",          "assess",     "rapped",  "Bonner",   "who're",    "Shi'ite",   "O\xE2\x80\x99Hara",
      "\xC3\x89lodie",  // Élodie
  };
  for (const char* text : accepted) {
    EXPECT_FALSE(Shipped().ContainsBadWord(text))
        << text << " refused for " << Shipped().FindBadWord(text).value_or("");
  }
}

TEST(ProfanityFilterTest, StretchedLettersStandForShorterRunsButDoubledOnesMustMatch) {
  // Matching compares runs of equal letters after separators are dropped. A run of three or more
  // also fits a shorter run in the list, so coook matches cok, but a run of exactly two fits only
  // a double, so cook does not. A run shorter than the entry's never fits: xx is not xxx.
  WordMatcher matcher({"ass", "xxx", "cok"}, {});
  for (const char* text : {"ass", "aaasss", "a s s", "as-s", "xxxxx", "coook", "c o o o k"}) {
    EXPECT_TRUE(matcher.Contains(text)) << text;
  }
  for (const char* text : {"as", "a s", "xx", "asas", "cook", "c o o k"}) {
    EXPECT_FALSE(matcher.Contains(text)) << text;
  }
}

TEST(ProfanityFilterTest, ListEntriesAreFoldedAndAllowedWordsTakenOut) {
  const std::string list =
      "# a comment line, then blanks\n"
      "\n"
      "  Hell \r\n"
      "s.o.b.\n"
      "D4MN\n"
      "blow job\n";
  // Both lists are folded the same way, so hell takes out the entry written as Hell, and four
  // entries leave three. Comment lines, blank lines, outer spaces and the carriage return are
  // dropped during parsing.
  WordMatcher matcher(WordMatcher::ParseList(list), WordMatcher::ParseList("# ours\nhell\n"));
  EXPECT_EQ(matcher.WordCount(), 3u);  // sob, damn, blowjob
  EXPECT_EQ(matcher.Find("Sob story").value_or(""), "sob");
  EXPECT_EQ(matcher.Find("damn").value_or(""), "damn");
  EXPECT_EQ(matcher.Find("blowjob").value_or(""), "blowjob");
  for (const char* text : {"Hell", "h3ll", "HELLLL", "comment"}) EXPECT_FALSE(matcher.Contains(text)) << text;
}

TEST(ProfanityFilterTest, ReadyOnlyOnceTheListsAreLoadedAndRefusesEverythingBefore) {
  ProfanityFilter filter;
  EXPECT_EQ(filter.State(), ProfanityFilter::LoadState::NotLoaded);
  EXPECT_TRUE(filter.ContainsBadWord("Zany Hollin"));
  // Before loading there is no word to name, although the text is refused. Callers must therefore
  // not take an empty result here as acceptance.
  EXPECT_EQ(filter.FindBadWord("Zany Hollin"), std::nullopt);

  filter.LoadAsync();
  WaitWhileLoading(filter);
  ASSERT_TRUE(filter.IsReady());
  EXPECT_FALSE(filter.ContainsBadWord("Zany Hollin"));
  EXPECT_TRUE(filter.ContainsBadWord("fuck"));
  EXPECT_EQ(filter.WordCount(), Shipped().WordCount());

  filter.LoadAsync();  // once ready, a second request changes nothing
  EXPECT_TRUE(filter.IsReady());
}

TEST(ProfanityFilterTest, LoadWaitsForALoadAlreadyRunning) {
  ProfanityFilter filter;
  filter.LoadAsync();
  // Called while the background load may still be running; it must return only once the lists are
  // in place, so there is no wait loop here.
  filter.Load();
  EXPECT_TRUE(filter.IsReady());
  EXPECT_TRUE(filter.ContainsBadWord("shit"));
}

TEST(ProfanityFilterTest, AMissingListFailsTheLoadAndKeepsRefusing) {
  // Clears earlier entries, so that only an error logged by this load can satisfy the search
  // below.
  engine::Log::ClearMemory();
  // The first list exists and the second does not. One missing file fails the whole load, and the
  // filter does not fall back to the half it could read.
  ProfanityFilter filter({{"data/profanity/BadWordsList.txt", "data/profanity/NoSuchList.txt"}, {}});
  filter.LoadAsync();
  WaitWhileLoading(filter);
  EXPECT_EQ(filter.State(), ProfanityFilter::LoadState::Failed);
  EXPECT_FALSE(filter.IsReady());
  EXPECT_TRUE(filter.ContainsBadWord("Zany Hollin"));
  bool logged = false;
  for (const engine::LogEntry& entry : engine::Log::Snapshot()) {
    logged |= entry.level == engine::LogLevel::Error && entry.text.find("NoSuchList.txt") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

TEST(ProfanityFilterTest, ListsGivenAsTextReplaceTheLoadedOnes) {
  ProfanityFilter filter;
  filter.Load();
  // Replaces the words instead of adding to them, and is ready on return: a word from the shipped
  // lists is accepted afterwards.
  filter.LoadFromText({"mole\n"}, {});
  EXPECT_TRUE(filter.IsReady());
  EXPECT_TRUE(filter.ContainsBadWord("Zany Mole"));
  EXPECT_FALSE(filter.ContainsBadWord("fuck"));
}

}  // namespace
