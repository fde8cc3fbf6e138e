#pragma once
// The centre messages (kills, deaths, players leaving) and how long each stays: newest first, each shown for
// `lifetime` seconds and fading out over the last `fadeTime` of them; past `maxLines` the oldest goes at
// once, so a burst of kills never covers the fight. Plain state; MessagePanel draws it.
#include <deque>

#include "match/hud/HudRules.h"

namespace bb {

class MessageFeed {
 public:
  struct Line {
    HudMessage message;
    float age = 0;  // seconds since it was shown
  };

  float lifetime = 4.0f;
  float fadeTime = 0.6f;
  int maxLines = 3;

  void Push(HudMessage message);
  // Ages every line by `deltaTime` and drops those past their lifetime.
  void Advance(float deltaTime);
  void Clear() { lines_.clear(); }

  // Newest first.
  const std::deque<Line>& lines() const { return lines_; }
  // 1 until the fade starts, then down to 0 at the end of the lifetime.
  float Opacity(const Line& line) const;

 private:
  std::deque<Line> lines_;
};

}  // namespace bb
