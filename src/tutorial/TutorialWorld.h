#pragma once
// What the tutorial script reads of its match and what it asks of it. The match scene implements it (the
// local character, the map's spawned power-ups, the tutorial dummies, the HUD's leaderboard, leaving the
// room); tests implement it with a small world of their own. Frame thread only; values are those of the
// current frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "platform/CharacterInput.h"

namespace engine {
class Joystick;
}

namespace bb {

// Inputs the local character must refuse while a lesson runs. autoAim refuses shots fired by a tap (or
// without aiming), so only drag-aimed shots pass; dragAim refuses shots and aim made without auto-aim (the
// aim is reset), so only tap shots pass. The script sets only those two; move and shoot are for the match to
// freeze the character if it needs to, and the script leaves them clear.
struct TutorialBlocks {
  bool move = false;
  bool shoot = false;
  bool autoAim = false;
  bool dragAim = false;
  bool operator==(const TutorialBlocks&) const = default;
};

class TutorialWorld : public engine::Component {
 public:
  // The match clock has started (the room's "started").
  virtual bool MatchStarted() const = 0;
  // Whether the local character exists, and its position in world units (x grows to the right).
  virtual bool HasPlayer() const = 0;
  virtual engine::Vec2 PlayerPosition() const = 0;
  // The record the local character acted on in its last fixed step (keys, gamepad, sticks or the pilot).
  virtual shooter::CharacterInput PlayerInput() const = 0;
  // The on-screen sticks of the active control set; nullptr without an on-screen layout.
  virtual engine::Joystick* MoveStick() const = 0;
  virtual engine::Joystick* AimStick() const = 0;

  // The power-ups spawned on the map, in spawn order: how many, and whether one is gone or picked up.
  virtual int SpawnedPowerUpCount() const = 0;
  virtual bool PowerUpGone(int index) const = 0;
  // Where a power-up lies (world units); meaningful while it is not gone.
  virtual engine::Vec2 PowerUpPosition(int index) const = 0;
  // The positions of the dummies still standing; the count is what the script waits on.
  virtual std::vector<engine::Vec2> DummyPositions() const = 0;

  // The blocks the local character applies from now on (also to a character spawned later).
  virtual void SetBlocks(const TutorialBlocks& blocks) = 0;
  virtual void ShowLeaderboard(bool visible) = 0;
  // Leaves the match the way the leave button does; the menu follows when the room is left.
  virtual void QuitMatch() = 0;
};

}  // namespace bb
