#pragma once
// What a character is asked to do in one fixed step, whoever asks: the human's controls (keys, mouse,
// gamepad and the on-screen sticks, through the control set), the bot AI, or a recording played back.
// The character takes exactly one record per fixed step from its InputSource and acts only on it.
//
// Levels (move, walk, aim, the held flags) say how things stand; edges (the *Pressed flags) say that
// something happened since the previous record. Sources read their devices once a frame, and a frame may
// run no fixed step or several, so a source keeps its readings in a CharacterInputLatch:
//   - several frames before one step: the levels of the last frame win, and every edge raised in any of
//     them is in the step's record (a tap that starts and ends between two steps is a shootPressed with
//     shootHeld false; a jump pressed and released between two steps is a jumpPressed with jumpHeld false);
//   - several steps in one frame: the first step's record carries the frame's edges, the later ones the
//     same levels with no edge, so nothing happens twice.
// Two presses of one button between two steps count as one.
//
// The controls fill a record from the sticks and buttons (see ControlSet). A bot's brain fills the same
// fields: walk from its walk direction, move and dig from its dig direction and whether it may dig, aim and
// aimHeld from its aim, shootPressed and autoAim from its shot request, the jump pair from its jump pack
// press and release.
#include "engine/core/Component.h"
#include "engine/core/Vec.h"

namespace shooter {

struct CharacterInput {
  // The move stick (or keys) as the raw direction, -1..1 each: digging goes this way, and up (y > 0) is
  // what a bot points the jump pack at.
  engine::Vec2 move;
  // The walking input, -1..1: the move stick's x, eased in for touch (the controls smooth it), or a bot's
  // walk direction.
  float walk = 0;
  // The aim direction (not necessarily of unit length; zero when there is none) and whether the aim stick
  // is being dragged right now (aiming without shooting yet).
  engine::Vec2 aim;
  bool aimHeld = false;
  // A shot is asked for: a tap on the aim stick, the release of a drag, the fire key or trigger.
  bool shootPressed = false;
  // The fire key or trigger is down (the touch stick shoots on release, so it never holds).
  bool shootHeld = false;
  // The shot asked for picks its own target (it came from a tap): the character aims it itself.
  bool autoAim = false;
  // Jump: the press starts a jump from the ground; holding it fires the jump pack while there is fuel.
  bool jumpPressed = false;
  bool jumpHeld = false;
  bool grenadePressed = false;
  bool meleePressed = false;
  // The character may dig through terrain along `move` this step.
  bool dig = false;

  bool operator==(const CharacterInput&) const = default;
};

// Collects one source's readings between fixed steps (see above). Frame thread only.
class CharacterInputLatch {
 public:
  // A reading of the levels; the edges in `reading` are added as well.
  void Sample(const CharacterInput& reading) {
    const CharacterInput edges = pending_;
    pending_ = reading;
    pending_.shootPressed = edges.shootPressed || reading.shootPressed;
    pending_.jumpPressed = edges.jumpPressed || reading.jumpPressed;
    pending_.grenadePressed = edges.grenadePressed || reading.grenadePressed;
    pending_.meleePressed = edges.meleePressed || reading.meleePressed;
    // A shot keeps the auto-aim it was asked with, whatever later readings say.
    if (edges.shootPressed && !reading.shootPressed) pending_.autoAim = edges.autoAim;
  }
  // Edges raised between readings (a pointer released, a button's event).
  void PressShoot(bool autoAim) {
    pending_.shootPressed = true;
    pending_.autoAim = autoAim;
  }
  void PressJump() { pending_.jumpPressed = true; }
  void PressGrenade() { pending_.grenadePressed = true; }
  void PressMelee() { pending_.meleePressed = true; }

  // The record of one fixed step: the latest levels and every edge since the last Take, once.
  CharacterInput Take() {
    CharacterInput record = pending_;
    pending_.shootPressed = pending_.jumpPressed = pending_.grenadePressed = pending_.meleePressed = false;
    return record;
  }
  // What Take would give now, without using the edges up.
  const CharacterInput& Peek() const { return pending_; }
  void Clear() { pending_ = {}; }

 private:
  CharacterInput pending_;
};

// Anything a character can take its records from. TakeStepInput is called once per fixed step by the one
// character it drives (a second character reading the same source would take the first one's edges).
class InputSource : public engine::Component {
 public:
  virtual CharacterInput TakeStepInput() = 0;
};

}  // namespace shooter
