/*
 * Works out hits, kill chains, digs, healing and aim targets from plain values, with no access to
 * the scene. Apart from Regeneration, which carries two timers from frame to frame, each result
 * depends on the arguments alone.
 */
#include "match/character/CharacterRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace bb {

int HitDamage(int powerUps, int value) {
  // Every step rounded to float (the volatile keeps a fused multiply-add or a wider intermediate out), so
  // every client cuts the same number: 1.3f x 90 is 116.99999, which gives 116.
  volatile float factor = 0.1f * static_cast<float>(powerUps);
  factor = 1.0f + factor;
  volatile float damage = factor * static_cast<float>(value);
  return static_cast<int>(damage);
}

Vitals TakeHit(Vitals before, int damage) {
  Vitals after = before;
  // With a shield of 20 and 100 hit points, 30 damage leaves an overflow of 10, so shield 0 and hp
  // 90. With a shield of 50 the overflow is -20 and hp stays.
  const int overflow = damage - before.shield;
  after.shield = std::max(0, before.shield - damage);
  if (overflow > 0) after.hp = std::max(0, before.hp - overflow);
  return after;
}

std::optional<int> MultikillRow(int chain, int rows) {
  if (chain <= 1 || rows <= 0) return std::nullopt;
  return std::min(chain - 1, rows - 1);
}

DigCut DigCutFor(engine::Vec2 position, engine::Vec2 direction) {
  const float raise = std::fabs(direction.y) < 0.001f ? 0.458f : 0.34f;
  return {position + direction.Normalized() * 0.3f + engine::Vec2{0, raise}, {2.8f, 2.8f}};
}

int Regeneration::Step(float dt, int hp, int maxHealth, bool dead, float quietSeconds, float perTick) {
  healTimer += dt;
  if (healTimer > quietSeconds && healTimer - lastHealTick >= 1 && hp < maxHealth && !dead) {
    lastHealTick = healTimer;
    return static_cast<int>(perTick * static_cast<float>(maxHealth));
  }
  // Restart zeroes healTimer alone. A mark left at 8 would keep the difference above negative and
  // hold healing back until the timer reached 9, so it is cleared here.
  if (lastHealTick > healTimer) lastHealTick = 0;
  return 0;
}

namespace {

float Distance(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

std::optional<engine::Vec3> ChooseAutoAimTarget(engine::Vec3 from, const std::vector<engine::Vec3>& players,
                                                const std::vector<engine::Vec3>& crates,
                                                const std::vector<engine::Vec3>& dummies,
                                                const AutoAimChoice& choice) {
  std::optional<engine::Vec3> target;
  float best = std::numeric_limits<float>::max();
  for (const engine::Vec3& p : players) {
    const float d = Distance(from, p);
    if (d <= choice.range && d < best) {
      best = d;
      target = p;
    }
  }
  if (!target || best > choice.preferPlayerRange) {
    const bool farPlayer = target.has_value();
    float bestCrate = std::numeric_limits<float>::max();
    for (const engine::Vec3& c : crates) {
      const float d = Distance(from, c);
      if (d > choice.range || d >= bestCrate) continue;
      // With the default choice, a player at 8 keeps the aim against a crate at 4 but loses it to
      // one at 2.
      if (farPlayer && d > choice.crateThreshold) continue;
      bestCrate = d;
      target = c;
    }
    // Starting from the best crate makes a dummy beat it; with no crate chosen, a dummy in range
    // replaces even a far player.
    float bestDummy = bestCrate;
    for (const engine::Vec3& t : dummies) {
      const float d = Distance(from, t);
      if (d > choice.range || d >= bestDummy) continue;
      bestDummy = d;
      target = t;
    }
  }
  return target;
}

engine::Vec2 Rotated(engine::Vec2 v, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace bb
