/*
 * Drives the tutorial as a state machine polled once per frame from Update, which moves on by at
 * most one step a frame. Enter sets up a step's hints, walls and aiming blocks, ExitTest asks the
 * world whether its goal is met, and Exit clears hints and picks the next step. The world, views
 * and map pieces are to be connected before the first frame; an empty view or arrow only loses its
 * hint, while an empty world or marker keeps the steps that depend on it waiting. Complete and
 * OnMatchLeft both set finished, after which Update does nothing.
 */
#include "tutorial/TutorialManager.h"

#include <SDL_scancode.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "match/GameMap.h"
#include "meta/PlayerModel.h"
#include "telemetry/Analytics.h"

namespace bb {

const char* ToString(TutorialState state) {
  switch (state) {
    case TutorialState::Start: return "Start";
    case TutorialState::FirstPowerUp: return "FirstPowerUp";
    case TutorialState::MorePowerUps: return "MorePowerUps";
    case TutorialState::MoveToEnemies: return "MoveToEnemies";
    case TutorialState::AutoAim: return "AutoAim";
    case TutorialState::ReloadAndMoveToNext: return "ReloadAndMoveToNext";
    case TutorialState::ShootWithStick: return "ShootWithStick";
    case TutorialState::Finish: return "Finish";
  }
  // Reached only by a value outside the enum, so the log calls still get a printable string.
  return "?";
}

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Remove(const engine::Ref<engine::GameObject>& object) {
  if (object) engine::GameObject::Destroy(*object);
}

// A missing piece is logged here, once at binding, and becomes an empty reference that the helpers
// skip, so a map lacking an arrow still plays.
engine::Ref<engine::GameObject> Piece(const GameMap& map, const char* name) {
  engine::GameObject* piece = map.FindPiece(name);
  if (!piece) engine::Log::Warning("Tutorial", "the map has no piece named '{}'", name);
  return piece;
}

}  // namespace

void TutorialManager::BindMap(const GameMap& map) {
  rockwall1 = Piece(map, "rockwall1");
  rockwall2 = Piece(map, "rockwall2");
  shootEnemiesTresholdObject = Piece(map, "shootEnemiesTreshold");
  moreEnemiesTresholdObject = Piece(map, "moreEnemiesTreshold");
  hintArrow1 = Piece(map, "hintArrow1");
  hintArrow2 = Piece(map, "hintArrow2");
  hintArrow3 = Piece(map, "hintArrow3");
  hintArrow4 = Piece(map, "hintArrow4");
}

// Both states start equal, so the first Update does not count as entering Start; that step has no
// entry actions to lose.
void TutorialManager::Start() {
  tutorialState = TutorialState::Start;
  previousTutorialState = TutorialState::Start;
  finishTimer = 0;
  if (world) world->ShowLeaderboard(false);
  for (const auto* arrow : {&hintArrow1, &hintArrow2, &hintArrow3, &hintArrow4}) SetShown(*arrow, false);
}

void TutorialManager::Update() {
  if (finished) return;
  // Compared before previousTutorialState catches up. When Exit moves FirstPowerUp to MorePowerUps
  // in one frame, the next frame sees the difference and calls Enter once, and the frame after
  // sees equal states.
  const bool entered = tutorialState != previousTutorialState;
  previousTutorialState = tutorialState;
  if (allowSkipKey && engine::Input::GetKeyDown(SDL_SCANCODE_K)) {
    engine::Log::Info("Tutorial", "skipped with the K key in step {}", ToString(tutorialState));
    Complete(false);
    return;
  }
  const TutorialState step = tutorialState;
  if (entered) Enter(step);
  // The entry frame's time counts too, and the test is strictly greater: with frames of 0.5 s the
  // timer reads 2.0 on the fourth frame and the step ends on the fifth, at 2.5.
  if (step == TutorialState::Finish) finishTimer += engine::Time::deltaTime();
  if (ExitTest(step)) Exit(step);
}

// Hides every hand and arrow rather than those of the current step, so it needs no knowledge of
// how far the script got. The world is left alone, since the match is already ending.
void TutorialManager::OnMatchLeft() {
  if (finished) return;
  engine::Log::Info("Tutorial", "the match ended in step {} before the tutorial was finished", ToString(tutorialState));
  finished = true;
  for (const auto* hand : {&moveStickHand, &shootStickHand, &shootTapHand}) SetHand(*hand, false);
  for (const auto* arrow : {&hintArrow1, &hintArrow2, &hintArrow3, &hintArrow4}) SetShown(*arrow, false);
  if (panel) panel->Hide();
}

void TutorialManager::Enter(TutorialState state) {
  switch (state) {
    case TutorialState::Start:
      break;
    case TutorialState::FirstPowerUp:
      ShowPanel(FirstPowerUpText);
      SetHand(moveStickHand, true);
      SetShown(hintArrow1, true);
      break;
    case TutorialState::MorePowerUps:
      ShowPanel(MorePowerUpsText);
      SetHand(moveStickHand, false);
      SetShown(hintArrow2, true);
      break;
    case TutorialState::MoveToEnemies:
      ShowPanel(MoveToEnemiesText);
      SetHand(moveStickHand, false);
      Remove(rockwall1);
      SetShown(hintArrow3, true);
      // Drag aiming is blocked one step ahead of the tap lesson, so it is already off when AutoAim
      // begins; the auto-aim block keeps its value.
      SetBlocks(blocks_.autoAim, true);
      break;
    case TutorialState::AutoAim:
      ShowPanel(AutoAimText);
      SetHand(shootTapHand, true);
      break;
    case TutorialState::ReloadAndMoveToNext:
      ShowPanel(ReloadText);
      SetHand(moveStickHand, false);
      Remove(rockwall2);
      SetShown(hintArrow4, true);
      // Swaps the blocks for the next lesson: auto-aim is refused and dragging allowed from the
      // walk onwards, before ShootWithStick starts.
      SetBlocks(true, false);
      break;
    case TutorialState::ShootWithStick:
      ShowPanel(ShootWithStickText);
      SetHand(shootStickHand, true);
      Remove(rockwall1);
      break;
    case TutorialState::Finish:
      ShowPanel(FinishText);
      break;
  }
}

// Tests read the live world and keep no memory of earlier frames. Every case that needs the world
// fails without one, so the script then waits in its step.
bool TutorialManager::ExitTest(TutorialState state) {
  switch (state) {
    case TutorialState::Start: return world && world->MatchStarted();
    case TutorialState::FirstPowerUp: return FirstPowerUpGone();
    case TutorialState::MorePowerUps: return AllPowerUpsGone();
    case TutorialState::MoveToEnemies: return PlayerPast(shootEnemiesTresholdObject);
    case TutorialState::AutoAim: return DummiesRemaining() <= DummiesLeftAfterAutoAim;
    case TutorialState::ReloadAndMoveToNext: return PlayerPast(moreEnemiesTresholdObject);
    case TutorialState::ShootWithStick: return DummiesRemaining() == 0;
    case TutorialState::Finish: return finishTimer > FinishSeconds;
  }
  return false;
}

void TutorialManager::Exit(TutorialState state) {
  switch (state) {
    case TutorialState::Start:
      tutorialState = TutorialState::FirstPowerUp;
      break;
    case TutorialState::FirstPowerUp:
      // The move hand stays on here; the entry of MorePowerUps turns it off on the next frame.
      SetShown(hintArrow1, false);
      tutorialState = TutorialState::MorePowerUps;
      break;
    case TutorialState::MorePowerUps:
      SetHand(moveStickHand, false);
      SetShown(hintArrow2, false);
      tutorialState = TutorialState::MoveToEnemies;
      break;
    case TutorialState::MoveToEnemies:
      SetHand(moveStickHand, false);
      SetShown(hintArrow3, false);
      tutorialState = TutorialState::AutoAim;
      break;
    case TutorialState::AutoAim:
      SetHand(shootTapHand, false);
      tutorialState = TutorialState::ReloadAndMoveToNext;
      break;
    case TutorialState::ReloadAndMoveToNext:
      SetHand(moveStickHand, false);
      SetShown(hintArrow4, false);
      tutorialState = TutorialState::ShootWithStick;
      break;
    case TutorialState::ShootWithStick:
      SetHand(shootStickHand, false);
      // Lifts the auto-aim block set after the tap lesson. The drag block was already cleared
      // there, so both ways of shooting are open during Finish.
      SetBlocks(false, blocks_.dragAim);
      tutorialState = TutorialState::Finish;
      break;
    // No next state is chosen: Complete sets finished, and that stops Update from running this
    // step again.
    case TutorialState::Finish:
      Complete(true);
      break;
  }
}

// Only x is compared, so height does not matter and the lessons must run from left to right. With
// a marker at x = 10 a player at 10 is not past it, one at 10.1 is.
bool TutorialManager::PlayerPast(const engine::Ref<engine::GameObject>& marker) const {
  if (!world || !marker || !world->HasPlayer()) return false;
  return world->PlayerPosition().x > marker->transform().position().x;
}

bool TutorialManager::FirstPowerUpGone() {
  if (!world) return false;
  // The tutorial map always spawns power-ups; until the first one exists there is nothing to test, and the
  // step waits rather than reading past the end of the list.
  if (world->SpawnedPowerUpCount() == 0) {
    // The test runs every frame, so the flag limits the warning to one line however long the wait
    // lasts.
    if (!warnedNoPowerUps_) engine::Log::Warning("Tutorial", "no power-up has been spawned yet; waiting for one");
    warnedNoPowerUps_ = true;
    return false;
  }
  return world->PowerUpGone(0);
}

// An empty list counts as all gone. The step before this one ends only once a power-up has been
// spawned, which keeps that case from skipping the collecting lesson. The count is read anew each
// frame, so a power-up spawned later is waited for as well.
bool TutorialManager::AllPowerUpsGone() const {
  if (!world) return false;
  for (int i = 0; i < world->SpawnedPowerUpCount(); ++i)
    if (!world->PowerUpGone(i)) return false;
  return true;
}

int TutorialManager::DummiesRemaining() const {
  // Without a world the count is unknown: report the dummies as standing, so no step ends on a guess.
  return world ? static_cast<int>(world->DummyPositions().size()) : DummiesLeftAfterAutoAim + 1;
}

void TutorialManager::ShowPanel(const char* text) {
  if (panel) panel->Show(text);
}

void TutorialManager::SetHand(const engine::Ref<JoystickTutorialAnimation>& hand, bool enabled) {
  if (hand) hand->SetTutorialEnabled(enabled);
}

// Keeps the pair in blocks_ and sends both flags together, which lets a caller change one and pass
// the other back from blocks_. Both arrive by value, so passing a field of blocks_ is fine.
void TutorialManager::SetBlocks(bool autoAim, bool dragAim) {
  blocks_.autoAim = autoAim;
  blocks_.dragAim = dragAim;
  if (world) world->SetBlocks(blocks_);
}

// Shared by the normal end and the K key. The profile is changed and saved before the match is
// left, and report only matters when recordsCompletion is set.
void TutorialManager::Complete(bool report) {
  if (recordsCompletion) {
    PlayerModel::Instance().TutorialDone = true;
    PlayerModel::Save();
    if (report) Analytics::Send(AnalyticsEvents::TutorialComplete, TutorialCompletePayload{});
  }
  // Shows the panel with the text it already holds, so the last instruction stays up while the
  // match is being left.
  if (panel) panel->Show();
  // Set before QuitMatch, so an OnMatchLeft raised by the quit returns at once instead of logging
  // an unfinished tutorial and hiding the panel.
  finished = true;
  if (world) world->QuitMatch();
}

}  // namespace bb
