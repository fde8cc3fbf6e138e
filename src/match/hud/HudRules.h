#pragma once
// What the match HUD shows, as plain values: the clock text, the counters, the kill messages and the kill
// sound's pitch, the multi-kill popup, the ammunition pips and which way an emote bubble points. The HUD
// components draw these; the match controller only hands in numbers and records.
#include <span>
#include <string>
#include <vector>

#include "match/GameMapLayout.h"
#include "match/PlayerInstance.h"

namespace bb {

// Colour class of a centre message (Death, Kill, LeftTheGame, Normal: 0 to 3).
enum class MessageType { Death = 0, Kill = 1, LeftTheGame = 2, Normal = 3 };

struct HudMessage {
  std::string text;
  MessageType type = MessageType::Normal;
  bool operator==(const HudMessage&) const = default;
};

// The match clock: minutes and two-digit seconds of `remainingGameTime` (whole seconds, cut toward zero)
// while `elapsedTime` < `gameLength` ("2:05"), "0:00" once the match time has run out.
std::string ClockText(int remainingGameTime, double elapsedTime, int gameLength);

// "FPS: " and the frame rate of a frame that took `unscaledDeltaTime` seconds, with at most two decimals
// ("FPS: 60", "FPS: 59.88"); "FPS: 0" for a frame without time.
std::string FpsText(float unscaledDeltaTime);

// "Players Remaining: n".
std::string PlayersRemainingText(int living);

// The first hint of a battle-royale match, until the zone messages take the hint's place.
inline constexpr const char* InitialBattleRoyaleHint = "Collect Power Ups from crates and enemies to grow stronger!";

// The message of a death seen by this client: the local human's own death (Death), a kill by the local human
// (Kill), or anyone else's (Normal). A record killed by itself has killer == dying.
HudMessage KillMessage(const PlayerInstance& dying, const PlayerInstance& killer);
// nickname + " left the match" (LeftTheGame).
HudMessage LeftMessage(const std::string& nickname);

// Pitch of the local human's kill sound: 1, or with a chain of at least 2 kills
// 1 + n^2 x factor / 10 where n = min(chain, rows of the multi-kill table).
float KillSoundPitch(int currentMultikill, int multikillRows, float pitchFactor);

// The multi-kill popup for a chain that changed from `lastValue` to `currentMultikill`: the row at
// chain - 1 (kept within the table) names it, "message (+bonus + 1)". Empty when the chain did not grow,
// when the row's notify is off, or when the table is empty.
std::string MultikillPopupText(std::span<const KillData> table, int lastValue, int currentMultikill);

// One ammunition pip over the local character.
enum class PipLook { Hidden, Full, Reloading, Empty };
struct PipState {
  PipLook look = PipLook::Hidden;
  float progress = 0;  // 0..1: the slider's value (1 for a full pip)
  bool operator==(const PipState&) const = default;
};

// The pips of a bar of `pipCount` for a clip of `clipSize` with `roundsLeft` rounds: full below the rounds
// left, the reload progress (reloadStatus / clipReloadTime, kept within 0..1; 0 when the reload time is not
// positive) on the pip of the next round, empty after it, hidden past the clip size.
std::vector<PipState> PipStates(int pipCount, int clipSize, int roundsLeft, float reloadStatus, float clipReloadTime);

// The grenade button's cool-down image: shown while `grenadeTimer` (seconds since the last throw) is below
// `grenadeLoadTime`, filled with the part of the load time still to go. Never shown without a load time.
struct GrenadeProgress {
  bool visible = false;
  float fill = 0;
  bool operator==(const GrenadeProgress&) const = default;
};
GrenadeProgress GrenadeCooldown(float grenadeTimer, float grenadeLoadTime);

// The end panel for this client. Timed (Default) maps show the winner's name, or "Draw!" without the sub-text;
// the other maps show victory when the rankings are in and this client's player ranks first, defeat otherwise
// (a local human who dies in a battle royale sees it before any ranking).
enum class ResultLook { Victory, Defeat, Timed };
struct GameOverLook {
  ResultLook look = ResultLook::Defeat;
  std::string winnerText;
  bool showSubText = false;
  bool operator==(const GameOverLook&) const = default;
};
GameOverLook GameOverLookFor(GameMapType mapType, std::span<const int> playerRankings, int localPlayerId, bool isDraw,
                             const std::string& firstRankedName);

// Horizontal scale of another player's emote bubble so that it points inward: +1 when the owner stands left
// of (screenWidth - screenBoundX) / 2 on screen, else -1.
int BubbleFacing(float ownerScreenX, float screenWidth, float screenBoundX);

}  // namespace bb
