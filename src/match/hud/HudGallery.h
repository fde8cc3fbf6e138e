#pragma once
// The HUD gallery: the match HUD over a real map with sample values, played by a short script so every part
// shows (the lineup and countdown, the clock and counters, kill messages and a multi-kill, bars over heads
// with the pips, emotes, power-up texts, a hurt flash and a dry shot). `burrowbrawl --scene HudGallery`.
// Script time (seconds): 0 waiting for players, 1 the countdown starts, 4 the fight, 4.6 to 6 the first kills
// (a double kill), emotes and a power-up, 7 a dry shot, 8 a hit, 9 the zone warning, 10 to 12 the score board
// held open, 14 the local player wins and the end panel stays. The timed variant plays the same on a timed
// map: the clock runs, the short score board stays in the corner and the end names the winner.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace shooter {
class ControlSet;
}

namespace bb {

inline constexpr const char* HudGallerySceneName = "HudGallery";

struct HudGalleryOptions {
  std::string map = "maps/QuickRoyale.tmj";
  // Where the script starts: every event before it happens in the first frame.
  float startSeconds = 0;
  // A timed match instead of a battle royale.
  bool timed = false;
  // Builds the on-screen controls on the HUD canvas (the program passes the template's); none when empty.
  std::function<shooter::ControlSet*(engine::GameObject& canvas)> controls;
};

void RegisterHudGallery(HudGalleryOptions options = {});
// The timed variant, `burrowbrawl --scene HudGalleryTimed`.
inline constexpr const char* HudGalleryTimedSceneName = "HudGalleryTimed";
// Builds the gallery into the active scene; a map that does not load is logged and builds nothing.
void BuildHudGallery(const HudGalleryOptions& options);

}  // namespace bb
