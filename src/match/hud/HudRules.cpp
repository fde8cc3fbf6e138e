/*
 * Turns match numbers and records into the texts, looks and fractions the HUD draws. The functions
 * keep no state and do not call one another, so each result depends on its arguments alone. Zero
 * load times, empty tables and chains longer than the table are handled here, which spares the
 * callers those checks.
 */
#include "match/hud/HudRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bb {

std::string ClockText(int remainingGameTime, double elapsedTime, int gameLength) {
  if (elapsedTime >= gameLength) return "0:00";
  const int minutes = remainingGameTime / 60;
  const int seconds = remainingGameTime - 60 * minutes;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
  return text;
}

std::string FpsText(float unscaledDeltaTime) {
  const float fps = unscaledDeltaTime > 0 ? 1.0f / unscaledDeltaTime : 0.0f;
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", static_cast<double>(fps));
  std::string text = number;
  // The two fixed decimals guarantee a point that stops the trimming, so zeros of the whole part
  // survive: "60.00" becomes "60." and then "60", while "59.50" becomes "59.5".
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return "FPS: " + text;
}

std::string PlayersRemainingText(int living) { return "Players Remaining: " + std::to_string(living); }

HudMessage KillMessage(const PlayerInstance& dying, const PlayerInstance& killer) {
  const bool suicide = dying.playerID == killer.playerID;
  // The player's own death is tested first, so dying by one's own hand reads as a defeat and not
  // as a kill.
  if (dying.isMine) {
    return {suicide ? "You've been defeated!" : "You've been defeated by " + killer.playerName, MessageType::Death};
  }
  if (killer.isMine) return {"You defeated " + dying.playerName + "!", MessageType::Kill};
  if (suicide) return {dying.playerName + " was defeated", MessageType::Normal};
  return {killer.playerName + " defeated " + dying.playerName, MessageType::Normal};
}

HudMessage LeftMessage(const std::string& nickname) { return {nickname + " left the match", MessageType::LeftTheGame}; }

float KillSoundPitch(int currentMultikill, int multikillRows, float pitchFactor) {
  if (currentMultikill < 2) return 1.0f;
  // A chain of 3 with 5 rows and a factor of 0.5 gives 1 + 9 x 0.5 / 10 = 1.45; from 5 kills on
  // the pitch stays at 2.25.
  const float n = static_cast<float>(std::min(currentMultikill, multikillRows));
  return 1.0f + n * n * pitchFactor / 10.0f;
}

std::string MultikillPopupText(std::span<const KillData> table, int lastValue, int currentMultikill) {
  if (table.empty() || currentMultikill <= lastValue) return {};
  const int last = static_cast<int>(table.size()) - 1;
  const KillData& row = table[static_cast<std::size_t>(std::clamp(currentMultikill - 1, 0, last))];
  if (!row.notify) return {};
  return row.message + " (+" + std::to_string(row.bonusScore + 1) + ")";
}

std::vector<PipState> PipStates(int pipCount, int clipSize, int roundsLeft, float reloadStatus, float clipReloadTime) {
  std::vector<PipState> pips(static_cast<std::size_t>(std::max(0, pipCount)));
  // A weapon without a reload time would divide by zero and hand the slider a NaN.
  float reload = clipReloadTime > 0 ? reloadStatus / clipReloadTime : 0.0f;
  // The finite test has to come before the clamp, because NaN fails every comparison and would
  // pass through it.
  reload = std::isfinite(reload) ? std::clamp(reload, 0.0f, 1.0f) : 0.0f;
  for (int i = 0; i < pipCount; ++i) {
    PipState& pip = pips[static_cast<std::size_t>(i)];
    // Clip size is tested before rounds. Five pips, a clip of 4, 2 rounds and half a reload give
    // Full, Full, Reloading 0.5, Empty, Hidden.
    if (i >= clipSize) pip = {PipLook::Hidden, 0};
    else if (i < roundsLeft) pip = {PipLook::Full, 1};
    else if (i == roundsLeft) pip = {PipLook::Reloading, reload};
    else pip = {PipLook::Empty, 0};
  }
  return pips;
}

GrenadeProgress GrenadeCooldown(float grenadeTimer, float grenadeLoadTime) {
  // The negated comparisons also catch NaN, which hides the image. One second into a load time of
  // 4 gives a fill of 0.75.
  if (!(grenadeLoadTime > 0) || !(grenadeTimer < grenadeLoadTime)) return {false, 0};
  return {true, std::clamp((grenadeLoadTime - grenadeTimer) / grenadeLoadTime, 0.0f, 1.0f)};
}

GameOverLook GameOverLookFor(GameMapType mapType, std::span<const int> playerRankings, int localPlayerId, bool isDraw,
                             const std::string& firstRankedName) {
  if (mapType == GameMapType::Default) return {ResultLook::Timed, isDraw ? "Draw!" : firstRankedName, !isDraw};
  // The empty test guards front(), which is undefined on an empty span.
  const bool won = !playerRankings.empty() && playerRankings.front() == localPlayerId;
  return {won ? ResultLook::Victory : ResultLook::Defeat, {}, false};
}

int BubbleFacing(float ownerScreenX, float screenWidth, float screenBoundX) {
  // With a width of 1920 and a bound of 320 the bubble turns at x = 800.
  return ownerScreenX < (screenWidth - screenBoundX) / 2 ? 1 : -1;
}

}  // namespace bb
