// Pictures of the trophy road and the hero screens: the glow behind a reward or a new hero, the banner over
// a reveal, the heroes' card frames and the bubble that points at the player's trophies on the road.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Menus.h"

#include "Svg.h"

namespace art {
namespace {

constexpr double kPi = std::numbers::pi;

Sheet Still(const std::string& name, int w, int h, std::string art) {
  Sheet s;
  s.name = name;
  s.file = "ui/" + name + ".png";
  s.frameWidth = w;
  s.frameHeight = h;
  s.pivot = {w / 2.0, h / 2.0};
  s.frames.push_back(std::move(art));
  return s;
}

// Light rays from the centre that fade outwards, over a soft glow; white, so the game can tint them.
std::string Rays() {
  std::string s = Circle(256, 256, 250, Fill(Url("raysglow")));
  const int rays = 18;
  for (int i = 0; i < rays; ++i) {
    const double a = 2 * kPi * i / rays;
    const double half = kPi / rays * 0.55;
    s += Polygon({{256, 256},
                  {256 + 256 * std::cos(a - half), 256 + 256 * std::sin(a - half)},
                  {256 + 256 * std::cos(a + half), 256 + 256 * std::sin(a + half)}},
                 Fill(Url("raysfade")));
  }
  return s + Circle(256, 256, 70, Fill("#ffffff", 0.55));
}

// A banner with folded tails; the middle stretches.
std::string Ribbon() {
  std::string s;
  for (bool left : {true, false}) {
    const double x = left ? 0 : 384;
    const double d = left ? 1 : -1;
    s += Polygon({{x, 44}, {x + d * 70, 44}, {x + d * 70, 116}, {x, 116}, {x + d * 24, 80}}, Outlined("#c42f2a", 4));
    s += Polygon({{x + d * 46, 100}, {x + d * 70, 116}, {x + d * 70, 100}}, Fill("#7a1c1a"));
  }
  s += Rect(46, 14, 292, 88, 14, Fill(kOutline));
  s += Rect(46, 8, 292, 86, 14, Outlined("#ff5a4a", 4));
  s += Rect(60, 16, 264, 22, 10, Fill("#ffb0a8", 0.75));
  return s;
}

// A hero's card: a frame in the hero's colour around a glowing backdrop; the middle stretches.
std::string Card(const std::string& id, const std::string& dark) {
  std::string s = Rect(4, 12, 184, 240, 30, Fill("#000000", 0.3));
  s += Rect(4, 4, 184, 240, 30, Paint{Url(id), kOutline, 5, 1});
  s += Rect(14, 14, 164, 220, 22, Stroke("#ffffff", 3));
  s += Rect(14, 196, 164, 38, 0, Fill(dark, 0.35));
  s += Rect(22, 20, 148, 16, 8, Fill("#ffffff", 0.35));
  return s;
}

// A speech bubble whose tail points up at the bar above it.
std::string Pointer() {
  std::string s = Polygon({{70, 22}, {85, 4}, {100, 22}}, Outlined("#fff4e0", 4));
  s += Rect(6, 20, 158, 60, 24, Outlined("#fff4e0", 4));
  s += Polygon({{72, 24}, {85, 9}, {98, 24}}, Fill("#fff4e0"));
  s += Rect(18, 28, 134, 10, 5, Fill("#ffffff", 0.8));
  return s;
}

}  // namespace

void AddMenus(Atlas& atlas) {
  Sheet rays = Still("RevealRays", 512, 512, Rays());
  rays.defs = RadialGradient("raysfade", 256, 256, 256, {{0, "#ffffffdd"}, {0.6, "#ffffff66"}, {1, "#ffffff00"}}) +
              RadialGradient("raysglow", 256, 256, 250, {{0, "#ffffffaa"}, {0.5, "#ffffff33"}, {1, "#ffffff00"}});
  atlas.Add(std::move(rays));

  Sheet ribbon = Still("Ribbon", 384, 128, Ribbon());
  ribbon.slice = {96, 40, 96, 40};
  atlas.Add(std::move(ribbon));

  // One frame per hero in hero-type order (ShotGunner, Rifler, Sniper), then the locked card.
  const struct {
    const char* id;
    const char* colour;
    const char* dark;
    const char* light;
  } cards[] = {{"cardmole", "#ffb020", "#b86a08", "#ffe08a"},
               {"cardfox", "#2f7de1", "#1c4aa0", "#a8ccff"},
               {"cardvole", "#3cae63", "#1f7040", "#b4efc6"},
               {"cardlocked", "#7d8196", "#4b4f60", "#c3c7d6"}};
  Sheet card = Still("HeroCard", 192, 256, Card(cards[0].id, cards[0].dark));
  for (int i = 1; i < 4; ++i) card.frames.push_back(Card(cards[i].id, cards[i].dark));
  card.frameNames = {"ShotGunner", "Rifler", "Sniper", "Locked"};
  for (const auto& c : cards) {
    card.defs += LinearGradient(c.id, 0, 0, 0, 256, {{0, c.light}, {0.55, c.colour}, {1, c.dark}});
  }
  card.slice = {48, 48, 48, 48};
  atlas.Add(std::move(card));

  atlas.Add(Still("TrophyPointer", 170, 84, Pointer()));
}

}  // namespace art
