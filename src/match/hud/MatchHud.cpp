/*
 * Drives the in-match display from a snapshot the caller passes to Apply once per frame. Build
 * creates the node tree, wires the handles and calls Begin, which sets the starting state a single
 * time. Apply then handles game over first, followed by the lineup, countdown, clock, counter,
 * multi-kill popup, score board and hurt fade, in an order where later steps read what earlier
 * ones changed. Kills, messages, hurts and power-ups arrive through their own methods between
 * frames. Sounds and emotes leave through the onSound and onEmote callbacks, which may be unset.
 */
#include "match/hud/MatchHud.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/core/Application.h"
#include "engine/render/SpriteSheets.h"
#include "engine/ui/Selectable.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "match/hud/HudAudio.h"
#include "match/hud/HudStyle.h"
#include "services/feedback/SetCanvasSafeArea.h"
#include "startup/EnvironmentConfigurationManager.h"

namespace bb {

// Begin has usually run already from Build, and then only the frame-rate setting is new here.
void MatchHud::Start() {
  Begin();
  try {
    showFps = EnvironmentConfigurationManager::Instance().ActiveConfiguration().IsDevelopmentBuild();
  } catch (const std::exception&) {
    showFps = false;  // no environment (a scene built by a test or a gallery)
  }
}

// Build, Start and Apply all call this, whichever comes first. The guard matters because a second
// run would replace a countdown already under way and hide the main panel in the middle of a
// fight.
void MatchHud::Begin() {
  if (begun_) return;
  begun_ = true;
  curCountdown = CountdownTicker(preparationTime);
  curRemainingTimeTick = ClockPulse(tickWhenRemainingTimeIs);
  if (engine::Image* overlay = hurtOverlay.get()) overlay->color = overlay->color.WithAlpha(0);
  if (mainPanel) mainPanel->SetActive(false);
  if (multikillPopup) multikillPopup->SetActive(false);
  // Shown by the frame step in its waiting state, except on tutorial maps.
  if (LineupView* lineup = coreStartView.get()) lineup->gameObject().SetActive(false);
}

void MatchHud::Update() {
  // Only while the fight shows (the buttons live on the main panel).
  if (!mainPanel || !mainPanel->activeInHierarchy()) return;
  constexpr SDL_Scancode Keys[EmoteButtons] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3};
  // Key 1 sends id 0, key 2 sends id 1 and key 3 sends id 2, the same ids as the buttons made in
  // Build.
  for (int i = 0; i < EmoteButtons; ++i)
    if (engine::Input::GetKeyDown(Keys[i])) DoEmote(i);
}

void MatchHud::DoEmote(int id) {
  if (onEmote) onEmote(id);
}

void MatchHud::Play(const HudSound& sound) const {
  if (onSound) onSound(sound);
}

void MatchHud::Apply(const MatchHudFrame& frame) {
  Begin();
  const float dt = engine::Time::deltaTime();
  if (engine::Text* fps = fpsText.get()) {
    fps->gameObject().SetActive(showFps);
    // The unscaled frame time keeps the figure tied to real frames even if game time is slowed or
    // paused.
    fps->text = FpsText(engine::Time::unscaledDeltaTime());
  }
  if (rootPanel) rootPanel->SetActive(!frame.isGameOver);
  if (frame.isGameOver) {
    // The caller keeps sending frames after the end, so this flag makes the panel open once, with
    // the result of the first game-over frame; later changes to the rankings are not picked up.
    if (!gameOverShown) {
      gameOverShown = true;
      if (mainPanel) mainPanel->SetActive(false);
      if (GameOverPanel* panel = gameOverPanel.get()) {
        panel->Show(GameOverLookFor(frame.mapType, frame.playerRankings, frame.localPlayerId, frame.isDraw,
                                    frame.rankedFirstName));
      }
    }
    return;
  }

  // The match settles its countdown's length at its start, after the HUD was built.
  if (!frame.countdownStarted && curCountdown.curCountdown != frame.preparationTime)
    curCountdown = CountdownTicker(frame.preparationTime);

  LineupView* lineup = coreStartView.get();
  const bool tutorial = frame.mapType == GameMapType::Tutorial;
  // This repeats in the waiting frames and also activates the view that Begin hid. It stops once
  // the countdown starts, so it cannot overwrite the numbers.
  if (lineup && !frame.countdownStarted && !tutorial) lineup->SetWaitingForPlayersVisible();
  // A lambda rather than a stored bool, because the countdown below can activate the lineup and
  // the check at the end of Apply has to see that change.
  auto lineupShown = [lineup] { return lineup && lineup->gameObject().activeSelf(); };
  if (lineupShown()) lineup->Setup(frame.lineup);

  if (engine::Text* clock = gameTimerText.get())
    clock->text = ClockText(frame.remainingGameTime, frame.elapsedTime, frame.gameLength);

  const std::vector<int> reached = curCountdown.Advance(frame.countdownStarted, frame.countdown);
  // The numbers are applied in turn and the last one stays on screen. If 2 and 1 arrive together,
  // the lineup ends on 1; if 0 is among them, the fight text shows and the main panel opens.
  // Tutorial maps skip the lineup but still open the main panel at 0.
  for (int number : reached) {
    if (lineup && !tutorial) {
      lineup->gameObject().SetActive(true);
      if (number > 0) {
        // The earlier Setup is skipped while the view is inactive, and it may have been activated
        // just above, so the cards are refreshed here too. With an unchanged count this costs only
        // the counting.
        lineup->Setup(frame.lineup);
        lineup->SetTimeLeft(number);
      } else {
        lineup->SetFightTextVisible();
      }
    }
    if (mainPanel) mainPanel->SetActive(number == 0);
  }
  // A client that comes in late catches up on several numbers at once: one beep, the latest.
  if (!reached.empty()) Play({HudSound::Kind::Countdown, reached.back(), 1});

  if (frame.gameStarted) {
    if (gameTimer) gameTimer->SetActive(frame.showTimeLeft);
    PulseClock(frame);
    if (frame.mapType == GameMapType::BattleRoyale) {
      // At least a full second must remain: 120 - 119.5 leaves 0.5 and shows nothing. A length
      // still at its default of 0 fails the same test, so the hint waits until the real length
      // arrives. The flag then keeps this step from overwriting later hint texts.
      if (!initialHintSet && frame.gameLength - frame.elapsedTime >= 1) {
        initialHintSet = true;
        SetHint(InitialBattleRoyaleHint);
        SetHintVisible(true);
      }
    }
  }
  // The counter belongs to the battle royale and counts from the moment the fight panel shows: the
  // "FIGHT!" frame comes before the match clock's start arrives. Timed and tutorial maps never show it.
  if (frame.mapType == GameMapType::BattleRoyale) {
    if (engine::Text* remaining = playerRemainingText.get())
      remaining->text = PlayersRemainingText(frame.livingCharacters);
    if (playerRemaining) playerRemaining->SetActive(true);
  } else if (playerRemaining) {
    playerRemaining->SetActive(false);
  }

  // A value of -1 leaves the last known chain untouched, so losing the character for a while does
  // not count as a change.
  if (frame.localMultikill >= 0 && frame.localMultikill != lastMultikillValue) {
    const std::string popup = MultikillPopupText(multiKillMessages, lastMultikillValue, frame.localMultikill);
    if (!popup.empty() && multikillPopup) {
      if (engine::Text* text = multikillText.get()) text->text = popup;
      multikillPopup->SetActive(false);
      multikillPopup->SetActive(true);
      // An earlier grow tween may still be running when the chain rises again quickly; it is
      // stopped before the popup restarts from 0.3 of its size.
      engine::UiTweens::Kill(*multikillPopup);
      multikillPopup->transform().localScale = {0.3f, 0.3f, 1};
      engine::Ref<engine::GameObject> shown(*multikillPopup);
      engine::TweenHandle grow = engine::UiTweens::Scale(*multikillPopup, 1.0f, 0.3f);
      grow->SetEase(engine::Ease::OutBack);
      auto pop = engine::Tweener::CreateSequence();
      // Growing takes 0.3 s and holding 1.4 s, so the popup hides about 1.7 s after the chain
      // changed. The handle guards against the popup being destroyed in that time.
      pop->Append(grow).AppendInterval(1.4f).AppendCallback([shown] {
        if (engine::GameObject* object = shown.get()) object->SetActive(false);
      });
      pop->SetTarget(multikillPopup.get()).SetLink(multikillPopup->lifeToken());
    }
    // Stored even when there was no text to show, so an unchanged value is not looked up again
    // next frame.
    lastMultikillValue = frame.localMultikill;
  }

  // Runs after the hint step, because the board's height depends on whether the hint is showing in
  // this same frame.
  ShowScoreBoard(frame);

  // The bars over heads would show through between the lineup's cards.
  if (floatingUIPanel) floatingUIPanel->SetActive(!lineupShown());

  if (engine::Image* overlay = hurtOverlay.get()) {
    // The colour moves toward clear by a share of what is left, not by a fixed amount: at 0.02 s
    // per frame the alpha goes 1, 0.98, 0.9604. The cap at 1 keeps a frame longer than a second
    // from overshooting past clear.
    overlay->color = engine::Lerp(overlay->color, engine::Color::Clear(), std::min(dt, 1.0f));
  }
}

// Feeds the remaining seconds to the pulse object, for instance 120 - 111.5 = 8.5, and copies its
// scale to the clock text on each call, not just on those that report a pulse.
void MatchHud::PulseClock(const MatchHudFrame& frame) {
  const bool pulsed =
      curRemainingTimeTick.Advance(frame.gameLength - frame.elapsedTime, frame.hasStartTime, engine::Time::deltaTime());
  if (engine::Text* clock = gameTimerText.get()) {
    if (pulsed) clock->color = clockPulseColor;
    const float s = curRemainingTimeTick.scale;
    clock->gameObject().transform().localScale = {s, s, 1};
  }
}

// Decides visibility, place and content of the board in one go. Holding the key wins over the
// timed fight, so a player on a timed map can open the full list over the short one. When neither
// applies, the rows are not built at all.
void MatchHud::ShowScoreBoard(const MatchHudFrame& frame) {
  ScoreBoard* board = scoreboardObj.get();
  if (board == nullptr) return;
  const shooter::ControlSet* set = controls.get();
  const bool held = frame.scoreboardHeld || (set && set->showScoreboard());
  // Phones have no key to hold: where the score decides the match its leaders stay in view.
  const bool timedFight = frame.mapType == GameMapType::Default && frame.gameStarted;
  board->gameObject().SetActive(held || timedFight);
  if (!held && !timedFight) return;
  // The hint line runs across most of the top; a board beside it would cover its start, so the board
  // drops below it while a hint is showing.
  const engine::GameObject* hintPlate = hint.get();
  const float top = hintPlate && hintPlate->activeSelf() ? ScoreBoardTopUnderHint : ScoreBoardTop;
  // Positions below the top edge are negative, so 116 is stored as -116 and 204 as -204. The
  // comparison avoids writing the position again while the hint state is unchanged.
  if (auto* rect = board->gameObject().GetComponent<engine::RectTransform>(); rect && rect->anchoredPosition.y != -top)
    rect->anchoredPosition = {rect->anchoredPosition.x, -top};
  const std::vector<ScoreBoardRow> rows = ScoreBoardRows(frame.scores);
  if (held) board->Show(rows);
  else board->Show(ShortScoreBoard(rows, ScoreBoard::ShortLeaders));
}

// Changes the rows but not the visibility. While Apply keeps the board open, its next call
// replaces these rows with those from the frame, shortened if the key is not held.
void MatchHud::UpdateBoards(std::span<const PlayerInstance> records) {
  if (ScoreBoard* board = scoreboardObj.get()) board->Show(ScoreBoardRows(records));
}

// KillMessage picks both the text and its type, and the type selects the sound. Types other than
// Death and Kill show their message silently. The pitch depends on the chain length and on the
// number of rows in multiKillMessages, so adding a row can change how kills sound.
void MatchHud::SomeoneKilledSomeone(const PlayerInstance& dying, const PlayerInstance& killer, int localMultikill) {
  const HudMessage message = KillMessage(dying, killer);
  DisplayMessage(message.text, message.type);
  if (message.type == MessageType::Death) Play({HudSound::Kind::Die, 0, 1});
  if (message.type == MessageType::Kill) {
    Play({HudSound::Kind::Kill, 0,
          KillSoundPitch(localMultikill, static_cast<int>(multiKillMessages.size()), multikillSfxPitchFactor)});
  }
}

void MatchHud::DisplayMessage(const std::string& message, MessageType type) {
  if (MessagePanel* panel = messagePanel.get()) panel->DisplayMessage({message, type});
}

void MatchHud::SetHint(const std::string& text) {
  if (engine::Text* label = hintText.get()) label->text = text;
}

void MatchHud::SetHintVisible(bool visible) {
  if (hint) hint->SetActive(visible);
}

// Only sets the overlay to full strength; the fade happens in Apply, so another hit during the
// fade starts it over.
void MatchHud::Hurt(shooter::MatchCamera* camera) {
  if (engine::Image* overlay = hurtOverlay.get()) overlay->color = engine::Color::White();
  if (doCamShakesOnDamage && camera) camera->Shake(camShakeAmount, camShakeDuration);
}

OverheadBar& MatchHud::SpawnFloatingBar(engine::GameObject& character, const std::string& name, bool isLocal) {
  engine::GameObject* layer = floatingUIPanel.get();
  // Without a floating layer the bar goes under the HUD's own object, so spawning works in scenes
  // that lack the layer.
  OverheadBar& bar = OverheadBar::Build(layer ? *layer : gameObject(), character);
  // Copied when the bar is made: a later change of showEnemyHealth affects only bars spawned after
  // it.
  bar.showHealth = showEnemyHealth;
  bar.Setup(name, isLocal);
  return bar;
}

// An inactive popup counts as free and is reused; handles to destroyed ones are passed over. A new
// popup is built only when none is free, so the list grows to the largest number in use at once.
PowerUpTextPopup& MatchHud::FreePopup() {
  for (const engine::Ref<PowerUpTextPopup>& popup : powerUpPopups) {
    if (PowerUpTextPopup* p = popup.get(); p && !p->gameObject().activeSelf()) return *p;
  }
  engine::GameObject* layer = floatingUIPanel.get();
  PowerUpTextPopup& popup = PowerUpTextPopup::Build(layer ? *layer : gameObject());
  powerUpPopups.push_back(popup);
  return popup;
}

void MatchHud::ShowPowerUpTexts(engine::Vec2 worldPosition) {
  PowerUpTextPopup& damage = FreePopup();
  damage.worldPosition = worldPosition;
  // Shown before the second FreePopup call, because a popup that is still inactive could be handed
  // out again and both texts would land on the same one.
  damage.Show("Damage UP", -1);
  PowerUpTextPopup& health = FreePopup();
  health.worldPosition = worldPosition;
  health.Show("Health UP", 0.3f);
}

void MatchHud::ShowGrenadeButton(bool visible) {
  if (shooter::ControlSet* set = controls.get()) set->ShowGrenadeButton(visible);
}

// GrenadeCooldown turns the timer and load time into a visibility and a fill value; the control
// set, if there is one, does the drawing.
void MatchHud::SetGrenadeCooldown(float grenadeTimer, float grenadeLoadTime) {
  const GrenadeProgress progress = GrenadeCooldown(grenadeTimer, grenadeLoadTime);
  if (shooter::ControlSet* set = controls.get()) set->SetGrenadeProgress(progress.visible, progress.fill);
}

namespace {

engine::GameObject& Stretched(const std::string& name, engine::GameObject& parent) {
  engine::GameObject& node = engine::UiFactory::Node(name, parent);
  node.GetComponent<engine::RectTransform>()->StretchToParent();
  return node;
}

// A node anchored to the top edge of its parent at `x` from the centre, `fromTop` below the edge.
void AnchorTop(engine::GameObject& node, float x, float fromTop, engine::Vec2 pivot = {0.5f, 0.5f},
               float anchorX = 0.5f) {
  // Both anchors sit on the top edge, so a distance downward becomes a negative y. The clock's 66
  // places its centre at y -66. With pivot {0, 1} and anchorX 0, x counts from the left edge
  // instead, and the score board's top left corner lands at 36, -116.
  auto* rect = node.GetComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = {anchorX, 1};
  rect->pivot = pivot;
  rect->anchoredPosition = {x, -fromTop};
}

engine::GameObject& Icon(engine::GameObject& parent, const std::string& frame, float size) {
  engine::GameObject& icon = HudPicture("Icon", parent, {}, {size, size}, "HudIcons", frame, engine::Color::White());
  // The preferred size lets a layout group on the parent reserve the icon's square beside the
  // label.
  auto& element = icon.AddComponent<engine::LayoutElement>();
  element.preferredWidth = size;
  element.preferredHeight = size;
  icon.GetComponent<engine::Image>()->preserveAspect = true;
  return icon;
}

}  // namespace

MatchHud& MatchHud::Build(engine::GameObject& canvas) {
  engine::GameObject& root = Stretched("HudRoot", canvas);

  engine::GameObject& hurt =
      HudPicture("HurtOverlay", root, {}, {}, "HurtVignette", {}, engine::Color::FromBytes(255, 32, 48, 90));
  hurt.GetComponent<engine::RectTransform>()->StretchToParent();
  engine::GameObject& floating = Stretched("FloatingUI", root);

  engine::GameObject& safe = Stretched("SafeArea", root);
  // Only the main panel lives under the safe area. The hurt overlay and the floating bars are
  // attached to the root, so they reach the real screen edges.
  safe.AddComponent<SetCanvasSafeArea>();
  engine::GameObject& main = Stretched("MainPanel", safe);

  engine::GameObject& clockPlate = HudPlate("Clock", main, {}, 84, 30, 14);
  AnchorTop(clockPlate, 0, 66);
  Icon(clockPlate, "Clock", 52);
  engine::GameObject& clock = HudLabel("Time", clockPlate, {}, {120, 70}, "0:00", 54);

  engine::GameObject& remainingPlate = HudPlate("PlayersRemaining", main, {}, 72, 26, 12);
  AnchorTop(remainingPlate, 40, 66, {0, 0.5f}, 0);
  Icon(remainingPlate, "Players", 48);
  engine::GameObject& remaining = HudLabel("Text", remainingPlate, {}, {300, 60}, PlayersRemainingText(0), 34);

  engine::GameObject& hintPlate = HudPlate("Hint", main, {}, 64, 30);
  AnchorTop(hintPlate, 0, 160);
  engine::GameObject& hintLabel =
      HudLabel("Text", hintPlate, {}, {600, 56}, "", 32, engine::Color::FromBytes(255, 236, 150));
  hintPlate.SetActive(false);

  MessagePanel& messages = MessagePanel::Build(main, {});
  AnchorTop(messages.gameObject(), 0, 220, {0.5f, 1});

  engine::GameObject& multikill = engine::UiFactory::Node("MultikillPopup", main, {0, 40}, {1200, 120});
  engine::GameObject& multikillLabel = HudLabel("Text", multikill, {}, {1200, 120}, "", 76, HudGold);
  multikillLabel.GetComponent<engine::Text>()->outlineWidth = 6;

  // Emote buttons in a column at the right edge, above the controls.
  engine::GameObject& emotes = engine::UiFactory::Node("EmoteButtons", main, {}, {96, 3 * 96 + 2 * 14});
  auto* emotesRect = emotes.GetComponent<engine::RectTransform>();
  emotesRect->anchorMin = emotesRect->anchorMax = {1, 1};
  emotesRect->pivot = {1, 1};
  emotesRect->anchoredPosition = {-36, -40};
  auto& emoteColumn = emotes.AddComponent<engine::VerticalLayoutGroup>();
  emoteColumn.spacing = 14;
  emoteColumn.childAlignment = engine::ChildAlignment::UpperRight;

  ScoreBoard& board = ScoreBoard::Build(main);
  AnchorTop(board.gameObject(), 36, ScoreBoardTop, {0, 1}, 0);
  board.gameObject().SetActive(false);

  LineupView& lineup = LineupView::Build(root);

  // Outside the HUD's root, which hides when the match is over.
  engine::GameObject& endLayer = Stretched("EndLayer", canvas);
  endLayer.AddComponent<SetCanvasSafeArea>();
  GameOverPanel& gameOver = GameOverPanel::Build(endLayer);
  engine::GameObject& fps = HudLabel("Fps", endLayer, {}, {240, 40}, "", 26, engine::Color::FromBytes(180, 255, 180),
                                     engine::TextAlign::Right, false);
  auto* fpsRect = fps.GetComponent<engine::RectTransform>();
  fpsRect->anchorMin = fpsRect->anchorMax = {1, 0};
  fpsRect->pivot = {1, 0};
  fpsRect->anchoredPosition = {-16, 12};
  fps.SetActive(false);

  auto& hud = root.AddComponent<MatchHud>();
  // The root is also the object this component sits on, so game over deactivates the HUD's own
  // object, while the end panel and the frame-rate text stay visible under EndLayer.
  hud.rootPanel = root;
  hud.gameOverPanel = gameOver;
  hud.fpsText = *fps.GetComponent<engine::Text>();
  hud.mainPanel = main;
  hud.floatingUIPanel = floating;
  hud.gameTimer = clockPlate;
  hud.gameTimerText = *clock.GetComponent<engine::Text>();
  hud.hint = hintPlate;
  hud.hintText = *hintLabel.GetComponent<engine::Text>();
  hud.playerRemaining = remainingPlate;
  hud.playerRemainingText = *remaining.GetComponent<engine::Text>();
  hud.multikillPopup = multikill;
  hud.multikillText = *multikillLabel.GetComponent<engine::Text>();
  hud.hurtOverlay = *hurt.GetComponent<engine::Image>();
  hud.coreStartView = lineup;
  hud.messagePanel = messages;
  hud.scoreboardObj = board;
  hud.emoteButtons = emotes;
  for (int i = 0; i < EmoteButtons; ++i) {
    engine::GameObject& plate = HudPicture("Emote", emotes, {}, {96, 96}, "HudPlate");
    plate.GetComponent<engine::Image>()->raycastTarget = true;
    engine::GameObject& face = engine::UiFactory::Node("Face", plate, {}, {72, 72});
    auto& picture = face.AddComponent<engine::Image>();
    // The plate takes the press for the whole button; a face that also caught it would sit between
    // the pointer and the plate.
    picture.raycastTarget = false;
    // There may be no running application when the HUD is built, and then the sprite lookup gets a
    // null renderer.
    SDL_Renderer* renderer =
        engine::Application::HasCurrent() ? engine::Application::Current().renderer() : nullptr;
    picture.sprite = engine::SpriteSheets::Frame(renderer, "EmotePictures", i);
    // A missing picture is made transparent instead of showing as a plain box; the plate and its
    // click still work.
    if (!picture.sprite.valid()) picture.color = engine::Color::Clear();
    picture.preserveAspect = true;
    auto& button = plate.AddComponent<engine::Button>();
    // The index is captured by value because the loop variable is gone by the time of a click, and
    // the handle makes a click do nothing once the HUD no longer exists.
    button.onClick.AddListener([owner = engine::Ref<MatchHud>(&hud), i] {
      if (MatchHud* h = owner.get()) h->DoEmote(i);
    });
  }
  // Row 0 stands for a single kill, which is no chain to announce.
  hud.multiKillMessages = {{false, "", 0},
                           {true, "Double Kill", 1},
                           {true, "Triple Kill", 2},
                           {true, "Quad Kill", 3},
                           {true, "Rampage", 4}};
  auto& audio = root.AddComponent<HudAudio>();
  hud.onSound = [sounds = engine::Ref<HudAudio>(&audio)](const HudSound& sound) {
    if (HudAudio* player = sounds.get()) player->Play(sound);
  };
  // Has to follow the wiring above: Begin runs only once and skips empty handles, so an earlier
  // call would leave the main panel, popup and lineup visible from the start.
  hud.Begin();
  return hud;
}

}  // namespace bb
