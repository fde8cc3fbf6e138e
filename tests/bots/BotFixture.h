#pragma once
// A bot brain in a world the test writes by hand: the bot's body, the other characters, items, grenades,
// the zone and which segments terrain blocks. The brain steps at the fixed step of 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/ProtoData.h"
#include "engine/core/GameObject.h"
#include "match/bots/BotSenses.h"
#include "match/bots/HollinAIController.h"
#include "platform/CharacterInput.h"
#include "support/FastAppTest.h"

struct FakeWorld : bb::BotSenses {
  bb::BotSelf self;
  bool running = true;
  std::vector<bb::BotCharacter> characters;
  std::vector<engine::Vec2> pickups;
  std::vector<engine::Vec2> crates;
  std::vector<bb::BotGrenade> grenades;
  std::optional<bb::BotZone> zone;
  bool sight = true;  // terrain blocks nothing when true, everything when false

  bb::BotSelf Self() const override { return self; }
  bool MatchRunning() const override { return running; }
  std::vector<bb::BotCharacter> Characters() const override { return characters; }
  std::vector<engine::Vec2> Pickups() const override { return pickups; }
  std::vector<engine::Vec2> Crates() const override { return crates; }
  std::vector<bb::BotGrenade> Grenades() const override { return grenades; }
  std::optional<bb::BotZone> Zone() const override { return zone; }
  bool LineOfSight(engine::Vec2, engine::Vec2) const override { return sight; }
};

// A profile that acts at once and does one thing at a time: no pauses, no crates, no grenades, no zone
// flight, no stuck detection, a fixed one-second shot cooldown and a straight aim. Tests switch on what they
// look at.
inline bb::HollinAIProfile PlainProfile(int id = 1) {
  bb::HollinAIProfile p;
  p.AiProfileId = id;
  p.MovementCloseEnoughDistance = 5;
  p.DelayBetweenShotsMin = p.DelayBetweenShotsMax = 1;
  p.CollectCratesMinimumEnemyDistance = 10;
  p.ThrowGrenadeDistance = 4;
  p.RunFromKillZoneDistanceTrigger = 1;
  p.RunFromKillZoneDistanceUntil = 3;
  p.StuckDetectionDistancePerFrame = 0;  // nothing moves less than nothing
  p.MoveAfterStuckTime = 1;
  p.UnstuckTime = 0.5f;
  p.RunAwayFromEnemyDistance = 7;
  p.RunAwayFromEnemyRandomnessAngleTime = 0.5f;
  p.JetpackUsageCapacityTreshold = 0.5f;
  return p;
}

inline std::shared_ptr<bb::ProtoData> DataWith(std::vector<bb::HollinAIProfile> profiles) {
  auto data = std::make_shared<bb::ProtoData>();
  data->HollinAIProfiles = std::move(profiles);
  return data;
}

// Degrees from a to b, counter-clockwise positive.
inline float AngleBetween(engine::Vec2 a, engine::Vec2 b) {
  return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180.0f / 3.14159265f;
}

class BotTest : public FastAppTest {
 protected:
  static constexpr float Step = 0.02f;

  void SetUp() override {
    FastAppTest::SetUp();
    world_.self.name = "bot";
    world_.self.jetpackFuelFraction = 1;
  }

  bb::HollinAIController& MakeBot(const bb::HollinAIProfile& profile, int botId = 8, std::uint64_t seed = 1234) {
    return MakeBot(DataWith({profile}), profile.AiProfileId, botId, seed, world_);
  }
  bb::HollinAIController& MakeBot(std::shared_ptr<const bb::ProtoData> data, int profileId, int botId,
                                  std::uint64_t seed, FakeWorld& senses) {
    auto& bot = engine::GameObject::Create("Bot").AddComponent<bb::HollinAIController>();
    bot.data = std::move(data);
    bot.InitializeBot(botId, profileId, seed);
    bot.SetSenses(&senses);
    return bot;
  }

  // An enemy at `offset` from the bot.
  void Enemy(engine::Vec2 offset, int id = 1) {
    world_.characters.push_back({id, world_.self.position + offset, true, 100});
  }

  // Steps the bot `count` times; the record of the last step.
  shooter::CharacterInput Run(bb::HollinAIController& bot, int count) {
    shooter::CharacterInput last;
    for (int i = 0; i < count; ++i) last = bot.Step(Step);
    return last;
  }

  FakeWorld world_;
};
