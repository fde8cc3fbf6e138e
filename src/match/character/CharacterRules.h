#pragma once
// The character's rules that are plain arithmetic, kept apart from the component so every client computes
// them alike and tests can read them: the damage of a hit, how the shield takes it, the multi-kill row of
// a chain, the cut of a dig, regeneration and the auto-aim target choice.
#include <optional>
#include <vector>

#include "engine/core/Vec.h"

namespace bb {

// The damage of a hit of `value` from an attacker with `powerUps` collected power-ups: each adds 10 %.
// Computed in single precision and cut toward zero, as every client must get the same number.
int HitDamage(int powerUps, int value);

struct Vitals {
  int hp = 0;
  int shield = 0;
};
// The shield takes the damage first; what it cannot hold comes off the hit points (not below 0).
Vitals TakeHit(Vitals before, int damage);

// The row of the multi-kill table whose bonus a chain of `chain` kills earns, or none: a single kill earns
// nothing, and a chain longer than the table keeps using its last row.
std::optional<int> MultikillRow(int chain, int rows);

// A dig: a 2.8 x 2.8 cut 0.3 m from the body centre along the stick, raised by 0.458 for a sideways dig
// (almost no vertical part) or by 0.34 otherwise.
struct DigCut {
  engine::Vec2 center;
  engine::Vec2 size;
};
DigCut DigCutFor(engine::Vec2 position, engine::Vec2 direction);

// Regeneration: after `quietSeconds` without losing health or shooting, a tick every second adds
// `perTick` of the maximum health. Frame timers, as the character's other timers.
struct Regeneration {
  float healTimer = 0;    // seconds since the last loss of health or shot
  float lastHealTick = 0;
  // One frame of `dt`. Returns the hit points to add this frame (0 for none); `hp` is capped by the caller.
  int Step(float dt, int hp, int maxHealth, bool dead, float quietSeconds, float perTick);
  void Restart() { healTimer = 0; }
};

// The auto-aim choice. Players: the nearest within `range`. When there is none, or it is farther than
// `preferPlayerRange`, a crate within range may win: the nearest one, and, while a far player target
// exists, only one within `crateThreshold`. Then a tutorial dummy within range and nearer than the best
// crate wins. Distances are between positions, in 3D.
struct AutoAimChoice {
  float range = 10;
  float preferPlayerRange = 5;
  float crateThreshold = 3;
};
std::optional<engine::Vec3> ChooseAutoAimTarget(engine::Vec3 from, const std::vector<engine::Vec3>& players,
                                                const std::vector<engine::Vec3>& crates,
                                                const std::vector<engine::Vec3>& dummies,
                                                const AutoAimChoice& choice);

// `direction` turned about the view axis by `degrees`.
engine::Vec2 Rotated(engine::Vec2 direction, float degrees);

}  // namespace bb
