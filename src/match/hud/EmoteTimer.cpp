/*
 * Tracks cool-down and open time separately: by default, an emote replaced after 2 s closes 3 s
 * later, at 5 s.
 */
#include "match/hud/EmoteTimer.h"

namespace bb {

void EmoteTimer::Show() {
  curCD = coolDown;
  showing_ = true;
  shownFor_ = 0;
}

bool EmoteTimer::TryShow() {
  if (!isReady()) return false;
  Show();
  return true;
}

bool EmoteTimer::Advance(float deltaTime) {
  if (curCD > 0) curCD -= deltaTime;
  if (!showing_) return false;
  shownFor_ += deltaTime;
  if (shownFor_ < duration) return false;
  showing_ = false;
  return true;
}

}  // namespace bb
