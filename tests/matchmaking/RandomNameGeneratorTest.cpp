/*
 * Tests the tag list that randomNames() hands out by reference, the parser behind it and the
 * random draw. Most tests walk that shared list, checking its contents, its order and its passage
 * through the profanity filter. The malformed-list test instead feeds Parse its own small JSON
 * texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "matchmaking/RandomNameGenerator.h"
#include "services/profanity/ProfanityFilter.h"

namespace {

using bb::NameDataError;
using bb::RandomNameGenerator;

TEST(RandomNameGenerator, ShipsSixHundredEightyNineDistinctShortPlainTags) {
  const std::vector<std::string>& names = RandomNameGenerator::randomNames();
  ASSERT_EQ(names.size(), 689u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a tag is listed twice";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), RandomNameGenerator::MaxNameLength);
    // The lambda takes unsigned char because std::isalnum is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c); }))
        << "only letters and digits";
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(name.front()))) << "starts with a letter";
  }
}

TEST(RandomNameGenerator, KeepsTheFileOrderAndReadsTheListOnce) {
  auto text = engine::Resources::LoadText("BotNames");
  ASSERT_TRUE(text);
  const auto& names = RandomNameGenerator::randomNames();
  EXPECT_EQ(names, RandomNameGenerator::Parse(*text));
  // Comparing addresses, not contents, shows that a second call returns the same vector.
  EXPECT_EQ(&RandomNameGenerator::randomNames(), &names);
}

TEST(RandomNameGenerator, DrawsEveryTagIncludingTheFirstAndTheLast) {
  const auto& names = RandomNameGenerator::randomNames();
  engine::Random::Seed(17);
  std::set<std::string> drawn;
  // 40 draws per tag, 27,560 for 689 tags: with even odds a given tag is missed with a chance near
  // e^-40, and the fixed seed keeps the run repeatable.
  for (int i = 0; i < 40 * static_cast<int>(names.size()); ++i) drawn.insert(RandomNameGenerator::GetRandomName());
  EXPECT_EQ(drawn.size(), names.size());
  EXPECT_TRUE(drawn.count(names.front()));
  EXPECT_TRUE(drawn.count(names.back()));
}

TEST(RandomNameGenerator, RefusesMalformedLists) {
  // One bad entry, such as 7 or an empty string after "ok", refuses the whole list.
  for (const char* text : {"", "[]", R"({"names": ["a"]})", R"({"randomNames": []})", R"({"randomNames": ["ok", 7]})",
                           R"({"randomNames": ["ok", ""]})", R"({"randomNames": "FalconWind"})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(RandomNameGenerator::Parse(text), NameDataError);
  }
  // "b" before "a" would come back swapped if Parse sorted.
  EXPECT_EQ(RandomNameGenerator::Parse(R"({"randomNames": ["b", "a"]})"), (std::vector<std::string>{"b", "a"}));
}

TEST(RandomNameGenerator, EveryTagPassesTheProfanityFilter) {
  bb::ProfanityFilter filter;
  filter.Load();
  ASSERT_TRUE(filter.IsReady());
  for (const std::string& name : RandomNameGenerator::randomNames()) {
    EXPECT_EQ(filter.FindBadWord(name), std::nullopt) << name;
  }
}

}  // namespace
