#pragma once
// One step of the closing poison zone: wait, then shrink the safe circle's side (its diameter) at a steady
// speed until it reaches the step's size.
namespace bb {

struct DeadZoneShrinkStep {
  float pauseBeforeStart = 0;                 // seconds before this step starts shrinking
  float deadZoneShrinkingSpeedPerSecond = 0;  // side length lost per second
  float deadZoneRadius = 0;                   // side length at which the step ends
};

}  // namespace bb
