// Terrain fills and edges (32 px per metre, tileable), the tunnel wall behind dug earth, parallax backgrounds
// and the poison zone. Everything that tiles draws each detail again one tile over on every side, so the
// seams meet.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Svg.h"
#include "Sheet.h"

namespace art {
namespace {

// Draws the terrain, background and poison zone textures as SVG and adds them to the atlas. Two
// means keep the seams closed: scattered details go through Wrapped, which repeats them one tile
// over, and wavy lines use sines with whole periods over the tile. Scatter supplies the places and
// sizes from fixed seeds, so the number and order of its draws decide the picture. AddWorld takes
// an empty sheet from Texture, pushes the frames and adds it; animated sheets get four frames,
// each a quarter of a cycle apart.
constexpr double kPi = std::numbers::pi;

// A tiny fixed generator: the same seed scatters pebbles in the same places on every machine.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state(seed) {}
  double Next() {
    // Unsigned arithmetic wraps at 32 bits by definition, which gives the same sequence on every
    // compiler.
    state = state * 1664525u + 1013904223u;
    // Drops the weaker low 8 bits and divides the remaining 24 by 2^24, so the result is at least
    // 0 and always below 1. The largest value is 16777215 / 16777216.
    return (state >> 8) / 16777216.0;
  }
  double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state;
};

// Draws `shape` at (x, y) and at its copies one tile away, so a detail crossing an edge continues opposite.
template <class F>
std::string Wrapped(double x, double y, double w, double h, bool wrapY, F shape) {
  // Calls shape nine times when wrapping both ways and three times when wrapping only sideways.
  // The shape must therefore not draw from a Scatter itself, or the copies would differ and the
  // seam would show. A detail also has to reach less than one tile from its place, since only the
  // direct neighbours are drawn.
  std::string s;
  for (int i = -1; i <= 1; ++i) {
    for (int j = wrapY ? -1 : 0; j <= (wrapY ? 1 : 0); ++j) s += shape(x + i * w, y + j * h);
  }
  return s;
}

// Returns a sheet without frames, which the caller must push. The pivot is the top left corner,
// and at 32 pixels per unit a 256 px tile covers 8 units.
Sheet Texture(const std::string& name, const std::string& folder, int w, int h) {
  Sheet s;
  s.name = name;
  s.file = "sprites/" + folder + "/" + name + ".png";
  s.frameWidth = w;
  s.frameHeight = h;
  s.pivot = {0, 0};
  s.pixelsPerUnit = 32;
  return s;
}

std::string Pebbles(uint32_t seed, int count, double size, const std::vector<std::string>& colours, double w,
                    double h, double outline) {
  Scatter r(seed);
  std::string s;
  for (int i = 0; i < count; ++i) {
    // Each random value gets its own statement because C++ leaves the order of evaluation of
    // function arguments open. Adding, removing or swapping a draw changes this pebble and all
    // that follow it.
    const double x = r.Range(0, w);
    const double y = r.Range(0, h);
    const double rx = r.Range(size * 0.5, size);
    const double ry = rx * r.Range(0.55, 0.85);
    const double turn = r.Range(-30, 30);
    // Scales the draw to the list: with 4 colours, 0.6 gives 2.4 and so index 2. The remainder
    // only guards the upper end. The list must not be empty, as the remainder would then divide by
    // zero.
    const std::string& c = colours[static_cast<size_t>(r.Next() * colours.size()) % colours.size()];
    s += Wrapped(x, y, w, h, true, [&](double px, double py) {
      // The pebble is built around (0, 0), turned there and then moved to its place, so the turn
      // does not shift it. The highlight turns with it.
      std::string p = Group(Ellipse(0, 0, rx, ry, outline > 0 ? Paint{c, "#3b2418", outline, 1} : Fill(c)) +
                                Ellipse(-rx * 0.25, -ry * 0.35, rx * 0.45, ry * 0.3, Fill("#ffffff", 0.22)),
                            Translate(px, py) + " " + Rotate(turn));
      return p;
    });
  }
  return s;
}

std::string Blotches(uint32_t seed, int count, double size, const std::string& colour, double opacity, double w,
                     double h) {
  Scatter r(seed);
  std::string s;
  for (int i = 0; i < count; ++i) {
    const double x = r.Range(0, w);
    const double y = r.Range(0, h);
    const double rx = r.Range(size * 0.5, size);
    const double ry = rx * r.Range(0.4, 0.7);
    s += Wrapped(x, y, w, h, true,
                 [&](double px, double py) { return Ellipse(px, py, rx, ry, Fill(colour, opacity)); });
  }
  return s;
}

std::string Roots(uint32_t seed, int count, double w, double h) {
  Scatter r(seed);
  std::string s;
  for (int i = 0; i < count; ++i) {
    const double x = r.Range(0, w);
    const double y = r.Range(0, h);
    const double len = r.Range(14, 26);
    const double bend = r.Range(-8, 8);
    s += Wrapped(x, y, w, h, true, [&](double px, double py) {
      const std::string d = Path().M(px, py).Q(px + bend, py + len * 0.5, px + bend * 0.3, py + len).str();
      // The same curve is stroked 3 px dark and then 1.4 px light, which leaves a rim of 0.8 px on
      // each side.
      return PathShape(d, Stroke("#5a3520", 3)) + PathShape(d, Stroke("#c49a6c", 1.4));
    });
  }
  return s;
}

// A ridge line that repeats every `w` pixels: a sum of sines with whole periods over the tile.
double Ridge(double x, double w, const std::vector<std::pair<int, double>>& waves, double phase) {
  double y = 0;
  // At x = w each sine has gone through a whole number of turns, so the height equals that at x =
  // 0. Multiplying the phase by the periods slides the whole line sideways without changing its
  // shape: a phase of 0.7 on a 256 px tile moves it about 28.5 px.
  for (const auto& [periods, amplitude] : waves) y += amplitude * std::sin(2 * kPi * periods * x / w + phase * periods);
  return y;
}

std::string RidgeShape(double w, double h, double base, const std::vector<std::pair<int, double>>& waves,
                       double phase, const Paint& p) {
  Path path;
  path.M(0, h);
  // Steps of 8 px reach the right edge exactly only if w is a multiple of 8, as 1024 is. With
  // another width the last ridge point would fall short and the outline would slope down to the
  // corner.
  for (int x = 0; x <= static_cast<int>(w); x += 8) path.L(x, base + Ridge(x, w, waves, phase));
  path.L(w, h).Z();
  return PathShape(path.str(), p);
}

// The layers run from large soft blotches through roots to outlined stones and fine grit. Each has
// its own seed, so changing the count in one layer leaves the others where they are.
std::string EarthFill() {
  const double w = 256;
  std::string s = Rect(0, 0, w, w, 0, Fill("#8b5a34"));
  s += Blotches(11, 26, 34, "#7a4c2a", 0.8, w, w);
  s += Blotches(12, 18, 24, "#a06a3e", 0.7, w, w);
  s += Roots(13, 5, w, w);
  s += Pebbles(14, 22, 7, {"#b08458", "#6d4a33", "#c9a27a", "#9a8f8a"}, w, w, 1.5);
  s += Pebbles(15, 40, 2.5, {"#5e3a22", "#b88a5e"}, w, w, 0);
  return s;
}

std::string RockFill() {
  const double w = 256;
  std::string s = Rect(0, 0, w, w, 0, Fill("#6b6478"));
  s += Blotches(21, 22, 40, "#5a5468", 0.8, w, w);
  s += Pebbles(22, 16, 18, {"#7f7890", "#8d879c", "#746d84"}, w, w, 2);
  s += Pebbles(23, 30, 4, {"#4d475a", "#9c96ab"}, w, w, 0);
  Scatter r(24);
  for (int i = 0; i < 8; ++i) {
    const double x = r.Range(0, w);
    const double y = r.Range(0, w);
    // Drawn once outside the lambda, so all copies of a crack bend the same way.
    const double a = r.Range(-10, 10);
    s += Wrapped(x, y, w, w, true, [&](double px, double py) {
      return PathShape(Path().M(px, py).L(px + 8, py + 6 + a * 0.3).L(px + 14, py + 4).L(px + 22, py + 12).str(),
                       Stroke("#3e3849", 2));
    });
  }
  return s;
}

std::string SandFill() {
  const double w = 256;
  std::string s = Rect(0, 0, w, w, 0, Fill("#d9ad6a"));
  for (int band = 0; band < 4; ++band) {
    Path p;
    const double y0 = 32 + band * 64;
    p.M(0, y0);
    // The band number serves as the phase, so the four lines do not run in parallel. They swing at
    // most 5 + 3 = 8 px around heights 32, 96, 160 and 224, which keeps them clear of the top and
    // bottom edges and makes vertical copies needless.
    for (int x = 0; x <= 256; x += 8) p.L(x, y0 + Ridge(x, w, {{2, 5}, {3, 3}}, band));
    s += PathShape(p.str(), Stroke("#c4914f", 9));
  }
  s += Pebbles(31, 50, 2.2, {"#b98443", "#f0cf96"}, w, w, 0);
  s += Pebbles(32, 10, 6, {"#c9b7a0", "#e8dcc8"}, w, w, 1.2);
  return s;
}

std::string TunnelWall() {
  const double w = 256;
  std::string s = Rect(0, 0, w, w, 0, Fill("#4a2f22"));
  s += Blotches(41, 24, 36, "#3d261b", 0.9, w, w);
  s += Blotches(42, 14, 22, "#573828", 0.7, w, w);
  s += Pebbles(43, 18, 6, {"#5f4130", "#6a4b3a"}, w, w, 0);
  s += Roots(44, 4, w, w);
  return Group(s, "", 1);
}

std::string GrassEdge() {
  const double w = 256;
  std::string s;
  // Returns the outline of a strip that hangs from y = 0 down to a wavy lower edge. The calls
  // below go from the deepest green to the shallowest, so each leaves a border of the one before.
  // The first two share their waves and differ by 4 px in base, which gives an even dark rim.
  auto edge = [&](double base, const std::vector<std::pair<int, double>>& waves) {
    Path p;
    p.M(0, 0);
    for (int x = 0; x <= 256; x += 4) p.L(x, base + Ridge(x, w, waves, 0.7));
    p.L(w, 0).Z();
    return p.str();
  };
  s += PathShape(edge(22, {{4, 3}, {9, 2}, {13, 1.2}}), Fill("#2e7a2a"));
  s += PathShape(edge(18, {{4, 3}, {9, 2}, {13, 1.2}}), Fill("#58b847"));
  s += PathShape(edge(8, {{3, 2}, {7, 1.5}}), Fill("#7fd35c"));
  s += Rect(0, 0, w, 4, 0, Fill("#9ae070"));
  Scatter r(51);
  for (int i = 0; i < 22; ++i) {
    const double x = r.Range(0, w);
    const double h = r.Range(6, 12);
    const double lean = r.Range(-4, 4);
    const std::string blade = i % 3 == 0 ? "#58b847" : "#7fd35c";
    // Only the sides wrap, because this strip has a real top and bottom. The height of 0 has no
    // effect, as the row offset is always 0 here.
    s += Wrapped(x, 0, w, 0, false, [&](double px, double) {
      return Polygon({{px - 3, 4}, {px + lean, 4 - h}, {px + 3, 4}}, Fill(blade));
    });
  }
  for (int i = 0; i < 4; ++i) {
    const double x = r.Range(0, w);
    const std::string petal = i % 2 == 0 ? "#ffe14d" : "#ff8fb1";
    s += Wrapped(x, 0, w, 0, false, [&](double px, double) {
      return Line(px, 4, px, -2, "#2e7a2a", 1.5) + Circle(px, -3, 2.6, Outlined(petal, 1));
    });
  }
  // The blades stick up above the texture's top, so the whole strip moves down to leave room for them.
  return Group(s, Translate(0, 14));
}

std::string CrustEdge() {
  const double w = 256;
  std::string s;
  Path p;
  p.M(0, 0);
  // The waves add up to 5 px at most, so the edge stays between y = 13 and y = 23 in the 32 px
  // sheet.
  for (int x = 0; x <= 256; x += 4) p.L(x, 18 + Ridge(x, w, {{5, 3}, {11, 2}}, 0.2));
  p.L(w, 0).Z();
  s += PathShape(p.str(), Fill("#5a5468"));
  Scatter r(61);
  for (int i = 0; i < 14; ++i) {
    const double x = r.Range(0, w);
    const double rx = r.Range(8, 14);
    s += Wrapped(x, 0, w, 0, false, [&](double px, double) {
      return Ellipse(px, 10, rx, rx * 0.6, Paint{"#8d879c", "#3e3849", 2, 1}) +
             Ellipse(px - 2, 7, rx * 0.5, rx * 0.2, Fill("#ffffff", 0.25));
    });
  }
  return s;
}

std::string Sky() {
  std::string s = Rect(0, 0, 512, 512, 0, Fill(Url("sky")));
  Scatter r(71);
  for (int i = 0; i < 5; ++i) {
    const double x = r.Range(0, 512);
    // A cloud's highest point is 36 * k above its centre, at most 46.8 px, so starting at 50 keeps
    // it whole below the top edge. That matters because clouds are repeated only sideways.
    const double y = r.Range(50, 300);
    const double k = r.Range(0.7, 1.3);
    s += Wrapped(x, y, 512, 0, false, [&](double px, double py) {
      return Group(Ellipse(px, py, 46 * k, 16 * k, Fill("#ffffff", 0.85)) +
                       Circle(px - 16 * k, py - 10 * k, 18 * k, Fill("#ffffff", 0.85)) +
                       Circle(px + 12 * k, py - 14 * k, 22 * k, Fill("#ffffff", 0.85)),
                   "", 0.9);
    });
  }
  return s;
}

std::string Mountains() {
  const double w = 1024;
  // The base is a height measured from the top, and the waves swing around it. This far ridge can
  // rise at most 50 + 28 + 10 = 88 px, to y = 82, so its peaks stay inside the 384 px sheet.
  std::string s = RidgeShape(w, 384, 170, {{2, 50}, {5, 28}, {11, 10}}, 0.3, Fill("#9aa6e6"));
  s += RidgeShape(w, 384, 230, {{3, 40}, {7, 18}, {13, 6}}, 1.7, Fill("#7d88cf"));
  // Snow on the far peaks: the same ridge, clipped low by a second ridge drawn in the mountain colour.
  s += RidgeShape(w, 384, 250, {{3, 28}, {8, 10}}, 0.9, Fill("#6a74bd"));
  return s;
}

std::string Hills() {
  const double w = 1024;
  std::string s = RidgeShape(w, 320, 150, {{3, 30}, {6, 14}}, 0.5, Fill("#4fa35a"));
  Scatter r(81);
  for (int i = 0; i < 14; ++i) {
    const double x = r.Range(0, w);
    const double k = r.Range(0.7, 1.2);
    // Uses the same waves, base and phase as the back ridge above, so each tree stands on its
    // line; the two must change together. The trunk reaches 2 * k below this point, which hides
    // its flat foot on a slope. The nearer hills come afterwards and may cover the trees.
    const double y = 150 + Ridge(x, w, {{3, 30}, {6, 14}}, 0.5);
    s += Wrapped(x, y, w, 0, false, [&](double px, double py) {
      return Rect(px - 3 * k, py - 16 * k, 6 * k, 18 * k, 2, Fill("#5b3f2e")) +
             Circle(px, py - 28 * k, 16 * k, Fill("#3d8c4a")) + Circle(px - 5 * k, py - 33 * k, 8 * k, Fill("#5cb05e"));
    });
  }
  s += RidgeShape(w, 320, 220, {{2, 24}, {5, 12}, {9, 5}}, 2.1, Fill("#66bd5a"));
  s += RidgeShape(w, 320, 268, {{4, 10}, {7, 6}}, 0.1, Fill("#4e9b47"));
  return s;
}

std::string Acid(int f) {
  const double w = 128;
  std::string s = Rect(0, 0, w, w, 0, Fill("#3fc42a", 0.72));
  for (int band = 0; band < 2; ++band) {
    Path p;
    const double y0 = 32 + band * 64;
    p.M(0, y0);
    // One period fits the tile, and each frame shifts the wave by a quarter of it, so frame 4
    // would equal frame 0. The 0.5 makes the second band run in opposite phase to the first.
    for (int x = 0; x <= 128; x += 4) p.L(x, y0 + 6 * std::sin(2 * kPi * (x / w + f / 4.0 + band * 0.5)));
    s += PathShape(p.str(), Stroke("#9cf56a", 7));
  }
  Scatter r(91);
  for (int i = 0; i < 9; ++i) {
    const double x = r.Range(0, w);
    const double y0 = r.Range(0, w);
    const double radius = r.Range(2.5, 6);
    // Bubbles rise one quarter of the tile per frame, so four frames loop without a jump.
    const double y = std::fmod(y0 - f * w / 4 + 2 * w, w);
    s += Wrapped(x, y, w, w, true, [&](double px, double py) {
      return Circle(px, py, radius, Paint{"#c8ff9a", "#2f9a2a", 1.5, 0.9}) +
             Circle(px - radius * 0.35, py - radius * 0.35, radius * 0.3, Fill("#ffffff", 0.8));
    });
  }
  return s;
}

std::string AcidSurface(int f) {
  const double w = 128;
  Path p;
  p.M(0, 32);
  for (int x = 0; x <= 128; x += 4) {
    // Two waves with 2 and 3 periods travel in opposite directions, so the surface changes shape
    // and does not just slide. Each moves a quarter period per frame, which closes the loop after
    // four. The height stays between 14 - 6 = 8 and 14 + 6 = 20.
    p.L(x, 14 + 4 * std::sin(2 * kPi * (2 * x / w - f / 4.0)) + 2 * std::sin(2 * kPi * (3 * x / w + f / 4.0)));
  }
  p.L(w, 32).Z();
  std::string s = PathShape(p.str(), Fill("#3fc42a", 0.72));
  s += PathShape(p.str(), Stroke("#c8ff9a", 3));
  return s;
}

}  // namespace

void AddWorld(Atlas& atlas) {
  // The table holds plain function pointers, so it takes only drawings without parameters; Acid
  // and AcidSurface need a frame number and get their own loops.
  const struct {
    const char* name;
    std::string (*draw)();
  } fills[] = {{"EarthFill", EarthFill}, {"RockFill", RockFill}, {"SandFill", SandFill}, {"TunnelWall", TunnelWall}};
  for (const auto& fill : fills) {
    Sheet s = Texture(fill.name, "terrain", 256, 256);
    s.frames.push_back(fill.draw());
    atlas.Add(std::move(s));
  }
  Sheet grass = Texture("GrassEdge", "terrain", 256, 48);
  // Marks the ground line inside the sheet: the bright strip ends at y = 4 and GrassEdge moves
  // everything down by 14, which makes 18. A change to that shift must be repeated here.
  grass.points["surface"] = {0, 18};
  grass.frames.push_back(GrassEdge());
  atlas.Add(std::move(grass));
  Sheet crust = Texture("CrustEdge", "terrain", 256, 32);
  crust.points["surface"] = {0, 4};
  crust.frames.push_back(CrustEdge());
  atlas.Add(std::move(crust));

  Sheet sky = Texture("BgSky", "backgrounds", 512, 512);
  // The id must match the one Sky fills with. The gradient spans the full 512 px height, so the
  // sky repeats sideways but not from top to bottom.
  sky.defs = LinearGradient("sky", 0, 0, 0, 512, {{0, "#4fb8ff"}, {0.7, "#a9e2ff"}, {1, "#dff5ff"}});
  sky.frames.push_back(Sky());
  atlas.Add(std::move(sky));
  Sheet mountains = Texture("BgMountains", "backgrounds", 1024, 384);
  mountains.frames.push_back(Mountains());
  atlas.Add(std::move(mountains));
  Sheet hills = Texture("BgHills", "backgrounds", 1024, 320);
  hills.frames.push_back(Hills());
  atlas.Add(std::move(hills));

  Sheet acid = Texture("Acid", "zone", 128, 128);
  acid.fps = 6;
  // The count of four belongs to the quarter steps in Acid and AcidSurface. Another count here
  // without a change to those steps would make the loop jump.
  for (int f = 0; f < 4; ++f) acid.frames.push_back(Acid(f));
  atlas.Add(std::move(acid));
  Sheet surface = Texture("AcidSurface", "zone", 128, 32);
  surface.fps = 6;
  for (int f = 0; f < 4; ++f) surface.frames.push_back(AcidSurface(f));
  atlas.Add(std::move(surface));
}

}  // namespace art
