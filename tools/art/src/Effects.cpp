// Short effects played from the effect pool: dust, sparks, hits, explosions, muzzle flashes, portal bursts.
#include <cmath>
#include <numbers>

#include "Svg.h"
#include "Sheet.h"

namespace art {
namespace {

constexpr double kPi = std::numbers::pi;

// Fills in the settings the effect sheets share; the caller still has to push the frames and add
// the sheet to the atlas. Strips start as non-looping, so the looping bubble sets loop itself.
Sheet Strip(const std::string& name, int w, int h, Point pivot, double fps) {
  Sheet s;
  s.name = name;
  s.file = "sprites/effects/" + name + ".png";
  s.frameWidth = w;
  s.frameHeight = h;
  s.pivot = pivot;
  s.pixelsPerUnit = 64;
  s.fps = fps;
  s.loop = false;
  return s;
}

// A soft cartoon puff: a shaded ball with a light top.
std::string Puff(double x, double y, double r, const std::string& base, const std::string& light, double opacity) {
  // The outline is 12 percent of the radius but at least 1, so a ball of radius 6 gets a full
  // pixel instead of 0.72. The light disc reaches only about 0.97 of the radius, so it stays
  // inside the ball.
  return Group(Circle(x, y, r, Outlined(base, std::max(1.0, r * 0.12))) +
                   Circle(x - r * 0.25, y - r * 0.25, r * 0.62, Fill(light)),
               "", opacity);
}

std::string DustFrame(int f, int frames, double width, double height, bool flat) {
  // Runs from 1/frames to 1 and is never 0, so the first picture already shows movement; the 1.0
  // keeps the division from truncating.
  const double t = (f + 1.0) / frames;
  std::string s;
  const int puffs = flat ? 6 : 5;
  for (int k = 0; k < puffs; ++k) {
    double x, y;
    if (flat) {
      // Landing dust rolls out to both sides along the ground.
      const double side = k % 2 == 0 ? -1 : 1;
      // Integer division pairs the puffs: k = 0 to 5 gives offsets 6, 6, 14, 14, 22, 22, one of
      // each pair per side. At t = 1 the outer pair sits 50 from the centre, at x = 14 and 114 of
      // 128.
      x = width / 2 + side * (6 + (k / 2) * 8 + t * 28);
      y = height - 10 - (k / 2) * 3 * t;
    } else {
      const double a = 2 * kPi * k / puffs + 0.4;
      x = width / 2 + std::cos(a) * (4 + 18 * t);
      y = height / 2 + std::sin(a) * (3 + 14 * t) - 6 * t;
    }
    const double r = (flat ? 8 : 10) * (1 - 0.55 * t) + 2;
    s += Puff(x, y, r, "#cdb48e", "#f3e4c6", 1 - 0.85 * t * t);
  }
  return s;
}

std::string Spark(int f) {
  const double t = (f + 1) / 4.0;
  std::string s;
  for (int k = 0; k < 8; ++k) {
    const double a = 2 * kPi * k / 8 + (k % 2) * 0.2;
    const double inner = 3 + 12 * t;
    // The 1.2 keeps length and line width above zero at t = 1, where the long rays still measure
    // 10 * 0.2 = 2 pixels.
    const double outer = inner + (k % 2 == 0 ? 10 : 6) * (1.2 - t);
    s += Line(24 + inner * std::cos(a), 24 + inner * std::sin(a), 24 + outer * std::cos(a),
              24 + outer * std::sin(a), "#fff6b0", 3.5 * (1.2 - t), 1);
  }
  if (f < 2) s += Circle(24, 24, 7 - f * 3, Outlined("#ffffff", 1.5));
  return s;
}

std::string Explosion(int f) {
  std::string s;
  const double c = 64;
  if (f == 0) {
    return Circle(c, c, 22, Fill("#fffbe0")) + PathShape(StarPath(c, c, 40, 16, 8), Fill("#ffe14d", 0.9));
  }
  const double t = f / 7.0;
  // Drops under the 0.05 threshold between frame 4 (about 0.086) and frame 5 (0), so frames 1 to 4
  // burn and 5 to 7 are smoke. The smoke's opacity then runs from about 0.77 down to 0.2.
  const double fire = std::max(0.0, 1 - t * 1.6);
  const double radius = 22 + 30 * std::sqrt(t);
  for (int k = 0; k < 7; ++k) {
    const double a = 2 * kPi * k / 7 + f * 0.15;
    const double d = radius * (0.45 + 0.25 * (k % 3) / 2.0);
    const double x = c + std::cos(a) * d;
    const double y = c + std::sin(a) * d - 10 * t;
    const double r = radius * 0.5 * (1 - 0.3 * t);
    if (fire > 0.05) {
      s += Puff(x, y, r, "#ff6a2a", "#ffb23f", 1);
    } else {
      s += Puff(x, y - 8 * t, r * 0.9, "#6f6a7c", "#a49fb2", 1 - (t - 0.6) * 2);
    }
  }
  if (fire > 0.05) {
    s += Group(Circle(c, c - 4 * t, radius * 0.55, Fill("#ffd23f")) +
                   Circle(c - 4, c - 6 - 4 * t, radius * 0.32, Fill("#fffbe0")),
               "", fire);
  }
  return s;
}

std::string Muzzle(int f) {
  // Scales the flash towards its rear end at x = 2, which is also the sheet's pivot, so it shrinks
  // into the muzzle. The tip goes from x = 48 to 38.8 to 22.7, staying ahead of the fixed points
  // at x = 18.
  const double size = f == 0 ? 1.0 : (f == 1 ? 0.8 : 0.45);
  std::string s = Polygon({{2, 16}, {14, 16 - 11 * size}, {18, 16 - 4 * size}, {46 * size + 2, 16},
                           {18, 16 + 4 * size}, {14, 16 + 11 * size}},
                          Outlined("#ffb020", 2));
  s += Polygon({{4, 16}, {14, 16 - 5 * size}, {34 * size + 2, 16}, {14, 16 + 5 * size}}, Fill("#fff6c0"));
  return s;
}

std::string BodyHit(int f) {
  const double t = (f + 1) / 5.0;
  std::string s = Group(PathShape(StarPath(32, 32, 10 + 20 * t, 6 + 8 * t, 7, f * 8), Outlined("#ff4d6d", 2.5)),
                        "", 1 - t * 0.6);
  for (int k = 0; k < 5; ++k) {
    const double a = 2 * kPi * k / 5 + 0.6;
    s += Circle(32 + std::cos(a) * 24 * t, 32 + std::sin(a) * 24 * t + 8 * t * t, 4 * (1.1 - t),
                Outlined("#ffffff", 1.5));
  }
  return s;
}

std::string PortalBurst(int f) {
  const double t = (f + 1) / 6.0;
  std::string s = Circle(48, 48, 8 + 36 * t, Stroke("#d8b4ff", 6 * (1.1 - t)));
  s += Circle(48, 48, 4 + 26 * t, Stroke("#ffffff", 3 * (1.1 - t)));
  for (int k = 0; k < 6; ++k) {
    // Adding t turns the ring of stars by a little under one radian over the burst while they move
    // out to 40 pixels.
    const double a = 2 * kPi * k / 6 + t;
    s += PathShape(StarPath(48 + std::cos(a) * 40 * t, 48 + std::sin(a) * 40 * t, 6 * (1.2 - t), 2, 4),
                   Fill("#ffffff"));
  }
  return Group(s, "", 1.1 - t);
}

}  // namespace

// Frame counts here are tied to divisors inside the drawing functions: Spark divides by 4, BodyHit
// by 5, PortalBurst by 6, and Explosion by 7 because its frame 0 is a separate flash. Raising a
// loop count alone would push t past 1 and turn sizes such as 1.2 - t negative.
void AddEffects(Atlas& atlas) {
  Sheet dust = Strip("DustPuff", 64, 64, {32, 32}, 14);
  for (int f = 0; f < 6; ++f) dust.frames.push_back(DustFrame(f, 6, 64, 64, false));
  atlas.Add(std::move(dust));

  Sheet land = Strip("LandDust", 128, 48, {64, 44}, 14);
  for (int f = 0; f < 6; ++f) land.frames.push_back(DustFrame(f, 6, 128, 48, true));
  atlas.Add(std::move(land));

  Sheet spark = Strip("HitSpark", 48, 48, {24, 24}, 20);
  for (int f = 0; f < 4; ++f) spark.frames.push_back(Spark(f));
  atlas.Add(std::move(spark));

  Sheet hit = Strip("BodyHit", 64, 64, {32, 32}, 18);
  for (int f = 0; f < 5; ++f) hit.frames.push_back(BodyHit(f));
  atlas.Add(std::move(hit));

  Sheet boom = Strip("Explosion", 128, 128, {64, 64}, 16);
  for (int f = 0; f < 8; ++f) boom.frames.push_back(Explosion(f));
  atlas.Add(std::move(boom));

  Sheet flash = Strip("MuzzleFlash", 48, 32, {2, 16}, 30);
  for (int f = 0; f < 3; ++f) flash.frames.push_back(Muzzle(f));
  atlas.Add(std::move(flash));

  Sheet portal = Strip("PortalBurst", 96, 96, {48, 48}, 16);
  for (int f = 0; f < 6; ++f) portal.frames.push_back(PortalBurst(f));
  atlas.Add(std::move(portal));

  // The spawn bubble wraps a whole hero: its pivot goes on the hero's feet.
  Sheet shield = Strip("SpawnShield", 144, 144, {72, 134}, 0);
  shield.loop = true;
  // The id has to match the Url("bubble") used in the frame. The last two hex digits of each
  // colour are alpha, so the middle is clear and the rim mostly opaque.
  shield.defs = RadialGradient("bubble", 72, 72, 68, {{0, "#8ff0f200"}, {0.75, "#8ff0f244"}, {1, "#d8ffffcc"}});
  shield.frames.push_back(Circle(72, 72, 66, Fill(Url("bubble"))) + Circle(72, 72, 66, Stroke("#d8ffff", 3)) +
                          PathShape(Path().M(30, 48).Q(42, 24, 66, 18).str(), Stroke("#ffffff", 5)));
  atlas.Add(std::move(shield));

  Sheet aim = Strip("AimLine", 256, 24, {0, 12}, 0);
  std::string dots;
  for (int k = 0; k < 10; ++k) dots += Circle(12 + k * 21, 12, 3.2 + k * 0.15, Outlined("#ffffff", 1.5));
  dots += Polygon({{226, 2}, {252, 12}, {226, 22}}, Outlined("#ffffff", 2));
  aim.frames.push_back(Group(dots, "", 0.9));
  atlas.Add(std::move(aim));
}

}  // namespace art
