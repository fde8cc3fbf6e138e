// The bot brain's rules, each in a hand-written world: what it walks to, shoots at, flees and fetches, how it
// gets unstuck, and when it does nothing at all.
#include <string>

#include "BotFixture.h"

namespace {

using bb::HollinAIState;

// The first step decides at once (Idle's pause is zero until Idle is entered anew); the second acts.
TEST_F(BotTest, WalksToAnEnemyOutOfReachOrSightAndShootsOneInBoth) {
  struct Case {
    const char* what;
    engine::Vec2 enemy;
    bool sight;
    float weaponRange;
    bool shoots;
    float walk;  // sign of the walk, 0 for standing
  };
  const Case cases[] = {
      {"far to the right: walks right", {10, 0}, true, 0, false, 1},
      {"far to the left: walks left", {-10, 0}, true, 0, false, -1},
      {"exactly at the close-enough distance: stops and shoots", {5, 0}, true, 0, true, 0},
      {"a hair farther: keeps walking", {5.01f, 0}, true, 0, false, 1},
      {"close but behind terrain: approaches, digging", {3, 0}, false, 0, false, 1},
      {"close, in sight, beyond the weapon's range: stands", {3, 0}, true, 2, false, 0},
      {"close, in sight, within the weapon's range", {3, 0}, true, 3.5f, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_ = {};
    world_.self.name = "bot";
    world_.self.weaponMaxDistance = c.weaponRange;
    world_.sight = c.sight;
    Enemy(c.enemy);
    auto& bot = MakeBot(PlainProfile());
    EXPECT_EQ(Run(bot, 1), shooter::CharacterInput{}) << "the first step only chooses";
    EXPECT_EQ(bot.State(), HollinAIState::MoveToward);
    const shooter::CharacterInput in = Run(bot, 1);
    EXPECT_EQ(in.shootPressed, c.shoots);
    EXPECT_EQ(in.shootHeld, c.shoots);
    EXPECT_EQ(in.autoAim, c.shoots);
    EXPECT_EQ(in.aimHeld, c.shoots);
    if (c.walk == 0) {
      EXPECT_EQ(in.walk, 0);
      EXPECT_FALSE(in.dig);
    } else {
      EXPECT_FLOAT_EQ(in.walk, c.walk);
      EXPECT_TRUE(in.dig);
      EXPECT_FLOAT_EQ(in.move.x, c.walk);
    }
    EXPECT_EQ(bot.State(), c.shoots ? HollinAIState::RunAwayFromEnemy : HollinAIState::MoveToward);
  }
}

TEST_F(BotTest, BacksOffWhileTheCooldownRunsThenWalksInAndShootsAgain) {
  Enemy({4, 0});
  auto& bot = MakeBot(PlainProfile());
  ASSERT_TRUE(Run(bot, 2).shootPressed);
  bot.AckShooting();
  // The one-second cooldown: backing away, not shooting, then MoveToward again (standing that step).
  int backing = 0;
  while (bot.State() == HollinAIState::RunAwayFromEnemy && backing < 100) {
    const shooter::CharacterInput in = bot.Step(Step);
    ASSERT_FALSE(in.shootPressed || in.shootHeld || in.aimHeld) << "step " << backing;
    if (bot.State() == HollinAIState::RunAwayFromEnemy) {
      ASSERT_FLOAT_EQ(in.walk, -1) << "step " << backing;
      ASSERT_TRUE(in.dig);
    } else {
      EXPECT_EQ(in.walk, 0);
    }
    ++backing;
  }
  EXPECT_NEAR(backing, 51, 1) << "the cooldown lasts DelayBetweenShots";
  EXPECT_EQ(bot.State(), HollinAIState::MoveToward);
  EXPECT_TRUE(Run(bot, 1).shootPressed);
}

TEST_F(BotTest, AnEnemyBeyondTheRunAwayDistanceAfterAShotSendsTheBotToIdle) {
  Enemy({4, 0});
  auto profile = PlainProfile();
  profile.RunAwayFromEnemyDistance = 3;
  auto& bot = MakeBot(profile);
  ASSERT_TRUE(Run(bot, 2).shootPressed);
  EXPECT_EQ(Run(bot, 1).walk, 0);
  EXPECT_EQ(bot.State(), HollinAIState::Idle);
}

TEST_F(BotTest, ALockedAimStandsStillWithoutFiringAgain) {
  Enemy({4, 0});
  auto& bot = MakeBot(PlainProfile());
  bot.LockAim();
  for (int i = 0; i < 100; ++i) {
    const shooter::CharacterInput in = bot.Step(Step);
    ASSERT_FALSE(in.shootPressed) << "step " << i;
    if (i > 0) {
      ASSERT_EQ(in.walk, 0) << "step " << i;
    }
  }
  bot.UnlockAim();
  EXPECT_TRUE(Run(bot, 1).shootPressed);
}

// Standing by a crate it shoots at, the bot keeps asking for the shot until the character takes it.
TEST_F(BotTest, AShotIsOnePressHeldUntilTheCharacterTakesIt) {
  Enemy({-20, 0});
  world_.crates = {{3, 0}};
  auto profile = PlainProfile();
  profile.CollectCrates = true;
  auto& bot = MakeBot(profile);
  shooter::CharacterInput in = Run(bot, 2);
  ASSERT_TRUE(in.shootPressed && in.shootHeld);
  in = Run(bot, 1);
  EXPECT_FALSE(in.shootPressed) << "one press";
  EXPECT_TRUE(in.shootHeld) << "held until taken";
  bot.AckShooting();
  in = Run(bot, 1);
  EXPECT_FALSE(in.shootPressed || in.shootHeld);
  EXPECT_EQ(bot.State(), HollinAIState::CollectCrate);
}

TEST_F(BotTest, AimsAtTheEnemyWithHalfTheDrawnDeviation) {
  auto profile = PlainProfile();
  profile.ShootingInaccuracy = 30;
  profile.DelayBetweenShotsMin = profile.DelayBetweenShotsMax = 0;
  profile.RunAwayFromEnemyDistance = 0;  // back to Idle and in again at once
  Enemy({3, 3});
  auto& bot = MakeBot(profile);
  int shots = 0;
  float widest = 0;
  for (int i = 0; i < 600; ++i) {
    const shooter::CharacterInput in = bot.Step(Step);
    if (!in.shootPressed) continue;
    ++shots;
    const float error = AngleBetween({1, 1}, in.aim);
    EXPECT_NEAR(error, bot.RandomAngle() * 0.5f, 1e-3f);
    EXPECT_LE(std::fabs(error), 15.0f + 1e-3f);
    widest = std::max(widest, std::fabs(error));
  }
  EXPECT_GT(shots, 50);
  EXPECT_GT(widest, 10.0f) << "the deviation spreads over its range";
}

// A grenade nearer than 1.5 blast radii sends the bot away from it, whoever threw it.
TEST_F(BotTest, RunsFromAGrenadeWithinOneAndAHalfBlastRadii) {
  struct Case {
    const char* what;
    bool evade;
    float distance;  // grenade to the bot's left, radius 2
    bool flees;
  };
  const Case cases[] = {
      {"inside the danger distance", true, 2.9f, true},
      {"exactly at it", true, 3.0f, false},
      {"a profile that does not evade", false, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_ = {};
    world_.self.name = "bot";
    Enemy({-20, 0});
    world_.grenades = {{{-c.distance, 0}, 2}};
    auto profile = PlainProfile();
    profile.EvadeGrenades = c.evade;
    auto& bot = MakeBot(profile);
    const shooter::CharacterInput in = Run(bot, 2);
    EXPECT_EQ(bot.State() == HollinAIState::RunAwayFromGrenade, c.flees);
    EXPECT_FLOAT_EQ(in.walk, c.flees ? 1.0f : -1.0f) << "away from the grenade, or on toward the enemy";
  }
}

TEST_F(BotTest, LeavesTheGrenadeFlightOnceItIsGone) {
  Enemy({-20, 0});
  world_.grenades = {{{-1, 0}, 2}};
  auto profile = PlainProfile();
  profile.EvadeGrenades = true;
  auto& bot = MakeBot(profile);
  Run(bot, 3);
  ASSERT_EQ(bot.State(), HollinAIState::RunAwayFromGrenade);
  world_.grenades.clear();
  Run(bot, 1);
  EXPECT_EQ(bot.State(), HollinAIState::Idle);
}

TEST_F(BotTest, FleesTowardTheZoneCentreUntilFarEnoughInsideEvenWithAGrenadeClose) {
  auto profile = PlainProfile();
  profile.RunFromKillZone = true;
  profile.EvadeGrenades = true;
  profile.ActivityDelayMin = profile.ActivityDelayMax = 0.5f;
  Enemy({20, 0});
  world_.grenades = {{{-1, 0}, 2}};            // fleeing it would go right, as the enemy lies
  world_.zone = bb::BotZone{{-10, 0}, 20.5f};  // margin 0.25: below the trigger of 1
  auto& bot = MakeBot(profile);
  shooter::CharacterInput in = Run(bot, 1);
  EXPECT_EQ(bot.State(), HollinAIState::RunAwayFromKillzone);
  EXPECT_FLOAT_EQ(in.walk, -1) << "toward the centre, the zone winning over the grenade";
  EXPECT_TRUE(in.dig);

  world_.grenades.clear();
  world_.self.position = {-2.5f, 0};  // margin 2.75: still inside the until distance of 3
  EXPECT_FLOAT_EQ(Run(bot, 1).walk, -1);
  world_.self.position = {-3.25f, 0};  // margin 3.5: far enough
  EXPECT_EQ(Run(bot, 1).walk, 0);
  EXPECT_EQ(bot.State(), HollinAIState::Idle);
  // Idle now pauses for its drawn half second before walking to the enemy again.
  EXPECT_EQ(Run(bot, 24).walk, 0);
  EXPECT_EQ(bot.State(), HollinAIState::Idle);
  Run(bot, 2);
  EXPECT_EQ(bot.State(), HollinAIState::MoveToward);
}

TEST_F(BotTest, AProfileThatIgnoresTheZoneWalksOnThroughIt) {
  Enemy({-20, 0});
  world_.zone = bb::BotZone{{10, 0}, 2};
  auto& bot = MakeBot(PlainProfile());
  EXPECT_FLOAT_EQ(Run(bot, 2).walk, -1);
  EXPECT_EQ(bot.State(), HollinAIState::MoveToward);
}

// Held in place against a wall, the bot turns its direction a quarter turn: one way for names whose first
// character code is odd, the other for even ones; digging or flying aside, then back on its way.
TEST_F(BotTest, AStuckBotTurnsAsideByItsNameAndRecovers) {
  struct Case {
    const char* name;
    float turnedY;  // the direction's vertical part once turned (enemy straight to the right)
  };
  const Case cases[] = {{"a-odd", -1}, {"b-even", 1}, {"", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world_ = {};
    world_.self.name = c.name;
    world_.self.jetpackFuelFraction = 1;
    Enemy({20, 0});
    auto profile = PlainProfile();
    profile.StuckDetectionDistancePerFrame = 0.01f;
    auto& bot = MakeBot(profile);
    // Position never changes: stuck after more than MoveAfterStuckTime (1 s) of walking.
    for (int i = 0; i < 50; ++i) {
      const shooter::CharacterInput in = bot.Step(Step);
      ASSERT_FALSE(bot.Stuck()) << "step " << i;
      if (i > 0) {
        ASSERT_FLOAT_EQ(in.walk, 1) << "step " << i;
      }
    }
    shooter::CharacterInput in = Run(bot, 3);
    ASSERT_TRUE(bot.Stuck());
    EXPECT_NEAR(in.walk, 0, 1e-6f);
    EXPECT_FLOAT_EQ(in.move.y, c.turnedY);
    EXPECT_TRUE(in.dig);
    EXPECT_EQ(in.jumpHeld, c.turnedY > 0) << "turned upward, the bot flies";
    // UnstuckTime (0.5 s) later it heads for the enemy again.
    in = Run(bot, 26);
    EXPECT_FALSE(bot.Stuck());
    EXPECT_FLOAT_EQ(in.walk, 1);
    EXPECT_FALSE(in.jumpHeld);
  }
}

TEST_F(BotTest, AMovingBotIsNeverStuck) {
  Enemy({50, 0});
  auto profile = PlainProfile();
  profile.StuckDetectionDistancePerFrame = 0.01f;
  auto& bot = MakeBot(profile);
  for (int i = 0; i < 200; ++i) {
    bot.Step(Step);
    world_.self.position.x += 0.05f;
    world_.characters[0].position.x += 0.05f;
    ASSERT_FALSE(bot.Stuck()) << "step " << i;
  }
}

// The jump pack is held while the direction points up by more than 0.1 and the fuel is above the profile's
// threshold (0.5), and let go as soon as either fails; after running low it waits for a full tank.
TEST_F(BotTest, HoldsTheJumpPackOnlyWhilePointingUpWithFuel) {
  Enemy({10, 10});
  auto& bot = MakeBot(PlainProfile());
  world_.self.jetpackFuelFraction = 0.8f;
  shooter::CharacterInput in = Run(bot, 2);
  EXPECT_TRUE(in.jumpPressed);
  EXPECT_TRUE(in.jumpHeld);
  in = Run(bot, 1);
  EXPECT_FALSE(in.jumpPressed) << "one press";
  EXPECT_TRUE(in.jumpHeld);
  world_.self.jetpackFuelFraction = 0.5f;
  EXPECT_FALSE(Run(bot, 1).jumpHeld) << "fuel at the threshold";
  world_.self.jetpackFuelFraction = 0.9f;
  EXPECT_FALSE(Run(bot, 1).jumpHeld) << "let go for lack of fuel, it waits for a full tank";
  world_.self.jetpackFuelFraction = 1;
  EXPECT_TRUE(Run(bot, 1).jumpPressed) << "pressed anew";
  world_.characters[0].position = {10, 0.5f};  // barely up: not enough
  EXPECT_FALSE(Run(bot, 1).jumpHeld);
  world_.characters[0].position = {10, 0};
  EXPECT_FALSE(Run(bot, 1).jumpPressed);
}

TEST_F(BotTest, ThrowsAGrenadeAtACloseEnemyOnceTheStartDelayIsOverAndKeepsWalking) {
  auto profile = PlainProfile();
  profile.ThrowGrenades = true;
  profile.GrenadeDelayAtMatchStart = 1;
  profile.MovementCloseEnoughDistance = 1;
  Enemy({3, 0});
  world_.self.grenadeLoaded = true;
  auto& bot = MakeBot(profile);
  for (int i = 0; i < 49; ++i) ASSERT_FALSE(bot.Step(Step).grenadePressed) << "step " << i;
  shooter::CharacterInput in = Run(bot, 2);
  EXPECT_TRUE(in.grenadePressed);
  EXPECT_FLOAT_EQ(in.walk, 1);
  world_.self.grenadeLoaded = false;  // thrown: the grenade reloads
  EXPECT_FALSE(Run(bot, 1).grenadePressed);
  world_.characters[0].position = {5, 0};  // beyond ThrowGrenadeDistance (4)
  world_.self.grenadeLoaded = true;
  EXPECT_FALSE(Run(bot, 1).grenadePressed);
}

TEST_F(BotTest, FetchesPickupsAndBreaksCratesWhileEnemiesAreFar) {
  struct Case {
    const char* what;
    std::optional<engine::Vec2> pickup, crate;
    float weaponRange;
    float walk;  // sign of the walk on the acting step
    bool shoots;
    engine::Vec2 aim;  // of the shot
  };
  const Case cases[] = {
      {"a pickup to the left", engine::Vec2{-5, 0}, std::nullopt, 0, -1, false, {}},
      {"a pickup and a crate equally near: the pickup", engine::Vec2{-5, 0}, engine::Vec2{5, 0}, 0, -1, false, {}},
      {"a crate in range: shot at", std::nullopt, engine::Vec2{0, 5}, 8, 0, true, {0, 1}},
      {"a crate out of range: walked to", std::nullopt, engine::Vec2{6, 0}, 4, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_ = {};
    world_.self.name = "bot";
    world_.self.weaponMaxDistance = c.weaponRange;
    Enemy({-20, 0});
    if (c.pickup) world_.pickups = {*c.pickup};
    if (c.crate) world_.crates = {*c.crate};
    auto profile = PlainProfile();
    profile.CollectCrates = true;
    auto& bot = MakeBot(profile);
    Run(bot, 1);
    ASSERT_EQ(bot.State(), HollinAIState::CollectCrate);
    const shooter::CharacterInput in = Run(bot, 1);
    EXPECT_EQ(bot.State(), HollinAIState::CollectCrate);
    EXPECT_FLOAT_EQ(in.walk, c.walk);
    EXPECT_EQ(in.shootPressed, c.shoots);
    if (c.shoots) {
      EXPECT_TRUE(in.autoAim);
      EXPECT_NEAR(in.aim.x, c.aim.x, 1e-5f);
      EXPECT_NEAR(in.aim.y, c.aim.y, 1e-5f);
    }
  }
}

TEST_F(BotTest, GivesUpCollectingWhenAnEnemyComesCloseOrTheItemIsFartherThanTheEnemy) {
  world_.pickups = {{5, 0}};
  Enemy({-20, 0});
  auto profile = PlainProfile();
  profile.CollectCrates = true;
  auto& bot = MakeBot(profile);
  Run(bot, 2);
  ASSERT_EQ(bot.State(), HollinAIState::CollectCrate);
  world_.characters[0].position = {-9, 0};  // nearer than the minimum enemy distance of 10
  Run(bot, 1);
  EXPECT_EQ(bot.State(), HollinAIState::Idle);

  world_.characters[0].position = {-12, 0};
  world_.pickups = {{11, 0}};
  Run(bot, 1);
  ASSERT_EQ(bot.State(), HollinAIState::CollectCrate);
  world_.pickups = {{13, 0}};  // now farther than the enemy
  Run(bot, 1);
  EXPECT_EQ(bot.State(), HollinAIState::Idle);
}

TEST_F(BotTest, AProfileThatLeavesCratesAloneWalksToTheEnemy) {
  world_.pickups = {{5, 0}};
  Enemy({-20, 0});
  auto& bot = MakeBot(PlainProfile());
  Run(bot, 1);
  EXPECT_EQ(bot.State(), HollinAIState::MoveToward);
}

// Nothing comes out of the brain before the match, after it, for a dead bot, with the AI switched off, or
// with nobody else alive.
TEST_F(BotTest, StandsStillWhenThereIsNothingToDo) {
  struct Case {
    const char* what;
    bool running, alive, disabled, enemyAlive;
  };
  const Case cases[] = {
      {"match not running", false, true, false, true},
      {"bot dead", true, false, false, true},
      {"AI switched off", true, true, true, true},
      {"every other character dead", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_ = {};
    world_.self.name = "bot";
    world_.self.alive = c.alive;
    world_.running = c.running;
    Enemy({3, 3});
    world_.characters[0].alive = c.enemyAlive;
    auto& bot = MakeBot(PlainProfile());
    bot.disableAi = c.disabled;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(bot.Step(Step), shooter::CharacterInput{}) << "step " << i;
    EXPECT_EQ(bot.State(), HollinAIState::Idle);
  }
}

TEST_F(BotTest, WaitsOutTheMatchStartDelayCountingOnlyRunningSteps) {
  auto profile = PlainProfile();
  profile.ActivityDelayAtMatchStart = 1;
  Enemy({10, 0});
  world_.running = false;
  auto& bot = MakeBot(profile);
  Run(bot, 100);  // before the start: not counted
  world_.running = true;
  for (int i = 0; i < 49; ++i) ASSERT_EQ(bot.Step(Step).walk, 0) << "step " << i;
  Run(bot, 2);
  EXPECT_FLOAT_EQ(Run(bot, 1).walk, 1);
}

TEST_F(BotTest, GoesForTheNearestLiveCharacterTheFirstOfEquals) {
  Enemy({-6, 0}, 1);
  Enemy({6, 0}, 2);
  Enemy({1, 0}, 3);
  world_.characters[2].alive = false;
  auto& bot = MakeBot(PlainProfile());
  EXPECT_FLOAT_EQ(Run(bot, 2).walk, -1) << "the dead one is skipped; of two equally near, the first";
}

TEST_F(BotTest, AProfileIdMissingFromTheDataLeavesTheBotStanding) {
  Enemy({3, 0});
  world_.self.grenadeLoaded = true;
  auto& bot = MakeBot(DataWith({PlainProfile(1)}), 42, 8, 1, world_);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(bot.Step(Step), shooter::CharacterInput{});
  EXPECT_EQ(bot.CurrentProfile(), nullptr);
}

}  // namespace
