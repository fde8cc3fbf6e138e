// The HUD's texts and pip states as plain values.
#include <gtest/gtest.h>

#include <vector>

#include "match/hud/HudRules.h"

namespace bb {
namespace {

TEST(HudRulesTest, ClockShowsMinutesAndTwoDigitSecondsUntilTheMatchTimeRunsOut) {
  struct Case {
    int remaining;
    double elapsed;
    int length;
    const char* text;
  } cases[] = {
      {125, 55, 180, "2:05"},
      {59, 121, 180, "0:59"},
      {600, 0, 600, "10:00"},
      {0, 179.5, 180, "0:00"},
      // Once the match time is over (the zone phase) the remaining time goes negative: the clock stays at 0:00.
      {-7, 187, 180, "0:00"},
      {0, 180, 180, "0:00"},
  };
  // 125 seconds is 2 * 60 + 5, shown as 2:05: the seconds are padded to two digits, the minutes
  // are not.
  for (const Case& c : cases) EXPECT_EQ(ClockText(c.remaining, c.elapsed, c.length), c.text) << c.remaining;
}

// The id tells whether victim and killer are the same player, and the flag marks the local human
// whom the texts address as "you".
PlayerInstance Record(int id, const char* name, bool mine = false) {
  PlayerInstance p;
  p.playerID = id;
  p.playerName = name;
  p.isMine = mine;
  return p;
}

TEST(HudRulesTest, KillMessagesSpeakToTheLocalHumanOrAboutOthers) {
  const PlayerInstance me = Record(1, "Pip", true);
  const PlayerInstance bot = Record(9, "Hazel");
  const PlayerInstance other = Record(2, "Bramble");
  // The victim is the first argument and the killer the second. Swapping them turns a defeat into
  // a kill, as the two lines with the bot show.
  EXPECT_EQ(KillMessage(me, me), (HudMessage{"You've been defeated!", MessageType::Death}));
  EXPECT_EQ(KillMessage(me, bot), (HudMessage{"You've been defeated by Hazel", MessageType::Death}));
  EXPECT_EQ(KillMessage(bot, me), (HudMessage{"You defeated Hazel!", MessageType::Kill}));
  // A player who defeats itself is reported without a killer, in the third person unless it is the
  // local human.
  EXPECT_EQ(KillMessage(bot, bot), (HudMessage{"Hazel was defeated", MessageType::Normal}));
  EXPECT_EQ(KillMessage(other, bot), (HudMessage{"Hazel defeated Bramble", MessageType::Normal}));
  EXPECT_EQ(LeftMessage("Bramble"), (HudMessage{"Bramble left the match", MessageType::LeftTheGame}));
}

TEST(HudRulesTest, KillSoundRisesWithTheChainUpToTheTableSize) {
  // Chains of 0 and 1 keep the normal pitch. From then on the pitch is 1 + n * n * factor / 10,
  // with n held to the table size: 3 gives 1.45, and 8 counts as 5 and gives 2.25.
  EXPECT_FLOAT_EQ(KillSoundPitch(0, 5, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(KillSoundPitch(1, 5, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(KillSoundPitch(3, 5, 0.5f), 1.0f + 9 * 0.5f / 10);
  EXPECT_FLOAT_EQ(KillSoundPitch(8, 5, 0.5f), 1.0f + 25 * 0.5f / 10);
}

TEST(HudRulesTest, MultikillPopupNamesTheRowOfTheChainWhenItGrowsAndNotifies) {
  const std::vector<KillData> table = {
      {true, "", 0}, {true, "Double Kill", 1}, {false, "Triple Kill", 2}, {true, "Rampage", 4}};
  // The arguments after the table are the previous and the new chain. A chain of 2 uses the second
  // row, and the number shown is the row's bonus plus one: 1 + 1 = 2.
  EXPECT_EQ(MultikillPopupText(table, 1, 2), "Double Kill (+2)");
  EXPECT_EQ(MultikillPopupText(table, 2, 3), "") << "a row that does not notify shows nothing";
  EXPECT_EQ(MultikillPopupText(table, 3, 7), "Rampage (+5)") << "a chain past the table uses its last row";
  EXPECT_EQ(MultikillPopupText(table, 3, 0), "") << "the chain ending is no popup";
  // An empty table has no last row to fall back on, so the text is empty.
  EXPECT_EQ(MultikillPopupText({}, 0, 2), "");
}

// The arguments are the pips on the bar, the clip size, the rounds left, the reload status and the
// reload time. In the first case 0.75 / 1.5 gives the half-filled pip at index 2, right after the
// two full ones.
TEST(HudRulesTest, PipsShowRoundsLeftThenTheReloadingRoundThenEmptyUpToTheClip) {
  using L = PipLook;
  // Clip of 5, 2 rounds left, half reloaded, on a bar of 6 pips.
  EXPECT_EQ(PipStates(6, 5, 2, 0.75f, 1.5f),
            (std::vector<PipState>{
                {L::Full, 1}, {L::Full, 1}, {L::Reloading, 0.5f}, {L::Empty, 0}, {L::Empty, 0}, {L::Hidden, 0}}));
  // A full clip has no reloading pip.
  EXPECT_EQ(PipStates(3, 3, 3, 0.4f, 1), (std::vector<PipState>{{L::Full, 1}, {L::Full, 1}, {L::Full, 1}}));
  // An empty clip reloads its first pip.
  EXPECT_EQ(PipStates(2, 2, 0, 0.25f, 1), (std::vector<PipState>{{L::Reloading, 0.25f}, {L::Empty, 0}}));
}

TEST(HudRulesTest, ReloadProgressStaysAValidFraction) {
  // A weapon without a reload time, or a status past it, must not hand the slider NaN or more than full.
  for (float reloadTime : {0.0f, -1.0f}) {
    // Dividing 0.3 by a reload time of zero would give infinity, and a negative time would give a
    // negative part, so both count as no progress.
    const std::vector<PipState> pips = PipStates(2, 2, 0, 0.3f, reloadTime);
    EXPECT_EQ(pips[0], (PipState{PipLook::Reloading, 0})) << reloadTime;
  }
  // 2.5 / 1 is held to 1.
  EXPECT_EQ(PipStates(1, 1, 0, 2.5f, 1)[0].progress, 1.0f);
}

TEST(HudRulesTest, GrenadeCooldownImageShowsThePartOfTheLoadTimeStillToGo) {
  // The shown part is 1 - elapsed / load time: after 3 of 4 seconds it is 0.25. At 4 the image is
  // switched off instead of being drawn at zero.
  EXPECT_EQ(GrenadeCooldown(0, 4), (GrenadeProgress{true, 1}));
  EXPECT_EQ(GrenadeCooldown(3, 4), (GrenadeProgress{true, 0.25f}));
  EXPECT_EQ(GrenadeCooldown(4, 4), (GrenadeProgress{false, 0}));
  EXPECT_EQ(GrenadeCooldown(1, 0), (GrenadeProgress{false, 0})) << "no load time, no cool-down";
}

TEST(HudRulesTest, FrameRateHasAtMostTwoDecimals) {
  EXPECT_EQ(FpsText(1.0f / 60), "FPS: 60");
  // 1 / 0.0167 is 59.8802, cut to 59.88, while whole rates drop their decimals. A frame time of 0
  // shows 0 and is not divided by.
  EXPECT_EQ(FpsText(0.0167f), "FPS: 59.88");
  EXPECT_EQ(FpsText(0.04f), "FPS: 25");
  EXPECT_EQ(FpsText(0), "FPS: 0");
}

TEST(HudRulesTest, EndPanelShowsTheResultForThisClient) {
  const std::vector<int> won = {1, 4, 2};
  const std::vector<int> lost = {4, 1, 2};
  const std::vector<int> none;
  using M = GameMapType;
  // A draw replaces the winner's name and clears the last flag, which otherwise lets the line
  // below the name show.
  EXPECT_EQ(GameOverLookFor(M::Default, lost, 1, true, "Hazel"), (GameOverLook{ResultLook::Timed, "Draw!", false}));
  EXPECT_EQ(GameOverLookFor(M::Default, lost, 1, false, "Hazel"), (GameOverLook{ResultLook::Timed, "Hazel", true}));
  // Victory means that the local id, here 1, stands first in the rankings. An empty ranking counts
  // as a defeat and must not be read at its first entry.
  EXPECT_EQ(GameOverLookFor(M::BattleRoyale, won, 1, false, "Pip").look, ResultLook::Victory);
  EXPECT_EQ(GameOverLookFor(M::BattleRoyale, lost, 1, false, "Hazel").look, ResultLook::Defeat);
  EXPECT_EQ(GameOverLookFor(M::BattleRoyale, none, 1, false, "").look, ResultLook::Defeat)
      << "a local human who died before any ranking";
  EXPECT_EQ(GameOverLookFor(M::Tutorial, won, 1, false, "Pip").look, ResultLook::Victory);
}

TEST(HudRulesTest, OtherPlayersBubblesPointInward) {
  // A 1920-wide screen with a bound of 200: the turn is at x = 860.
  EXPECT_EQ(BubbleFacing(100, 1920, 200), 1);
  // 1920 / 2 - 200 / 2 = 860. A bubble at 859 still points right, and 860 itself already points
  // left.
  EXPECT_EQ(BubbleFacing(859, 1920, 200), 1);
  EXPECT_EQ(BubbleFacing(860, 1920, 200), -1);
  EXPECT_EQ(BubbleFacing(1900, 1920, 200), -1) << "at the right edge the bubble points left";
}

}  // namespace
}  // namespace bb
