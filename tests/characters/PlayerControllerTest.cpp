// The character on its own match (no room): what it starts with by hero, level and seat, how it takes
// damage, dies (also while digging), chains kills, collects power-ups and how the tutorial's blocks cancel
// shots.
#include <cmath>

#include "CharacterFixture.h"
#include "engine/physics/Collider2D.h"
#include "match/bots/HollinAIController.h"
#include "match/bots/SceneBotSenses.h"
#include "match/weapons/Weapon.h"
#include "platform/Movement.h"
#include "support/ScriptedInput.h"

namespace {

using bb::HeroType;
using bb::PlayerController;
using shooter::CharacterInput;

// Expected values come from the loaded table, so a change of balance in the data does not break
// the tests that use this. It needs the data that the fixture's SetUp loads.
const bb::HeroStatData& Row(HeroType hero) { return bb::ProtoData::Instance()->GetHeroStatData(hero); }

// Hit points and damage follow different rules: the local human's maximum comes from the hero's
// row and level, a bot's stays at the figure of its look whatever its level, while the weapon's
// damage grows with the level for both.
TEST_F(CharacterTest, TheLocalHumanHasHitPointsByLevelBotsKeepTheLooksAndBothHitByLevel) {
  struct Case {
    HeroType hero;
    int level;
    bool mine, bot;
    int lookMaxHealth;
  };
  const Case cases[] = {
      {HeroType::ShotGunner, 1, true, false, 140}, {HeroType::Rifler, 5, true, false, 110},
      {HeroType::Sniper, 3, true, false, 90},      {HeroType::ShotGunner, 5, false, true, 140},
      {HeroType::Rifler, 1, false, true, 110},     {HeroType::Sniper, 7, false, true, 90},
  };
  int id = 1;
  for (const Case& c : cases) {
    Record(id, c.hero, c.level, c.mine, c.bot);
    PlayerController& p = Spawn(id);
    const bb::HeroStatData& row = Row(c.hero);
    const std::string what = std::to_string(static_cast<int>(c.hero)) + " at level " + std::to_string(c.level);
    // Level 1 adds no increment, so level 5 adds four of them.
    EXPECT_EQ(p.maxHealth(), c.mine ? row.HpAtLevel1 + row.HpIncrement * (c.level - 1) : c.lookMaxHealth) << what;
    EXPECT_EQ(p.hp(), p.maxHealth()) << what;
    ASSERT_NE(p.curWeapon(), nullptr) << what;
    const bb::WeaponSettings& w = p.curWeapon()->settings;
    EXPECT_EQ(w.damage, row.AttackAtLevel1 + row.AttackIncrement * (c.level - 1)) << what;
    EXPECT_EQ(w.clipSize, row.ClipSize) << what;
    EXPECT_FLOAT_EQ(w.rateOfFire, row.RateOfFire) << what;
    // The same column of the row feeds two settings: the shotgunner fires its projectiles in one
    // shot, the rifler spreads them over a burst, and a setting that does not apply stays at 1.
    EXPECT_EQ(w.numberOfProjectilesPerShot, c.hero == HeroType::ShotGunner ? row.Projectiles : 1) << what;
    EXPECT_EQ(w.numberOfProjectilesPerBurst, c.hero == HeroType::Rifler ? row.Projectiles : 1) << what;
    ASSERT_NE(p.character(), nullptr);
    EXPECT_EQ(p.character()->data.heroType, static_cast<int>(c.hero));
    int shown = 0;
    for (const auto& look : p.characters) shown += look.root && look.root->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "only the record's hero shows";
    EXPECT_TRUE(p.grenadeTimer > p.grenadeLoadTime) << "a grenade is ready at once";
    ++id;
  }
}

TEST_F(CharacterTest, HitsAreIgnoredWhileProtectedThenTheShieldTakesThemFirst) {
  Record(1, HeroType::Rifler, 1, false, true);
  PlayerController& p = Spawn(1);
  const int full = p.hp();
  p.Hurt(2, 3, 40);
  EXPECT_EQ(p.hp(), full) << "spawn protection";
  // With the match stopped, the full protection time passes without counting down, so the wait has
  // to be repeated once the match runs again.
  match->started = false;
  PastProtection();
  EXPECT_TRUE(p.invulnerable()) << "protection counts only while the match runs";
  match->started = true;
  PastProtection();
  ASSERT_FALSE(p.invulnerable());
  EXPECT_FALSE(p.protectionShown());

  p.shield = 30;
  // Set away from 0 so that the reset by the next hit can be seen.
  p.regeneration.healTimer = 3;
  p.Hurt(2, 3, 40);  // (int)(1.3 x 40) = 52: 30 on the shield, 22 off the hit points
  EXPECT_EQ(p.shield, 0);
  EXPECT_EQ(p.hp(), full - 22);
  EXPECT_FLOAT_EQ(p.regeneration.healTimer, 0) << "a loss of health restarts regeneration";
  EXPECT_EQ(p.lastDamageDealer, 2);
  p.shield = 60;
  p.Hurt(2, 3, 40);
  EXPECT_EQ(p.shield, 8);
  EXPECT_EQ(p.hp(), full - 22);
  // A popup shows the whole hit, 52, even where the shield took part or all of it. The hit ignored
  // under protection left no popup.
  EXPECT_EQ(match->effects.popups, (std::vector<int>{52, 52}));

  match->over = true;
  p.Hurt(2, 0, 40);
  EXPECT_EQ(p.hp(), full - 22) << "nothing once the match is over";
}

TEST_F(CharacterTest, RegenerationStartsFourSecondsAfterTheLastHitAndAShotStopsItToo) {
  Record(1, HeroType::Sniper, 1, true, false);
  PlayerController& p = Spawn(1);
  ScriptedInput script;
  p.input = &script;
  PastProtection();
  const int full = p.maxHealth();
  p.Hurt(2, 0, 50);
  Frames(60 * 3);
  EXPECT_EQ(p.hp(), full - 50);
  script.next.shootPressed = true;
  script.next.aim = {1, 0};
  // Without the shot, healing would have begun 4 s after the hit. These two seconds end 5 s after
  // it, so unchanged hit points show that the wait was started anew.
  Frames(60 * 2);
  EXPECT_EQ(p.hp(), full - 50) << "the shot at 3 s put regeneration off";
  Frames(60 * 2 + 10);  // 4 s after the shot
  // About 4.2 s after the shot there has been one tick, a tenth of the maximum in whole points;
  // the next second brings the second.
  EXPECT_EQ(p.hp(), full - 50 + full / 10);
  Frames(60);
  EXPECT_EQ(p.hp(), std::min(full, full - 50 + 2 * (full / 10)));
}

TEST_F(CharacterTest, ACharacterKilledWhileDiggingStopsDiggingLosesItsBodyAndGoesASecondLater) {
  engine::GameObject& terrainObject = engine::GameObject::Create("Terrain");
  terrainObject.tag = "Dest";
  terrainObject.transform().SetPosition({-8, 0});
  auto& terrain = terrainObject.AddComponent<engine::DestructibleTerrain>();
  // Four bytes a pixel, all 255, make the whole block solid, so there is ground to dig through for
  // the entire second.
  terrain.SetPixels(512, 192, std::vector<std::uint8_t>(512 * 192 * 4, 255));
  Record(1, HeroType::ShotGunner, 1, true, false);
  Record(2, HeroType::Rifler, 1, false, true);
  PlayerController& p = Spawn(1, {0, 0.9f});
  ScriptedInput script;
  p.input = &script;
  PastProtection();
  script.next.move = {0, -1};
  script.next.dig = true;
  Frames(60);
  const std::size_t cutsBefore = match->cuts.size();
  // Sixty frames are one second: a cut every 0.2 s makes five, or six when one falls at the very
  // start. The lower bound leaves room for the character to settle first.
  EXPECT_GE(cutsBefore, 3u) << "digging down, at most one cut every 0.2 s";
  EXPECT_LE(cutsBefore, 6u);
  // Each cut must lie no higher than the one before, within a thousandth, which holds because the
  // match cuts the real terrain and the character sinks into it.
  for (std::size_t i = 1; i < match->cuts.size(); ++i) EXPECT_LT(match->cuts[i].y, match->cuts[i - 1].y + 1e-3f);

  p.Hurt(2, 0, 10000);
  Frames(2);
  EXPECT_TRUE(p.isDead);
  EXPECT_EQ(p.curWeapon(), nullptr);
  EXPECT_FALSE(p.movement()->hasRigidbody());
  for (auto* collider : p.gameObject().GetComponentsInChildren<engine::Collider2D>(true)) EXPECT_FALSE(collider->enabled());
  ASSERT_EQ(match->deaths.size(), 1u);
  EXPECT_EQ(match->deaths[0].dying, 1);
  EXPECT_EQ(match->deaths[0].killer, 2);
  EXPECT_EQ(match->localDead, 1);
  // The dig input is still held during these frames, so the death is what ends the cuts. Half a
  // second after it the object must still exist and no power-up may have been left yet.
  Frames(30);
  EXPECT_EQ(match->cuts.size(), cutsBefore) << "no dig after death";
  EXPECT_FALSE(p.gameObject().destroyed());
  EXPECT_EQ(match->powerUpsLeft, 0);
  // The reference `p` must not be used once the object is gone, so a Ref is taken while it lives;
  // it turns empty on destruction. With the next 40 frames, 72 have passed since the fatal hit,
  // more than the second the body stays.
  engine::Ref<engine::GameObject> object(&p.gameObject());
  Frames(40);
  EXPECT_FALSE(object) << "destroyed a second after its death";
  EXPECT_EQ(match->powerUpsLeft, 1) << "leaving a power-up where it died";
  EXPECT_EQ(match->deaths.size(), 1u);
}

// The first kill of a chain earns nothing, the second uses row 1 and the third row 2. The pauses
// of 2.5 s and 3.5 s lie on either side of the time a chain stays open.
TEST_F(CharacterTest, KillsInARowEarnTheRowsOfTheMultikillTable) {
  struct Case {
    int rows, kills;
    float secondsBetween;
    std::vector<int> bonuses;
  };
  const Case cases[] = {
      {3, 3, 1, {100, 200}},       // rows 1 and 2
      {2, 3, 1, {100, 100}},       // more kills than rows: row 1 again
      {4, 4, 2.5f, {100, 200, 300}},
      {3, 3, 3.5f, {}},            // the window ran out between kills
  };
  int id = 1;
  for (const Case& c : cases) {
    match->rows.clear();
    // Each row's bonus is 100 times its index, so the noted bonuses tell which rows were used.
    for (int r = 0; r < c.rows; ++r) match->rows.push_back({true, "", 100 * r});
    match->bonuses.clear();
    const int killerId = id++;
    Record(killerId, HeroType::Rifler, 1, true, false);
    PlayerController& killer = Spawn(killerId, {0, 50});
    std::vector<PlayerController*> victims;
    for (int k = 0; k < c.kills; ++k) {
      Record(id, HeroType::Sniper, 1, false, true);
      victims.push_back(&Spawn(id++, {3.0f * static_cast<float>(k + 1), 50}));
    }
    PastProtection();
    // Each victim is hit once, while it is alive; a second after its death its pointer is stale,
    // so the list must not be walked again.
    for (PlayerController* v : victims) {
      v->Hurt(killerId, 0, 10000);
      Frames(static_cast<int>(c.secondsBetween * 60));
    }
    EXPECT_EQ(match->bonuses, c.bonuses) << c.rows << " rows, " << c.kills << " kills " << c.secondsBetween << " s apart";
    engine::GameObject::Destroy(killer.gameObject());
    // A second and a half lets the last victim's body go before the next case. Ids keep growing
    // across cases, so no record is shared between them.
    Frames(90);
  }
}

TEST_F(CharacterTest, TheTutorialsBlocksCancelTheShotsTheyForbid) {
  struct Case {
    bool blockAutoAim, blockDragAim, tap;
    bool fires;
  };
  const Case cases[] = {
      {false, false, true, true},  {false, false, false, true},  // no blocks: both kinds fire
      {true, false, true, false},  {true, false, false, true},   // only aimed shots
      {false, true, false, false}, {false, true, true, true},    // only auto-aimed taps
  };
  int id = 1;
  for (const Case& c : cases) {
    Record(id, HeroType::Sniper, 1, true, false);
    PlayerController& p = Spawn(id++, {0, 80});
    ScriptedInput script;
    p.input = &script;
    p.tutorialBlockAutoAim = c.blockAutoAim;
    p.tutorialBlockDragAim = c.blockDragAim;
    PastProtection();
    const engine::Vec3 aimBefore = p.lastAimPos();
    // The effects log is never cleared between cases, so a shot shows as a rise in the count.
    const int flashes = match->effects.Count("MuzzleFlash");
    script.next.shootPressed = true;
    script.next.autoAim = c.tap;
    // A tap carries no direction and asks for auto-aim; a drag carries a direction of its own,
    // here straight up.
    script.next.aim = c.tap ? engine::Vec2{} : engine::Vec2{0, 1};
    Steps(1);
    const bool fired = match->effects.Count("MuzzleFlash") > flashes;
    EXPECT_EQ(fired, c.fires) << "auto-aim block " << c.blockAutoAim << ", drag block " << c.blockDragAim << ", tap " << c.tap;
    if (c.blockDragAim && !c.tap) {
      EXPECT_EQ(p.lastAimPos(), aimBefore) << "the aim goes back to where it was";
    }
    EXPECT_FALSE(p.shooting);
    // The script lives on the stack of this pass of the loop and the character points to it, so
    // the character is destroyed, and a frame run, before the pointer would go stale.
    engine::GameObject::Destroy(p.gameObject());
    Frames(1);
  }
}

TEST_F(CharacterTest, PowerUpsRefillAndEachOneMakesTheCharacterTougherAndItsHitsHarder) {
  Record(1, HeroType::Rifler, 1, false, true);  // a bot: the look's 110 hit points
  Record(2, HeroType::Sniper, 1, false, true);
  PlayerController& p = Spawn(1);
  PlayerController& victim = Spawn(2, {5, 0});
  PastProtection();
  // The first number is a place in the layout's list. A "PowerUp" raises the maximum by a tenth,
  // 110 to 121, and the hit points along with it.
  p.ReceivePowerUp(0, -1);  // "PowerUp"
  EXPECT_EQ(p.powerUpsPickedUp(), 1);
  EXPECT_EQ(p.maxHealth(), 121);
  EXPECT_EQ(p.hp(), 121);
  // 121 - 50 = 71, and 40 more is 111; the second "Health" would reach 151 and is held at 121.
  p.Hurt(2, 0, 50);
  p.ReceivePowerUp(1, -1);  // "Health": +40, not beyond the maximum
  EXPECT_EQ(p.hp(), 111);
  p.ReceivePowerUp(1, -1);
  EXPECT_EQ(p.hp(), 121);
  p.ReceivePowerUp(2, -1);  // "Shield": +50
  EXPECT_EQ(p.shield, 50);
  p.ReceivePowerUp(7, -1);  // not one of the map's: ignored
  // The same power-up with 3 in place of -1 is not taken either, so the count stays at 1.
  p.ReceivePowerUp(0, 3);
  EXPECT_EQ(p.powerUpsPickedUp(), 1);

  // Its hits now count 10 % more.
  const int before = victim.hp();
  // The attacker's power-ups are passed in with the hit: 1.1 x 30 = 33.
  victim.Hurt(1, p.powerUpsPickedUp(), 30);
  EXPECT_EQ(victim.hp(), before - 33);

  p.GrabWeapon(1, -1);
  ASSERT_NE(p.curWeapon(), nullptr);
  EXPECT_EQ(p.curWeapon()->settings.name, "SniperRifle");
  EXPECT_EQ(p.lastWeaponId, 1);
}

}  // namespace

namespace {

TEST_F(CharacterTest, AMenuPreviewShowsTheChosenHeroWithoutABodyAndStaysOutOfTheMatch) {
  // The prefab is that of hero 0 while the preview asks for 2: the object carries all three looks,
  // so the choice need not match the prefab.
  engine::GameObject* object = engine::Prefabs::Instantiate(bb::CharacterPrefabName(0), {0, 0, 0});
  auto* p = object->GetComponent<PlayerController>();
  p->match = match;
  // Called before the first frame, so the object never starts as a character of the match.
  p->SetAsPreview(2);
  Frames(30);
  EXPECT_TRUE(match->Characters().empty());
  EXPECT_FALSE(p->movement()->hasRigidbody());
  EXPECT_FALSE(p->protectionShown());
  ASSERT_EQ(p->characters.size(), 3u);
  for (std::size_t i = 0; i < p->characters.size(); ++i)
    EXPECT_EQ(p->characters[i].root->activeSelf(), i == 2) << "only the look at the chosen hero's place shows";
  EXPECT_EQ(p->currentHeroType, 2);
  EXPECT_EQ(match->effects.Count(p->spawnEffect), 0) << "no match logic runs for a preview";
}

}  // namespace

namespace {

TEST_F(CharacterTest, ThePoisonZoneBitesOncePerTickAndAKillByItCountsAsTheVictimsOwn) {
  match->layout.deadZone = true;
  match->layout.deadZoneTickRateSeconds = 1;
  match->layout.deadZoneDamageFromMaxHealth = 0.3f;
  Record(1, HeroType::Sniper, 1, false, true);
  PlayerController& p = Spawn(1);
  PastProtection();
  const int full = p.maxHealth();
  // The bite is a share of the maximum, not of what is left, cut to whole points: 0.3 of 90 is 27,
  // so the fourth bite kills.
  const int bite = static_cast<int>(0.3f * static_cast<float>(full));
  // Someone else is named first, so the change to the character's own id can be seen.
  p.lastDamageDealer = 7;
  match->acid = true;
  Frames(2);
  EXPECT_EQ(p.hp(), full - bite) << "the first tick at once";
  EXPECT_EQ(p.lastDamageDealer, 1) << "the zone's damage is the character's own";
  // This makes 52 frames in the zone, still under a second; the 15 that follow make 67 and bring
  // the second bite.
  Frames(50);
  EXPECT_EQ(p.hp(), full - bite) << "one tick a second";
  Frames(15);
  EXPECT_EQ(p.hp(), full - 2 * bite);
  engine::Ref<PlayerController> alive(&p);
  // Advancing one frame at a time stops at the death itself, while the object still exists to be
  // examined; the Ref guards the case where it has gone.
  for (int i = 0; i < 60 * 3 && alive && !alive->isDead; ++i) Frames(1);
  ASSERT_TRUE(alive && alive->isDead);
  ASSERT_EQ(match->deaths.size(), 1u);
  EXPECT_EQ(match->deaths[0].dying, 1);
  EXPECT_EQ(match->deaths[0].killer, 1);
}

// Through a hole cut to the bottom of the map there is nothing to land on: falling well below the map's
// rectangle kills, as the victim's own death; inside the map, and on a map without bounds, falling does not.
TEST_F(CharacterTest, FallingOutOfTheBottomOfTheMapKillsAsTheVictimsOwnDeath) {
  // The bounds are measured from the centre to the edge: with the centre at 10 and a reach of 10,
  // the bottom is at 0. Death comes only below that by more than `fallOutMargin`.
  match->layout.bounds = {20, 10};
  match->layout.boundOffset = {0, 10};  // the playable rectangle reaches down to y = 0
  Record(1, HeroType::Rifler, 1, false, true);
  PlayerController& p = Spawn(1, {0, 5});
  engine::Ref<PlayerController> alive(&p);
  Frames(20);
  EXPECT_FALSE(p.isDead) << "inside the map a fall is only a fall";
  for (int i = 0; i < 60 * 10 && alive && !alive->isDead; ++i) Frames(1);
  ASSERT_TRUE(alive && alive->isDead);
  EXPECT_LT(alive->transform().position().y, -alive->fallOutMargin);
  ASSERT_EQ(match->deaths.size(), 1u);
  EXPECT_EQ(match->deaths[0].dying, 1);
  EXPECT_EQ(match->deaths[0].killer, 1);

  match->layout.bounds = {};
  match->layout.boundOffset = {};
  Record(2, HeroType::Rifler, 1, false, true);
  engine::Ref<PlayerController> unbounded(&Spawn(2, {0, 5}));
  Frames(60 * 3);
  // A dead character's object goes after a second, so after three seconds of falling it must first
  // be shown to exist before it is asked whether it died.
  ASSERT_TRUE(unbounded);
  EXPECT_FALSE(unbounded->isDead) << "a map without bounds has no bottom to fall out of";
}

TEST_F(CharacterTest, AGrenadeIsReadyAtOnceThenOnlyAfterItsLoadTime) {
  Record(1, HeroType::Rifler, 1, true, false);
  PlayerController& p = Spawn(1);
  p.OwnerThrowGrenade();
  EXPECT_LT(p.grenadeTimer, 0.1f) << "thrown at once after spawning";
  // Six frames, a tenth of a second, short of the load time; the 12 frames further down carry it
  // as far beyond.
  Frames(static_cast<int>(60 * p.grenadeLoadTime) - 6);
  const float before = p.grenadeTimer;
  p.OwnerThrowGrenade();
  // Compared exactly, because a refused throw must leave the timer untouched.
  EXPECT_EQ(p.grenadeTimer, before) << "not before the load time";
  Frames(12);
  p.OwnerThrowGrenade();
  EXPECT_LT(p.grenadeTimer, 0.1f) << "thrown again after more than the load time";
}

TEST_F(CharacterTest, ABotsCharacterRunsOnItsBrainWithItsRecordsProfileAndAHumansBrainIsOff) {
  // Record takes no profile or name, so they are set through the reference it returns, before
  // Spawn runs the character's first frame. Adding the second record does not move this one.
  bb::PlayerInstance& bot = Record(9, HeroType::ShotGunner, 3, false, true);
  bot.aiProfileId = 4;
  bot.playerName = "Bristle";
  Record(1, HeroType::Rifler, 1, true, false);
  PlayerController& b = Spawn(9, {0, 30});
  PlayerController& h = Spawn(1, {5, 30});
  ASSERT_NE(b.ai.get(), nullptr);
  ASSERT_NE(h.ai.get(), nullptr);
  EXPECT_TRUE(b.ai->enabled());
  EXPECT_EQ(b.ai->botID, 9);
  EXPECT_EQ(b.ai->aiProfileId, 4);
  EXPECT_FALSE(h.ai->enabled());
  PastProtection();
  auto* senses = b.GetComponent<bb::SceneBotSenses>();
  ASSERT_NE(senses, nullptr);
  EXPECT_EQ(senses->body.name, "Bristle");
  EXPECT_TRUE(senses->body.grenadeLoaded);
  EXPECT_GT(senses->body.jetpackFuelFraction, 0);
  bool sawHuman = false;
  for (const bb::BotCharacter& c : senses->Characters()) sawHuman = sawHuman || (c.id == 1 && c.hp == h.hp());
  EXPECT_TRUE(sawHuman) << "the brain sees the other character with its id and hit points";
}

}  // namespace

namespace {

TEST_F(CharacterTest, TheMatchControllersDieAndSpawnAtWorkThroughTheCharactersOwnRules) {
  Record(3, HeroType::Rifler, 2, false, true);
  PlayerController& p = Spawn(3, {0, 40});
  // The calls go through the interface the match controller uses, while the results are checked on
  // the character itself.
  bb::MatchCharacter& asMatch = p;
  EXPECT_EQ(asMatch.PlayerId(), 3);
  EXPECT_TRUE(asMatch.IsBot());
  EXPECT_EQ(asMatch.MaxHp(), p.maxHealth());
  asMatch.SpawnAt({12, 20, 0});
  Frames(1);
  EXPECT_NEAR(p.movement()->position().x, 12, 0.05f);
  // The body's position lies `feetOffset` above its feet, so feet at 20 put it at 20 +
  // `feetOffset`; the wider tolerance allows for the fall during the frame.
  EXPECT_NEAR(p.movement()->position().y, 20 + p.feetOffset, 0.2f) << "its feet where it was put";
  // The character has only just spawned and its protection has not been waited out, yet Die kills
  // it: unlike Hurt, it is not held off by protection.
  asMatch.Die(5);
  Frames(1);
  EXPECT_TRUE(asMatch.IsDead());
  EXPECT_EQ(asMatch.Hp(), 0);
  ASSERT_EQ(match->deaths.size(), 1u);
  EXPECT_EQ(match->deaths[0].killer, 5) << "the killer named is credited";
  asMatch.Die(6);
  Frames(1);
  EXPECT_EQ(match->deaths.size(), 1u) << "a dead character does not die again";
}

}  // namespace
