/*
 * Parses small JSON pool tables and checks which line a trophy count selects, which maps are drawn
 * from it and which tables are refused. Parsing does the validation by throwing MapDataError, so a
 * table that loads has a line with threshold 0 to fall back on and a name to draw. LineFor picks
 * the line, and GetRandomMap takes a name from it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "matchmaking/MapPoolScriptable.h"

namespace {

using bb::MapDataError;
using bb::MapPoolScriptable;

TEST(MapPoolScriptable, PicksTheHighestThresholdStrictlyBelowTheTrophies) {
  MapPoolScriptable pools = MapPoolScriptable::Parse(R"({"MapPools": [
      {"trophyTreshold": 0, "mapNames": ["Base"]},
      {"trophyTreshold": 100, "mapNames": ["Hundred"]},
      {"trophyTreshold": 300, "mapNames": ["ThreeHundred"]}]})");
  struct Case {
    int trophies;
    const char* map;
  };
  // 100 trophies still draw from Base and 101 is the first count to reach Hundred. 0 and -5 lie
  // above no threshold, so they fall back to the line with threshold 0.
  for (const Case& c : std::vector<Case>{{0, "Base"}, {-5, "Base"}, {100, "Base"}, {101, "Hundred"},
                                         {300, "Hundred"}, {301, "ThreeHundred"}, {100000, "ThreeHundred"}}) {
    EXPECT_EQ(pools.GetRandomMap(c.trophies), c.map) << c.trophies << " trophies";
  }
}

TEST(MapPoolScriptable, StartsFromTheBasePoolWhereverItIsAndKeepsTheEarlierOfEqualThresholds) {
  MapPoolScriptable pools = MapPoolScriptable::Parse(R"({"MapPools": [
      {"trophyTreshold": 200, "mapNames": ["FirstTwoHundred"]},
      {"trophyTreshold": 0, "mapNames": ["Base"]},
      {"trophyTreshold": 200, "mapNames": ["SecondTwoHundred"]},
      {"trophyTreshold": 50, "mapNames": ["Fifty"]}]})");
  EXPECT_EQ(pools.LineFor(10).mapNames[0], "Base");
  EXPECT_EQ(pools.LineFor(60).mapNames[0], "Fifty");
  // 500 exceeds both lines of 200, and the later one does not replace the earlier.
  EXPECT_EQ(pools.LineFor(500).mapNames[0], "FirstTwoHundred");
}

TEST(MapPoolScriptable, DrawsEveryMapOfTheLine) {
  MapPoolScriptable pools = MapPoolScriptable::Parse(R"({"MapPools": [
      {"trophyTreshold": 0, "mapNames": ["A", "B", "C"]}]})");
  engine::Random::Seed(3);
  std::set<std::string> drawn;
  // With even draws, 200 of them miss a given one of three names with a chance of (2/3)^200,
  // practically never.
  for (int i = 0; i < 200; ++i) drawn.insert(pools.GetRandomMap(0));
  EXPECT_EQ(drawn, (std::set<std::string>{"A", "B", "C"}));
}

TEST(MapPoolScriptable, RefusesTablesWithoutABasePoolOrWithAnEmptyLine) {
  EXPECT_THROW(MapPoolScriptable::Parse(R"({"MapPools": [{"trophyTreshold": 10, "mapNames": ["A"]}]})"), MapDataError);
  EXPECT_THROW(MapPoolScriptable::Parse(R"({"MapPools": [{"trophyTreshold": 0, "mapNames": []}]})"), MapDataError);
  // A threshold given as a string is refused, not converted.
  EXPECT_THROW(MapPoolScriptable::Parse(R"({"MapPools": [{"trophyTreshold": "0", "mapNames": ["A"]}]})"), MapDataError);
  EXPECT_THROW(MapPoolScriptable::Parse(R"([1, 2])"), MapDataError);
}

}  // namespace
