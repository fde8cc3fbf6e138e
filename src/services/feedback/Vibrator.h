#pragma once
// Short vibrations for feedback, respecting the player's vibration switch. On phones and desktops with a
// haptic device or a rumbling game controller SDL drives it; elsewhere nothing happens.
#include <functional>
#include <optional>

namespace bb {

enum class VibrateType { Weak = 1519, Strong = 1520 };

class Vibrator {
 public:
  static constexpr int WeakMilliseconds = 50;
  static constexpr int StrongMilliseconds = 100;
  static constexpr int StandardMilliseconds = 400;

  // 50 ms for Weak, 100 ms for any other type; nothing when the switch says off.
  static void Vibrate(VibrateType type);
  // The platform's standard vibration, under the same switch.
  static void StandardVibrate();

  // By default the switch is the AudioManager's VibrateOn, and vibration always happens without one. A query
  // set here replaces that (nullopt: no settings); an empty function goes back to the default.
  static void SetVibrateSwitch(std::function<std::optional<bool>()> query);
  // Where vibrations go; SDL haptics by default. Returns whether something vibrated.
  static void SetBackend(std::function<bool(int milliseconds)> backend);
  static void ResetBackend();
};

}  // namespace bb
