#pragma once
// The match HUD, driven every frame from plain values of the match (MatchHudFrame) and told of events
// (deaths, messages, hurts, power-ups). Its phases follow the match: waiting (the lineup and its waiting
// text), countdown (numbers, the fight text, then the lineup hides and the main panel shows), running (the
// clock with its last-seconds pulse, the hint, the players-remaining counter, centre messages, the multi-kill
// popup) and over (the HUD hides, the end panel shows the result, and nothing else of the frame step runs). The bars
// over characters, their ammunition pips and the power-up texts live on a full-screen layer of their own; the texts
// stay inside the screen's safe area. The score board shows while its key or button is held, and in a short
// form through the fight of a timed map. Sounds are asked for through onSound (HudAudio plays them); a hurt
// flashes the screen and shakes the match camera.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameMapLayout.h"
#include "match/PlayerInstance.h"
#include "match/hud/ClockPulse.h"
#include "match/hud/CountdownTicker.h"
#include "match/hud/GameOverPanel.h"
#include "match/hud/HudRules.h"
#include "match/hud/LineupView.h"
#include "match/hud/MessagePanel.h"
#include "match/hud/OverheadBar.h"
#include "match/hud/PowerUpTextPopup.h"
#include "match/hud/ScoreBoard.h"
#include "platform/MatchCamera.h"
#include "platform/ControlSet.h"

namespace bb {

// What the HUD reads of the match in one frame.
struct MatchHudFrame {
  GameMapType mapType = GameMapType::BattleRoyale;
  bool isGameOver = false;
  bool countdownStarted = false;
  float countdown = 0;  // seconds until the match clock starts
  int preparationTime = 3;  // the countdown's length (0 on tutorial maps)
  bool gameStarted = false;
  bool showTimeLeft = true;   // the map shows its clock
  int remainingGameTime = 0;  // whole seconds, cut toward zero
  double elapsedTime = 0;
  int gameLength = 0;
  bool hasStartTime = false;        // the match clock has started
  int livingCharacters = 0;         // characters that exist and are not dead
  std::vector<LineupEntry> lineup;  // every character, in the match's order
  int localMultikill = -1;          // the local character's chain; -1 while it has none
  // The end: the room's rankings (player ids, winner first), whether they are a draw, this client's player id
  // and the name of the first ranked record.
  std::vector<int> playerRankings;
  bool isDraw = false;
  int localPlayerId = -1;
  std::string rankedFirstName;
  // The score board's records (the match's list, humans then bots) and whether the player asks for the
  // whole board beyond the control set's own key or button (the gallery does).
  std::vector<PlayerInstance> scores;
  bool scoreboardHeld = false;
};

struct HudSound {
  enum class Kind { Countdown, Kill, Die };
  Kind kind = Kind::Countdown;
  int number = 0;      // the countdown number (0 for the fight)
  float pitch = 1.0f;  // the kill sound's pitch
  bool operator==(const HudSound&) const = default;
};

class MatchHud : public engine::Cloneable<MatchHud> {
 public:
  static constexpr const char* ZoneShrinking = "Safe area shrinking...";

  // Settings.
  int preparationTime = 3;
  int tickWhenRemainingTimeIs = 10;
  float multikillSfxPitchFactor = 0.5f;
  std::vector<KillData> multiKillMessages;
  // Whether the bars over other characters show their health (the local human's always does).
  bool showEnemyHealth = true;
  // The frame-rate text, for development builds.
  bool showFps = false;
  // The match camera shakes when the local human is hurt: up to this many metres, fading over this long.
  bool doCamShakesOnDamage = true;
  float camShakeAmount = 0.3f;
  float camShakeDuration = 0.1f;
  engine::Color clockColor = engine::Color::White();
  engine::Color clockPulseColor{1, 0, 0, 1};
  std::function<void(const HudSound&)> onSound;
  // The local human asks for an emote (id 0 to EmoteButtons - 1): an emote button, or keys 1 to 3.
  static constexpr int EmoteButtons = 3;
  // The score board's top edge below the canvas top: under the players-remaining plate, or under the
  // hint line while a hint shows, so that the two never overlap.
  static constexpr float ScoreBoardTop = 116;
  static constexpr float ScoreBoardTopUnderHint = 204;
  std::function<void(int emoteId)> onEmote;
  // The active control set, for the grenade button; none in scenes without controls.
  engine::Ref<shooter::ControlSet> controls;

  // Views.
  engine::Ref<engine::GameObject> rootPanel;
  engine::Ref<GameOverPanel> gameOverPanel;
  engine::Ref<engine::Text> fpsText;
  engine::Ref<engine::GameObject> mainPanel;
  engine::Ref<engine::GameObject> floatingUIPanel;
  engine::Ref<engine::GameObject> gameTimer;
  engine::Ref<engine::Text> gameTimerText;
  engine::Ref<engine::GameObject> hint;
  engine::Ref<engine::Text> hintText;
  engine::Ref<engine::GameObject> playerRemaining;
  engine::Ref<engine::Text> playerRemainingText;
  engine::Ref<engine::GameObject> multikillPopup;
  engine::Ref<engine::Text> multikillText;
  engine::Ref<engine::Image> hurtOverlay;
  engine::Ref<LineupView> coreStartView;
  engine::Ref<MessagePanel> messagePanel;
  std::vector<engine::Ref<PowerUpTextPopup>> powerUpPopups;
  engine::Ref<ScoreBoard> scoreboardObj;
  engine::Ref<engine::GameObject> emoteButtons;

  // State.
  CountdownTicker curCountdown;
  ClockPulse curRemainingTimeTick;
  int lastMultikillValue = 0;
  bool initialHintSet = false;
  bool gameOverShown = false;

  // Before the first frame: the countdown and pulse from the settings, the panels in their waiting state.
  void Start() override;
  // The emote keys.
  void Update() override;
  // The local human's emote, as a button or key sends it.
  void DoEmote(int id);
  // The frame step, in the match's order of things.
  void Apply(const MatchHudFrame& frame);

  void SomeoneKilledSomeone(const PlayerInstance& dying, const PlayerInstance& killer, int localMultikill = 0);
  void DisplayMessage(const std::string& message, MessageType type);
  // The hint under the clock (the zone texts of the match flow).
  void SetHint(const std::string& text);
  void SetHintVisible(bool visible);
  // The local human was hit: the hurt overlay flashes and fades, and `camera` (when given) shakes.
  void Hurt(shooter::MatchCamera* camera = nullptr);
  // Refreshes the score board from the match's records (sorted here by score).
  void UpdateBoards(std::span<const PlayerInstance> records);
  // A bar over `character`, named; the local human's carries the ammunition pips.
  OverheadBar& SpawnFloatingBar(engine::GameObject& character, const std::string& name, bool isLocal);
  // "Damage UP" at once and "Health UP" 0.3 s later at a collected power-up's place (world units).
  void ShowPowerUpTexts(engine::Vec2 worldPosition);
  // The grenade button of the control set, and its cool-down image from the local character's timer.
  void ShowGrenadeButton(bool visible);
  void SetGrenadeCooldown(float grenadeTimer, float grenadeLoadTime);

  static MatchHud& Build(engine::GameObject& canvas);

 private:
  void Begin();
  void Play(const HudSound& sound) const;
  PowerUpTextPopup& FreePopup();
  void PulseClock(const MatchHudFrame& frame);
  void ShowScoreBoard(const MatchHudFrame& frame);
  bool begun_ = false;
};

}  // namespace bb
