/*
 * Gives the tutorial script its view of the running match: the local player's position and input,
 * the sticks, the power-ups and the standing dummies. Answers are looked up afresh from the
 * controller on each call, with a neutral value when something is absent. In the other direction
 * it passes on the aim blocks, the leaderboard's visibility and the wish to quit.
 */
#include "scenes/MatchTutorialWorld.h"

#include "engine/core/GameObject.h"
#include "match/arena/ArenaMatch.h"
#include "match/arena/TutorialDummyEnemy.h"
#include "match/character/PlayerController.h"
#include "platform/Pickups.h"

namespace bb {
namespace {

const engine::GameObject* PowerUpAt(const GameManager* manager, int index) {
  const GameMap* map = manager ? manager->CurrentMap() : nullptr;
  // The index counts in spawn order and is checked before the cast to an unsigned type. With 3
  // power-ups, 0 to 2 are valid; -1 and 3 give null, as does a slot whose object has been
  // destroyed.
  if (map == nullptr || index < 0 || index >= static_cast<int>(map->spawnedPowerUps.size())) return nullptr;
  const engine::GameObject* object = map->spawnedPowerUps[static_cast<std::size_t>(index)].get();
  return object != nullptr && !object->destroyed() ? object : nullptr;
}

}  // namespace

PlayerController* MatchTutorialWorld::Ours() const {
  MatchCharacter* ours = manager ? manager->OurPlayer() : nullptr;
  // The cast gives null both when there is no character and when it is of another kind than
  // PlayerController, so callers need a single test.
  return dynamic_cast<PlayerController*>(ours);
}

bool MatchTutorialWorld::MatchStarted() const { return manager && manager->GameStarted(); }

bool MatchTutorialWorld::HasPlayer() const { return Ours() != nullptr; }

engine::Vec2 MatchTutorialWorld::PlayerPosition() const {
  const PlayerController* ours = Ours();
  return ours ? ours->transform().position().xy() : engine::Vec2{};
}

shooter::CharacterInput MatchTutorialWorld::PlayerInput() const {
  const PlayerController* ours = Ours();
  return ours ? ours->lastInput() : shooter::CharacterInput{};
}

engine::Joystick* MatchTutorialWorld::MoveStick() const {
  shooter::ControlSet* controls = manager ? manager->ActiveControls() : nullptr;
  return controls ? controls->moveJoystickView() : nullptr;
}

engine::Joystick* MatchTutorialWorld::AimStick() const {
  shooter::ControlSet* controls = manager ? manager->ActiveControls() : nullptr;
  return controls ? controls->aimJoystickView() : nullptr;
}

int MatchTutorialWorld::SpawnedPowerUpCount() const {
  const GameMap* map = manager ? manager->CurrentMap() : nullptr;
  return map ? static_cast<int>(map->spawnedPowerUps.size()) : 0;
}

bool MatchTutorialWorld::PowerUpGone(int index) const {
  const engine::GameObject* object = PowerUpAt(manager.get(), index);
  // Absent counts as gone, and so does an index not spawned yet: with 3 power-ups, index 3 answers
  // true. Compare with SpawnedPowerUpCount first to tell "taken" from "not there yet".
  if (object == nullptr || !object->activeInHierarchy()) return true;
  const auto* pickup = object->GetComponent<shooter::Pickup>();
  // A pickup can be marked collected while its object is still active, so the flag is asked as
  // well.
  return pickup != nullptr && pickup->collected();
}

engine::Vec2 MatchTutorialWorld::PowerUpPosition(int index) const {
  const engine::GameObject* object = PowerUpAt(manager.get(), index);
  return object ? object->transform().position().xy() : engine::Vec2{};
}

std::vector<engine::Vec2> MatchTutorialWorld::DummyPositions() const {
  std::vector<engine::Vec2> standing;
  // The arena is looked up from the controller's object, or from this component's own object when
  // no controller is set.
  const engine::GameObject* anchor = manager ? &manager->gameObject() : &gameObject();
  ArenaMatch* arena = ArenaMatch::For(*anchor);
  if (arena == nullptr) return standing;
  for (const engine::Ref<TutorialDummyEnemy>& dummy : arena->Arena().dummies) {
    const TutorialDummyEnemy* live = dummy.get();
    // Dead dummies may still be listed in the arena, so they are filtered here. The result is
    // therefore shorter than that list at times, and a position in it does not identify a dummy.
    if (live == nullptr || live->IsDead() || live->gameObject().destroyed()) continue;
    standing.push_back(live->transform().position().xy());
  }
  return standing;
}

void MatchTutorialWorld::SetBlocks(const TutorialBlocks& blocks) {
  blocks_ = blocks;
  ApplyBlocks();
}

void MatchTutorialWorld::ApplyBlocks() const {
  // Without a character the blocks just stay stored in blocks_.
  if (PlayerController* ours = Ours()) {
    ours->tutorialBlockAutoAim = blocks_.autoAim;
    ours->tutorialBlockDragAim = blocks_.dragAim;
  }
}

void MatchTutorialWorld::ShowLeaderboard(bool visible) {
  leaderboardShown_ = visible;
  MatchHud* hud = manager ? manager->hud.get() : nullptr;
  if (hud != nullptr && hud->playerRemaining && !visible) hud->playerRemaining->SetActive(false);
}

void MatchTutorialWorld::QuitMatch() {
  if (manager) manager->QuitMatch();
}

// Repeated each frame because SetBlocks may come before the local character exists; one that
// spawns later, or replaces the last, gets the current blocks on the next frame.
void MatchTutorialWorld::Update() { ApplyBlocks(); }

}  // namespace bb
