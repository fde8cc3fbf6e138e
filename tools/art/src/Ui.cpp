// Menu and HUD pictures: currencies, tokens, hero pictures, buttons and panels that stretch (nine-slice),
// the touch controls, small icons, the logo and the game icon.
#include <cmath>
#include <numbers>

#include "Cosmetics.h"
#include "Heroes.h"
#include "Svg.h"
#include "Sheet.h"
#include "Weapons.h"

namespace art {
namespace {

// Builds the menu and HUD sheets from strings of SVG markup. Small drawing functions return the
// art for one frame, Picture wraps such a string in a Sheet, and AddUi, the entry point for other
// code, adjusts slices, pivots, frame names and definitions before handing the sheet to the atlas.
// Art and definitions meet only through ids: a frame that refers to face, frame, hurt or iconsky
// needs the sheet's defs to hold that id. Later shapes cover earlier ones, so the order in which
// the strings are joined is part of each picture.
constexpr double kPi = std::numbers::pi;

// Makes a one-frame sheet with its pivot in the centre; dividing by 2.0 keeps the half pixel of an
// odd size. Callers that need another pivot, more frames, a slice or defs set them on the result
// before it goes to the atlas.
Sheet Picture(const std::string& name, int w, int h, std::string art, const std::string& folder = "ui/") {
  Sheet s;
  s.name = name;
  s.file = folder + name + ".png";
  s.frameWidth = w;
  s.frameHeight = h;
  s.pivot = {w / 2.0, h / 2.0};
  s.frames.push_back(std::move(art));
  return s;
}

std::string Coin() {
  // The dark disc has the same radius as the gold one but sits 6 px lower, so a crescent of it
  // shows as the coin's thickness. Its lowest point, 68 + 54 = 122, still fits the 128 px frame.
  std::string s = Circle(64, 68, 54, Fill("#c07a10"));
  s += Circle(64, 62, 54, Outlined("#ffc629", 5));
  s += Circle(64, 62, 42, Paint{"#ffb41f", "#e89a10", 4, 1});
  s += Ellipse(64, 70, 14, 11, Fill("#d98a0b"));
  for (auto [x, y] : {std::pair{46.0, 52.0}, {58.0, 44.0}, {70.0, 44.0}, {82.0, 52.0}}) {
    s += Ellipse(x, y, 6, 7.5, Fill("#d98a0b"));
  }
  s += PathShape(Path().M(30, 48).Q(36, 26, 58, 22).str(), Stroke("#fff1a8", 6));
  return s;
}

std::string Trophy() {
  // Each handle is stroked twice along one path, 12 px dark and then 6 px gold, which leaves a 3
  // px rim on both sides. A change to the curve must go into both strokes. The cup is painted
  // afterwards and hides the ends of the handles.
  std::string s = PathShape(Path().M(34, 30).Q(12, 26, 16, 46).Q(20, 62, 42, 62).str(), Stroke(kOutline, 12));
  s += PathShape(Path().M(94, 30).Q(116, 26, 112, 46).Q(108, 62, 86, 62).str(), Stroke(kOutline, 12));
  s += PathShape(Path().M(34, 30).Q(12, 26, 16, 46).Q(20, 62, 42, 62).str(), Stroke("#ffc629", 6));
  s += PathShape(Path().M(94, 30).Q(116, 26, 112, 46).Q(108, 62, 86, 62).str(), Stroke("#ffc629", 6));
  s += PathShape(Path().M(30, 16).L(98, 16).Q(98, 76, 64, 80).Q(30, 76, 30, 16).Z().str(), Outlined("#ffc629", 5));
  s += PathShape(Path().M(40, 24).Q(40, 60, 56, 70).str(), Stroke("#fff1a8", 6));
  s += Rect(56, 78, 16, 14, 2, Outlined("#e89a10", 4));
  s += Rect(36, 92, 56, 20, 5, Outlined("#a0522d", 5));
  s += Rect(46, 98, 36, 8, 2, Fill("#ffc629"));
  s += PathShape(StarPath(64, 44, 16, 7, 5), Outlined("#fff6c0", 3));
  return s;
}

std::string Token(HeroKind kind, const std::string& colour, const std::string& dark) {
  // A six-sided badge in the hero's colour with the hero's face on it.
  std::vector<std::pair<double, double>> hex;
  for (int i = 0; i < 6; ++i) {
    // The -90 puts the first corner at the top, because y grows downwards: i = 0 gives (64, 8) and
    // i = 1 gives about (112.5, 36).
    const double a = (60 * i - 90) * kPi / 180;
    hex.push_back({64 + 56 * std::cos(a), 64 + 56 * std::sin(a)});
  }
  std::vector<std::pair<double, double>> inner;
  // Pulls each corner a fifth of the way to the centre, so (64, 8) becomes (64, 19.2). AddUi
  // writes out these six inner points as the face clip path, so a change to the radius 56 or to
  // 0.8 must be made there as well.
  for (const auto& [x, y] : hex) inner.push_back({64 + (x - 64) * 0.8, 64 + (y - 64) * 0.8});
  std::string s = Group(Polygon(hex, Fill(dark)), Translate(0, 5));
  s += Polygon(hex, Outlined(colour, 5));
  s += Polygon(inner, Fill(dark));
  // The clip sits on an outer group to stay in badge coordinates, while the inner transform scales
  // only the hero. As x becomes 1.6x - 43 and y becomes 1.6y - 20, the hero's point (66.9, 52.5)
  // lands on the badge centre.
  s += "<g clip-path=\"url(#face)\">" + Group(DrawHero(kind, Pose{}), "translate(-43 -20) scale(1.6 1.6)") + "</g>";
  // Comes after the hero so that the line covers the hard edge left by the clip.
  s += Polygon(inner, Stroke(kOutline, 4));
  return s;
}

std::string Portrait(HeroKind kind, const std::string& colour, const std::string& light) {
  std::string s = Rect(8, 16, 240, 232, 40, Fill("#000000", 0.25));
  s += Rect(8, 8, 240, 232, 40, Outlined(colour, 6));
  s += Rect(20, 20, 216, 208, 30, Fill(light));
  for (int i = 0; i < 6; ++i) {
    const double a = kPi * i / 3;
    // A ray starts every 60 degrees and spans 0.4 radians, about 23 degrees, which leaves gaps of
    // about 37 degrees.
    s += Polygon({{128, 124}, {128 + 200 * std::cos(a), 124 + 200 * std::sin(a)},
                  {128 + 200 * std::cos(a + 0.4), 124 + 200 * std::sin(a + 0.4)}},
                 Fill("#ffffff", 0.18));
  }
  // The clip named frame repeats the inset rectangle above, at (20, 20) and 216 by 208, so the two
  // must change together. The rectangle's centre is (128, 124), and the hero's point (72, 60)
  // lands there: 2.5 * 72 - 52 = 128 and 2.5 * 60 - 26 = 124.
  s += "<g clip-path=\"url(#frame)\">" + Group(DrawHero(kind, Pose{}), "translate(-52 -26) scale(2.5 2.5)") + "</g>";
  // The rays run out across the border, so its outline is stroked once more on top of them.
  s += Rect(8, 8, 240, 232, 40, Stroke(kOutline, 6));
  return s;
}

// The face ends at y = 76 and the dark rim at y = 86, so 10 px of the rim show below the face and
// make the button look raised. Across the width, the round ends reach at most 22 + 9 = 31 px in,
// which keeps them inside the slice margins set in AddUi.
std::string Button(const std::string& colour, const std::string& dark, const std::string& light) {
  return Rect(4, 10, 184, 82, 26, Fill(kOutline)) + Rect(4, 4, 184, 82, 26, Outlined(dark, 4)) +
         Rect(8, 6, 176, 70, 22, Fill(colour)) + Rect(22, 12, 148, 18, 9, Fill(light, 0.7));
}

// The opacity goes to the group and not to the single rectangles, so a see-through panel fades as
// one picture and its layers do not show through each other.
std::string Panel(const std::string& colour, const std::string& inner, double opacity) {
  return Group(Rect(4, 4, 184, 184, 36, Outlined(colour, 5)) + Rect(16, 16, 160, 160, 26, Fill(inner)) +
                   Rect(16, 16, 160, 160, 26, Stroke("#ffffff", 2.5)),
               "", opacity);
}

// The index is the frame's position in the Icons sheet, so the case numbers must agree with the
// frameNames list in AddUi; the order in which the cases stand here does not matter. A number
// without a case returns an empty string, which would become a blank frame.
std::string Icon(int index) {
  const std::string white = "#ffffff";
  switch (index) {
    case 0:  // Jump: an up arrow over a burst of dust
      return Ellipse(64, 104, 34, 8, Fill("#ffffff", 0.5)) +
             Polygon({{64, 14}, {104, 58}, {80, 58}, {80, 96}, {48, 96}, {48, 58}, {24, 58}}, Outlined(white, 6));
    case 1: {  // Grenade
      std::string s = Circle(60, 72, 36, Outlined("#4f9a3a", 6));
      s += Line(26, 72, 94, 72, "#3a7a2a", 5) + Line(60, 38, 60, 106, "#3a7a2a", 5);
      s += Circle(48, 60, 9, Fill("#8fd06a"));
      s += Rect(46, 22, 28, 18, 5, Outlined("#5b6380", 5));
      s += PathShape(Path().M(72, 28).Q(104, 22, 96, 60).str(), Stroke(kOutline, 12));
      s += PathShape(Path().M(72, 28).Q(104, 22, 96, 60).str(), Stroke("#8b94b3", 6));
      s += Circle(36, 24, 10, Stroke(kOutline, 5));
      return s;
    }
    case 2: {  // Melee: the shovel, swung
      // SVG applies the rightmost transform first: the shovel is drawn lying flat, moved 4 px left
      // and then turned 40 degrees anticlockwise about the icon's centre.
      std::string s = Group(Line(20, 64, 76, 64, "#b0703a", 12, 5) + Line(14, 50, 14, 78, "#b0703a", 12, 5) +
                                PathShape(Path().M(74, 44).L(96, 42).Q(124, 48, 126, 64).Q(124, 80, 96, 86).L(74, 84)
                                              .Z().str(),
                                          Outlined("#c3cadb", 6)),
                            "rotate(-40 64 64) translate(-4 0)");
      s += PathShape(Path().M(24, 110).Q(70, 120, 110, 86).str(), Stroke("#ffffff", 6));
      return s;
    }
    case 3:  // Lock
      // A 20 px dark stroke under a 10 px light one gives the open shackle a 5 px rim. Its ends at
      // y = 58 vanish under the body, which starts at y = 54 and so must be painted later.
      return PathShape(Path().M(40, 58).L(40, 42).Q(40, 18, 64, 18).Q(88, 18, 88, 42).L(88, 58).str(),
                       Stroke(kOutline, 20)) +
             PathShape(Path().M(40, 58).L(40, 42).Q(40, 18, 64, 18).Q(88, 18, 88, 42).L(88, 58).str(),
                       Stroke("#c3cadb", 10)) +
             Rect(24, 54, 80, 62, 12, Outlined("#ffc629", 6)) + Circle(64, 80, 9, Fill(kOutline)) +
             Rect(60, 82, 8, 18, 3, Fill(kOutline));
    case 4:  // Star
      return PathShape(StarPath(64, 68, 56, 26, 5), Outlined("#ffd23f", 6)) +
             PathShape(Path().M(50, 40).L(58, 26).str(), Stroke("#fff6c0", 6));
    case 5:  // Check
      return Polygon({{18, 66}, {38, 46}, {54, 62}, {94, 20}, {114, 40}, {54, 100}}, Outlined("#5bd94a", 6));
    case 6:  // Close
      return Group(Rect(52, 10, 24, 108, 6, Outlined("#ff5a4a", 6)) + Rect(10, 52, 108, 24, 6, Fill("#ff5a4a")) +
                       Rect(52, 52, 24, 24, 0, Fill("#ff5a4a")),
                   "rotate(45 64 64)") +
             Group(Rect(10, 52, 108, 24, 6, Stroke(kOutline, 6)), "rotate(45 64 64)");
    case 7:  // Back
      return Polygon({{14, 64}, {60, 18}, {60, 44}, {112, 44}, {112, 84}, {60, 84}, {60, 110}}, Outlined(white, 6));
    case 8:  // Play
      return Polygon({{34, 16}, {112, 64}, {34, 112}}, Outlined(white, 7));
    case 9:  // Emote
      return Circle(64, 60, 48, Outlined("#ffffff", 6)) + Polygon({{26, 90}, {16, 120}, {50, 102}}, Fill("#ffffff")) +
             Circle(46, 50, 7, Fill(kOutline)) + Circle(82, 50, 7, Fill(kOutline)) +
             PathShape(Path().M(40, 70).Q(64, 94, 88, 70).str(), Stroke(kOutline, 7));
    case 11:  // Alert: the "something new" badge
      return Circle(64, 64, 50, Outlined("#ff3b4e", 6)) + Rect(56, 30, 16, 44, 7, Fill("#ffffff")) +
             Circle(64, 92, 9, Fill("#ffffff"));
    case 12:  // Upgrade
      return Circle(64, 64, 50, Outlined("#5bd94a", 6)) +
             Polygon({{64, 26}, {94, 60}, {76, 60}, {76, 100}, {52, 100}, {52, 60}, {34, 60}}, Outlined(white, 5));
    case 13:  // Plus
      return Rect(50, 14, 28, 100, 8, Outlined("#5bd94a", 6)) + Rect(14, 50, 100, 28, 8, Outlined("#5bd94a", 6)) +
             Rect(53, 53, 22, 22, 0, Fill("#5bd94a"));
    case 14:  // Arrow: the tutorial's "this way"
      return Polygon({{10, 44}, {70, 44}, {70, 16}, {120, 64}, {70, 112}, {70, 84}, {10, 84}}, Outlined("#ffe14d", 6));
    case 15: {  // Hand: the tutorial's pointing finger
      std::string s = Rect(50, 14, 22, 60, 11, Outlined("#ffd9b8", 5));
      s += PathShape(Path().M(40, 60).Q(36, 50, 46, 50).L(96, 56).Q(108, 58, 106, 76).L(100, 104)
                         .Q(96, 118, 80, 118).L(56, 118).Q(42, 116, 38, 100).Z().str(), Outlined("#ffd9b8", 5));
      // Fills the finger again without an outline. Otherwise the top line of the fist, which
      // crosses the finger at about y = 50 to 53, would cut it off from the hand.
      s += Rect(50, 14, 22, 50, 11, Fill("#ffd9b8"));
      s += Line(74, 64, 74, 80, "#d9a57e", 3) + Line(88, 66, 88, 82, "#d9a57e", 3);
      return s;
    }
    case 10: {  // Settings gear
      std::string s;
      for (int i = 0; i < 8; ++i) {
        // One tooth at the top is turned about the centre in steps of 45 degrees. It reaches
        // inwards to 26 px from the centre, so the disc of radius 38 painted afterwards hides its
        // inner end.
        s += Group(Rect(54, 8, 20, 30, 4, Outlined("#c3cadb", 5)), Rotate(45.0 * i, 64, 64));
      }
      return s + Circle(64, 64, 38, Outlined("#c3cadb", 6)) + Circle(64, 64, 16, Outlined("#6b6f80", 5));
    }
    default:
      return {};
  }
}

std::string JoystickBase() {
  std::string s = Circle(128, 128, 120, Paint{"#1b1430", "#ffffff", 6, 0.45});
  s += Circle(128, 128, 84, Stroke("#ffffff", 3));
  for (int i = 0; i < 4; ++i) {
    // The arrow lies between 92 and 112 px from the centre, which keeps it in the band between the
    // inner ring at 84 and the rim at 120 in all four directions.
    s += Group(Polygon({{128, 16}, {144, 36}, {112, 36}}, Fill("#ffffff", 0.8)), Rotate(90.0 * i, 128, 128));
  }
  return s;
}

std::string JoystickKnob() {
  return Circle(64, 68, 54, Fill(kOutline, 0.5)) + Circle(64, 62, 54, Outlined("#f2f4fa", 5)) +
         Circle(64, 62, 40, Fill("#d9dde8")) + Ellipse(52, 44, 22, 12, Fill("#ffffff", 0.9));
}

std::string AppIcon(const std::string& crown) {
  // Painted from back to front: sky, sun, ground, grass, burrow hole, mole, and then a second
  // piece of ground. The sky fill needs the iconsky gradient that AddUi puts into the sheet's
  // defs.
  std::string s = Rect(0, 0, 512, 512, 96, Fill(Url("iconsky")));
  s += Circle(400, 110, 50, Fill("#fff3b0", 0.9));
  s += PathShape(Path().M(0, 330).Q(128, 290, 256, 320).Q(384, 350, 512, 310).L(512, 416).Q(512, 512, 416, 512)
                     .L(96, 512).Q(0, 512, 0, 416).Z().str(), Fill("#8b5a34"));
  s += PathShape(Path().M(0, 330).Q(128, 290, 256, 320).Q(384, 350, 512, 310).L(512, 350).Q(384, 390, 256, 360)
                     .Q(128, 330, 0, 370).Z().str(), Fill("#58b847"));
  s += Ellipse(250, 410, 160, 40, Fill("#3d261b"));
  // The mole bursts out of his burrow wearing the crown.
  const Point hat = HatPoint(HeroKind::Mole, Pose{});
  // The crown is placed in the mole's own coordinates, inside the scaled group, so it grows with
  // him. The offset puts the point (32, 54) of the crown's art on the hat point.
  s += Group(DrawHero(HeroKind::Mole, Pose{}) + Group(crown, Translate(hat.x - 32, hat.y - 54)),
             "translate(30 70) scale(3.4 3.4)");
  // This front piece of earth covers the mole's lower part, so he seems to stand in the hole. It
  // has to follow him in the string and uses the same colour as the ground behind.
  s += PathShape(Path().M(60, 410).Q(250, 470, 440, 410).Q(470, 420, 512, 410).L(512, 416).Q(512, 512, 416, 512)
                     .L(96, 512).Q(0, 512, 0, 416).L(0, 410).Q(30, 420, 60, 410).Z().str(), Fill("#8b5a34"));
  s += PathShape(Path().M(60, 410).Q(250, 470, 440, 410).str(), Stroke("#6d4426", 6));
  s += Circle(150, 470, 16, Outlined("#b08458", 4)) + Circle(360, 480, 12, Outlined("#c9a27a", 4));
  // A stroke is centred on its path, so 8 px on a rectangle inset by 4 px fills just the outer 8
  // px and nothing is cut off at the edge.
  s += Rect(4, 4, 504, 504, 94, Stroke(kOutline, 8));
  return s;
}

std::string Logo() {
  // Prints the words three times: a dark copy 8 px lower as a shadow, a dark copy with an 18 px
  // stroke as the outline, and the coloured letters last. Filling last keeps the inner half of the
  // stroke from thinning the letters, so 9 px of outline show around them. The words go into the
  // markup as they are, so characters such as & or < would have to be escaped by the caller.
  auto text = [](const std::string& words, double y, double size, const std::string& colour) {
    // With the middle anchor, x = 384 centres each line in the 768 px sheet. The look depends on
    // the named font being available where the SVG is drawn.
    const std::string attrs = " x=\"384\" y=\"" + Num(y) + "\" font-family=\"DejaVu Sans\" font-weight=\"bold\" "
                              "font-size=\"" + Num(size) + "\" text-anchor=\"middle\"";
    return "<text" + attrs + " fill=\"" + kOutline + "\" stroke=\"" + kOutline +
           "\" stroke-width=\"18\" stroke-linejoin=\"round\" transform=\"translate(0 8)\">" + words + "</text>" +
           "<text" + attrs + " fill=\"" + kOutline + "\" stroke=\"" + kOutline +
           "\" stroke-width=\"18\" stroke-linejoin=\"round\">" + words + "</text>" + "<text" + attrs + " fill=\"" +
           colour + "\">" + words + "</text>";
  };
  return text("BURROW", 112, 104, "#ffc629") + text("BRAWL", 222, 104, "#ff7b2e");
}

}  // namespace

void AddUi(Atlas& atlas) {
  atlas.Add(Picture("Coin", 128, 128, Coin()));
  atlas.Add(Picture("Trophy", 128, 128, Trophy()));

  const struct {
    const char* token;
    HeroKind kind;
    const char* colour;
    const char* dark;
    const char* light;
  } heroes[] = {{"ShotgunnerToken", HeroKind::Mole, "#ffb020", "#b86a08", "#ffe08a"},
                {"RiflerToken", HeroKind::Fox, "#2f7de1", "#1c4aa0", "#a8ccff"},
                {"SniperToken", HeroKind::Vole, "#3cae63", "#1f7040", "#b4efc6"}};
  // The index also picks the name from kHeroes, so this table must keep the same order, or a
  // portrait would be filed under another hero's name.
  for (int i = 0; i < 3; ++i) {
    const auto& h = heroes[i];
    Sheet token = Picture(h.token, 128, 128, Token(h.kind, h.colour, h.dark));
    // The inner hexagon from Token with its numbers worked out, for example 64 + 56 * cos(30
    // degrees) * 0.8 = 102.8.
    token.defs = "<clipPath id=\"face\"><polygon points=\"64,19.2 102.8,41.6 102.8,86.4 64,108.8 25.2,86.4 "
                 "25.2,41.6\"/></clipPath>";
    atlas.Add(std::move(token));

    Sheet portrait = Picture(std::string("Portrait") + kHeroes[i].name, 256, 248, Portrait(h.kind, h.colour, h.light));
    portrait.defs = "<clipPath id=\"frame\"><rect x=\"20\" y=\"20\" width=\"216\" height=\"208\" rx=\"30\"/></clipPath>";
    atlas.Add(std::move(portrait));

    Sheet icon = Picture(std::string("HeroIcon") + kHeroes[i].name, 128, 128, DrawHero(h.kind, Pose{}));
    // Replaces the centred pivot from Picture with one near the bottom of the frame, still in the
    // middle across.
    icon.pivot = {64, 120};
    icon.rasterScale = 2;
    atlas.Add(std::move(icon));
  }

  const struct {
    const char* name;
    const char* colour;
    const char* dark;
    const char* light;
  } buttons[] = {{"ButtonGreen", "#5bd94a", "#2f9a2a", "#b8f5a0"}, {"ButtonBlue", "#3a8dff", "#1f5cc4", "#a8ccff"},
                 {"ButtonOrange", "#ffa21f", "#d06a0b", "#ffe08a"}, {"ButtonRed", "#ff5a4a", "#c42f2a", "#ffb0a8"},
                 {"ButtonPurple", "#a66cff", "#6a3fc4", "#dcc4ff"}, {"ButtonGrey", "#a9adbd", "#6b6f80", "#e3e5ee"}};
  for (const auto& b : buttons) {
    Sheet button = Picture(b.name, 192, 96, Button(b.colour, b.dark, b.light));
    button.slice = {40, 36, 40, 40};
    atlas.Add(std::move(button));
  }
  Sheet panel = Picture("Panel", 192, 192, Panel("#fff4e0", "#ffe9c4", 1));
  // The corner curves end 4 + 36 = 40 px in on the outer rectangle and 16 + 26 = 42 px in on the
  // inner one. Margins of 56 therefore hold whole corners, and only straight edges stretch.
  panel.slice = {56, 56, 56, 56};
  atlas.Add(std::move(panel));
  Sheet dark = Picture("PanelDark", 192, 192, Panel("#2b2450", "#3a3170", 0.92));
  dark.slice = {56, 56, 56, 56};
  atlas.Add(std::move(dark));
  Sheet slot = Picture("Slot", 128, 128, Rect(4, 8, 120, 116, 24, Fill(kOutline)) +
                                           Rect(4, 4, 120, 116, 24, Outlined("#d9ddf0", 4)) +
                                           Rect(14, 14, 100, 96, 16, Fill("#b9c0e0")));
  // The deepest curve is at the bottom of the inner rectangle, 18 + 16 = 34 px in, just inside the
  // margin of 36.
  slot.slice = {36, 36, 36, 36};
  atlas.Add(std::move(slot));
  Sheet barBack = Picture("BarBack", 96, 32, Rect(2, 2, 92, 28, 12, Outlined("#2b2450", 3)));
  barBack.slice = {16, 14, 16, 14};
  atlas.Add(std::move(barBack));
  const struct {
    const char* name;
    const char* colour;
    const char* light;
  } fills[] = {{"BarFillGreen", "#5bd94a", "#b8f5a0"}, {"BarFillGold", "#ffc629", "#fff1a8"},
               {"BarFillRed", "#ff5a4a", "#ffb0a8"}, {"BarFillBlue", "#3a8dff", "#a8ccff"}};
  for (const auto& f : fills) {
    // The fill starts at 5 px where BarBack starts at 2 px, so a fill laid over a back of the same
    // size leaves a 3 px border. The two share their slice so that they stretch alike.
    Sheet fill = Picture(f.name, 96, 32, Rect(5, 5, 86, 22, 9, Fill(f.colour)) + Rect(11, 8, 74, 6, 3,
                                                                                      Fill(f.light, 0.8)));
    fill.slice = {16, 14, 16, 14};
    atlas.Add(std::move(fill));
  }
  Sheet pip = Picture("ReloadPip", 24, 40, Rect(3, 3, 18, 34, 6, Outlined("#ffd23f", 3)));
  pip.frames.push_back(Rect(3, 3, 18, 34, 6, Paint{"#2b2450", kOutline, 3, 0.7}));
  // The names go with the frames by position: the outlined gold pip from Picture first, the dark
  // one pushed after it second.
  pip.frameNames = {"Full", "Empty"};
  atlas.Add(std::move(pip));

  atlas.Add(Picture("JoystickBase", 256, 256, JoystickBase()));
  atlas.Add(Picture("JoystickKnob", 128, 128, JoystickKnob()));

  Sheet icons = Picture("Icons", 128, 128, Icon(0));
  icons.frameNames = {"Jump",     "Grenade", "Melee",   "Lock", "Star",  "Check", "Close", "Back", "Play",
                      "Emote",    "Settings", "Alert",  "Upgrade", "Plus", "Arrow", "Hand"};
  // Starts at 1 because Picture already stored frame 0. Taking the count from the names keeps one
  // frame for each name, but a new name also needs its own case in Icon.
  for (int i = 1; i < static_cast<int>(icons.frameNames.size()); ++i) icons.frames.push_back(Icon(i));
  atlas.Add(std::move(icons));

  // A full-screen red edge for the hurt flash; stretched to the screen.
  Sheet hurt = Picture("HurtVignette", 256, 144, Rect(0, 0, 256, 144, 0, Fill(Url("hurt"))));
  // Clear out to 0.45 * 150 = 67.5 px from the centre. The corners lie about 147 px away, so they
  // come close to the full cc alpha, while the middles of the top and bottom edges, 72 px away,
  // are barely tinted.
  hurt.defs = RadialGradient("hurt", 128, 72, 150, {{0.45, "#ff203000"}, {1, "#ff2030cc"}});
  atlas.Add(std::move(hurt));

  atlas.Add(Picture("Logo", 768, 256, Logo()));

  Sheet app = Picture("AppIcon", 512, 512, AppIcon(DrawHat(2)));
  app.defs = LinearGradient("iconsky", 0, 0, 0, 512, {{0, "#4fb8ff"}, {1, "#bfeaff"}});
  atlas.Add(std::move(app));
}

}  // namespace art
