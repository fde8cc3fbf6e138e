#pragma once
// The closing poison zone of a battle-royale map. Once the match time has run out the zone works through the
// map's shrink steps in order: each waits its pause, then shrinks the safe circle's side (its diameter) at
// its speed down to its size; after the last step the zone keeps its size. The HUD hint counts down the
// last 10 seconds of a pause and then says the zone is shrinking.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "match/DeadZoneShrinkStep.h"

namespace bb {

inline constexpr std::string_view ZoneShrinkingHint = "Safe area shrinking...";
// The hint for the last seconds of a pause, with the whole seconds left (9.7 shows 9).
std::string ZoneShrinkingInHint(float secondsLeft);
// How many seconds before a step's shrink the countdown hint shows.
inline constexpr float ZoneHintLeadSeconds = 10;

// The zone runs (its acid shows) while the match clock has started and its time has run out.
bool ZoneActive(bool gameStarted, double remainingTime);

// The zone at a moment: the side of the safe circle, the step being worked on (the number of steps once all
// are done), whether it is shrinking, and the hint text the HUD shows then (empty before the first hint).
struct DeadZoneState {
  float side = 0;
  int step = 0;
  bool shrinking = false;
  std::string hint;
  bool operator==(const DeadZoneState&) const = default;
};

// The zone `seconds` after it started (the match time ran out), from a safe circle of side `startSide`.
// A step whose size is not below the side at its start ends at once with its size as the side.
DeadZoneState DeadZoneAt(std::span<const DeadZoneShrinkStep> steps, float startSide, float seconds);

// What one frame of the running zone asks of the scene.
struct DeadZoneFrame {
  std::optional<float> side;         // apply this side to the acid circle (SetAcidHoleSize) when set
  std::optional<std::string> hint;   // set the HUD hint to this text when set
  bool showHint = false;             // make the hint visible
};

// The zone as the match scene advances it frame by frame: the time in the current step grows by each
// frame's time and resets to 0 when a step ends.
class DeadZoneShrink {
 public:
  DeadZoneShrink(std::vector<DeadZoneShrinkStep> steps, float startSide);

  // One frame of the running zone (call only while ZoneActive); frameTime in seconds.
  DeadZoneFrame Advance(float frameTime);

  float Side() const { return side; }
  int CurrentStep() const { return currentStep; }
  float StepTimer() const { return timer; }
  bool Finished() const { return currentStep >= static_cast<int>(steps.size()); }

 private:
  std::vector<DeadZoneShrinkStep> steps;
  float side;
  int currentStep = 0;
  float timer = 0;
};

}  // namespace bb
