// The shipped AI profiles against the same enemy, the seat's profile choice, and the same decisions from the
// same seed.
#include <algorithm>
#include <cmath>
#include <set>

#include "BotFixture.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"

namespace {

// Runs the bot brain on the shipped profile data in worlds that the tests script step by step.
// Fight plays one bot against a fixed enemy and condenses the minute into a Duel, which is held
// against the limits of its own profile and against the duel before it. The seat test asks for
// profile ids without stepping a bot, and the last test steps three bots side by side and compares
// their records. All of them read data_, which is null when the resource text cannot be loaded, so
// each test asserts on it before use.
std::shared_ptr<bb::ProtoData> ShippedData() {
  auto text = engine::Resources::LoadText("ProtoData");
  if (!text) return nullptr;
  return bb::ProtoDataLoader::ReadDocument(*text);
}

// A firstMove of -1 means nothing has happened yet. The gaps start at opposite extremes so that
// the first measured one replaces both; with fewer than two shots they keep these starting values.
struct Duel {
  float firstMove = -1;  // seconds until the first walk or shot
  float widestAimError = 0;
  float shortestGap = 1e9f, longestGap = 0;  // between shots
  int shots = 0;
};

class BotProfilesTest : public BotTest {
 protected:
  // A bot of `profileId` against an enemy four metres away for a minute.
  Duel Fight(int profileId) {
    // Fight is called several times within one test, and Enemy appends to the list, so without the
    // reset the enemies of earlier duels would pile up.
    world_ = {};
    world_.self.name = "bot";
    Enemy({4, 0});
    // The bot id and seed are the same for all profiles, so differences between duels come from
    // the profile. Nothing moves the bot's body in this world, so the enemy stays four metres away
    // even while the bot backs off.
    auto& bot = MakeBot(data_, profileId, 8, 99, world_);
    Duel duel;
    float lastShot = -1;
    // 3000 steps of 0.02 s make 60 seconds. Counting from 1 stamps a step with the time at its
    // end, so the first one is 0.02 s.
    for (int i = 1; i <= 3000; ++i) {
      const shooter::CharacterInput in = bot.Step(Step);
      const float now = static_cast<float>(i) * Step;
      if (duel.firstMove < 0 && (in.walk != 0 || in.shootPressed)) duel.firstMove = now;
      if (!in.shootPressed) continue;
      // The test plays the character's part and takes the shot; otherwise the bot would go on
      // holding the trigger for it.
      bot.AckShooting();
      ++duel.shots;
      // The enemy stands straight to the right, so the angle from {1, 0} is the aiming error in
      // degrees.
      duel.widestAimError = std::max(duel.widestAimError, std::fabs(AngleBetween({1, 0}, in.aim)));
      if (lastShot >= 0) {
        duel.shortestGap = std::min(duel.shortestGap, now - lastShot);
        duel.longestGap = std::max(duel.longestGap, now - lastShot);
      }
      lastShot = now;
    }
    return duel;
  }

  // Loaded when the fixture object is constructed, which is before SetUp and anew for each test.
  std::shared_ptr<bb::ProtoData> data_ = ShippedData();
};

TEST_F(BotProfilesTest, ShippedProfilesDifferInReactionAimErrorAndRateOfShots) {
  ASSERT_NE(data_, nullptr);
  Duel previous;
  bool first = true;
  // The order matters: each profile must be sharper than the one before it, as the comparisons
  // with previous expect.
  for (int id : {1, 4, 7}) {
    SCOPED_TRACE(id);
    const bb::HollinAIProfile& p = data_->GetHollinAIProfile(id);
    const Duel duel = Fight(id);
    ASSERT_GT(duel.shots, 10);
    EXPECT_GE(duel.firstMove, p.ActivityDelayAtMatchStart);
    EXPECT_LE(duel.firstMove, p.ActivityDelayAtMatchStart + 3 * Step);
    // With an inaccuracy of 30, for example, the widest error must lie above 7.5 and at most at 15
    // degrees.
    EXPECT_LE(duel.widestAimError, p.ShootingInaccuracy / 2 + 1e-3f) << "the character applies half the drawn error";
    EXPECT_GT(duel.widestAimError, p.ShootingInaccuracy / 4) << "and the errors spread";
    // A shot, the cooldown backing off, a step back to MoveToward, the next shot.
    EXPECT_GE(duel.shortestGap, p.DelayBetweenShotsMin);
    EXPECT_LE(duel.longestGap, p.DelayBetweenShotsMax + 3 * Step);
    if (!first) {
      EXPECT_LT(duel.firstMove, previous.firstMove) << "a sharper profile reacts sooner";
      EXPECT_LT(duel.widestAimError, previous.widestAimError) << "and aims closer";
      EXPECT_GT(duel.shots, previous.shots) << "and shoots more often";
    }
    previous = duel;
    first = false;
  }
}

TEST_F(BotProfilesTest, ASeatTakesItsBandsEntryAndASeatBeyondTheListADrawFromTheSeed) {
  ASSERT_NE(data_, nullptr);
  const std::vector<int> base = *data_->GetHollinAIProfileConfig(0).AiProfileIds;
  for (int seat = 0; seat < static_cast<int>(base.size()); ++seat)
    EXPECT_EQ(bb::HollinAIController::ProfileIdForSeat(*data_, 0, seat, 7), base[static_cast<std::size_t>(seat)]);
  // The threshold itself still belongs to the lower band: 100 trophies pick from the base list,
  // 101 from the next one.
  EXPECT_EQ(bb::HollinAIController::ProfileIdForSeat(*data_, 100, 2, 7), base[2]) << "more than the threshold";
  EXPECT_EQ(bb::HollinAIController::ProfileIdForSeat(*data_, 101, 2, 7),
            (*data_->GetHollinAIProfileConfig(101).AiProfileIds)[2]);

  const std::vector<int> band = *data_->GetHollinAIProfileConfig(650).AiProfileIds;
  std::set<int> drawn;
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    // Were seat 9 inside the list, its id would be fixed and the 40 seeds would yield one value
    // instead of the whole band.
    const int id = bb::HollinAIController::ProfileIdForSeat(*data_, 650, 9, seed);
    EXPECT_NE(std::find(band.begin(), band.end(), id), band.end());
    EXPECT_EQ(bb::HollinAIController::ProfileIdForSeat(*data_, 650, 9, seed), id) << "the same seed, the same draw";
    drawn.insert(id);
  }
  EXPECT_EQ(drawn, std::set<int>(band.begin(), band.end())) << "draws cover the band";
}

// Two runs of the same bot in the same moving world decide alike, step for step; another bot id draws
// otherwise; the engine's generator is not touched.
TEST_F(BotProfilesTest, TheSameSeedAndWorldGiveTheSameDecisions) {
  ASSERT_NE(data_, nullptr);
  // Notes the first value after seeding, then seeds again to put the generator back before it. If
  // a bot drew from this generator, the value read at the end would differ.
  engine::Random::Seed(5);
  const float expectedDraw = engine::Random::value();
  engine::Random::Seed(5);

  // The bot is handed a pointer to senses, so a Run has to stay where it is while its bot is
  // stepped.
  struct Run {
    FakeWorld senses;
    bb::HollinAIController* bot = nullptr;
    std::vector<shooter::CharacterInput> records;
  };
  Run runs[3];
  // Profile, seed and starting world are equal for all three; the third differs in its bot id
  // alone.
  const int ids[3] = {8, 8, 9};
  for (int r = 0; r < 3; ++r) {
    runs[r].senses.self.name = "bot";
    runs[r].senses.self.jetpackFuelFraction = 1;
    runs[r].senses.characters = {{1, {4, 0}, true, 100}};
    runs[r].senses.grenades = {};
    runs[r].bot = &MakeBot(data_, 4, ids[r], 2024, runs[r].senses);
  }
  for (int i = 0; i < 3000; ++i) {
    const float t = static_cast<float>(i) * Step;
    // The bots take turns within a step, so state leaking from one to another could show up as a
    // difference between the first two.
    for (Run& run : runs) {
      // The enemy circles the bot at four to eight metres; now and then a grenade lands beside it.
      run.senses.characters[0].position = {(6 + 2 * std::sin(t * 0.7f)) * std::cos(t * 0.3f),
                                           (6 + 2 * std::sin(t * 0.7f)) * std::sin(t * 0.3f)};
      run.senses.grenades.clear();
      // Steps 451 to 499 of each 500 have the grenade, which is just under one second in every
      // ten.
      if (i % 500 > 450) run.senses.grenades.push_back({{1, 0}, 2});
      // The last walk feeds back into the position at 0.1 m a step, so one differing decision also
      // changes what that bot sees later. The first step has no record yet and moves nothing.
      run.senses.self.position +=
          run.records.empty() ? engine::Vec2{} : engine::Vec2{run.records.back().walk * 0.1f, 0};
      run.records.push_back(run.bot->Step(Step));
      if (run.records.back().shootPressed) run.bot->AckShooting();
    }
  }
  EXPECT_TRUE(runs[0].records == runs[1].records);
  EXPECT_FALSE(runs[0].records == runs[2].records) << "another bot draws otherwise";
  EXPECT_EQ(engine::Random::value(), expectedDraw);
}

}  // namespace
