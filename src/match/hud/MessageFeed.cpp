/*
 * Holds recent messages with the newest in front; each ages through Advance until it is erased.
 */
#include "match/hud/MessageFeed.h"

#include <algorithm>

namespace bb {

void MessageFeed::Push(HudMessage message) {
  lines_.push_front({std::move(message), 0});
  while (static_cast<int>(lines_.size()) > std::max(1, maxLines)) lines_.pop_back();
}

void MessageFeed::Advance(float deltaTime) {
  for (Line& line : lines_) line.age += deltaTime;
  std::erase_if(lines_, [this](const Line& line) { return line.age >= lifetime; });
}

float MessageFeed::Opacity(const Line& line) const {
  const float left = lifetime - line.age;
  // With fadeTime at 0.6, 0.3 seconds left gives 0.5; zero or less means no fade.
  if (fadeTime <= 0 || left >= fadeTime) return left > 0 ? 1.0f : 0.0f;
  return std::clamp(left / fadeTime, 0.0f, 1.0f);
}

}  // namespace bb
