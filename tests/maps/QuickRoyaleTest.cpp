// The quick battle-royale map that tests and bot runs play: small, eight seats, and over within half a
// minute of game time, yet never handed to a player by the map pools.
#include <gtest/gtest.h>

#include <cmath>

#include "match/GameMapLoader.h"
#include "matchmaking/MapPoolScriptable.h"
#include "matchmaking/MapScriptable.h"

namespace {

using bb::GameMapLayout;

// The pre-match countdown of the match controller, before the match clock starts.
constexpr float CountdownSeconds = 3;
constexpr float FrameSeconds = 1.0f / 60;

// Runs the zone the way a match does, frame by frame once the match clock has run out: each step waits its
// pause, then shrinks the safe circle's side at its speed until it drops below the step's size. Returns the
// seconds after the clock ran out at which the last step ended, or a negative number when it never does.
float SecondsUntilTheZoneHasClosed(const GameMapLayout& map) {
  float side = map.acidCircleLayout.sideSize, timer = 0, elapsed = 0;
  std::size_t step = 0;
  while (step < map.deadZoneShrinkSteps.size()) {
    if (elapsed > 600) return -1;
    elapsed += FrameSeconds;
    timer += FrameSeconds;
    const auto& s = map.deadZoneShrinkSteps[step];
    if (timer <= s.pauseBeforeStart) continue;
    side -= s.deadZoneShrinkingSpeedPerSecond * FrameSeconds;
    if (side < s.deadZoneRadius) {
      side = s.deadZoneRadius;
      ++step;
      timer = 0;
    }
  }
  return elapsed;
}

TEST(QuickRoyale, IsASmallEightSeatBattleRoyaleWhoseZoneClosesFullyAndKillsWithinThirtySeconds) {
  GameMapLayout map = bb::GameMapLoader::Load("maps/QuickRoyale.tmj");
  EXPECT_EQ(map.mapName, "QuickRoyale");
  EXPECT_EQ(map.MapType, bb::GameMapType::BattleRoyale);
  ASSERT_EQ(map.playerSpawnPoints.size(), 8u);
  EXPECT_LE(map.size.x * map.size.y, 50 * 30) << "a small arena";
  ASSERT_TRUE(map.deadZone);
  ASSERT_FALSE(map.deadZoneShrinkSteps.empty());
  EXPECT_EQ(map.deadZoneShrinkSteps.back().deadZoneRadius, 0) << "the zone closes to nothing";
  // Every seat starts inside the safe circle.
  for (const auto& spawn : map.playerSpawnPoints) {
    float dx = spawn.x - map.acidCircleLayout.center.x, dy = spawn.y - map.acidCircleLayout.center.y;
    EXPECT_LT(std::sqrt(dx * dx + dy * dy), map.acidCircleLayout.sideSize / 2) << spawn.x << ", " << spawn.y;
  }

  const float closed = SecondsUntilTheZoneHasClosed(map);
  ASSERT_GT(closed, 0) << "the zone never finishes closing";
  // Once closed the acid covers everybody; a fighter at full health lasts this many ticks.
  ASSERT_GT(map.deadZoneDamageFromMaxHealth, 0);
  const float lastStanding = std::ceil(1 / map.deadZoneDamageFromMaxHealth) * map.deadZoneTickRateSeconds;
  const float zoneClosesAt = CountdownSeconds + map.gameLength + closed;
  EXPECT_LE(zoneClosesAt, 30) << "the zone has closed fully " << zoneClosesAt << " s into the match";
  EXPECT_LE(zoneClosesAt + lastStanding, 30) << "the last fighter is gone " << zoneClosesAt + lastStanding << " s in";
}

TEST(QuickRoyale, IsInTheMapTableButInNoMapPool) {
  const bb::MapScriptable& table = bb::MapScriptable::Instance();
  const bb::MapData* quick = table.Find("QuickRoyale");
  ASSERT_NE(quick, nullptr);
  EXPECT_TRUE(quick->testOnly);
  EXPECT_EQ(bb::GameMapLoader::Load(quick->layout).mapName, "QuickRoyale");
  // No pool line may hand any test-only map to a player.
  for (const auto& line : bb::MapPoolScriptable::Instance().MapPools) {
    for (const auto& name : line.mapNames) {
      const bb::MapData* map = table.Find(name);
      ASSERT_NE(map, nullptr) << name;
      EXPECT_FALSE(map->testOnly) << name << " is for tests, not for players (trophy line " << line.trophyTreshold << ")";
    }
  }
}

TEST(QuickRoyale, TheMapTableReadsTheTestOnlyMark) {
  bb::MapScriptable table = bb::MapScriptable::Parse(R"({"maps": [
      {"name": "A", "layout": "maps/A.tmj"}, {"name": "B", "layout": "maps/B.tmj", "testOnly": true}]})");
  EXPECT_FALSE(table.Find("A")->testOnly);
  EXPECT_TRUE(table.Find("B")->testOnly);
  EXPECT_THROW(bb::MapScriptable::Parse(R"({"maps": [{"name": "B", "layout": "b", "testOnly": "yes"}]})"),
               bb::MapDataError);
}

}  // namespace
