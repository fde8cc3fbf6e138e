// Match HUD pictures: the translucent plates behind the clock, counters and messages, the lineup cards (the
// local player's in gold), the burst behind the countdown numbers, the small HUD icons, the end-of-match
// ribbons and the white pip the dry-shot flash tints.
#include <cmath>
#include <numbers>

#include "Sheet.h"
#include "Svg.h"

namespace art {
namespace {

constexpr double kPi = std::numbers::pi;

// Sets a centred pivot and leaves frame rate, looping and scale at whatever Sheet starts with.
// Frames, frame names and slice borders are up to the caller.
Sheet HudPicture(const std::string& name, int w, int h) {
  Sheet s;
  s.name = name;
  s.file = "ui/" + name + ".png";
  s.frameWidth = w;
  s.frameHeight = h;
  s.pivot = {w / 2.0, h / 2.0};
  return s;
}

// A dark glassy plate that stretches: the clock, the players counter, the hint and the message lines.
std::string Plate() {
  // Painted back to front: a shadow 3 pixels lower, the plate, then a gloss strip along the top.
  return Rect(2, 5, 124, 57, 26, Fill(kOutline, 0.35)) +
         Rect(2, 2, 124, 57, 26, Paint{"#1b1430", "#ffffff", 2.5, 0.72}) +
         Rect(14, 7, 100, 10, 5, Fill("#ffffff", 0.12));
}

// A lineup card: a deep frame with a lighter stage for the hero and a plate at the bottom for the name.
std::string Card(const std::string& frame, const std::string& stage, const std::string& plate,
                 const std::string& grad) {
  std::string s = Rect(6, 14, 188, 240, 30, Fill(kOutline, 0.55));
  s += Rect(6, 6, 188, 240, 30, Outlined(frame, 6));
  s += Rect(18, 18, 164, 160, 20, Fill(Url(grad)));
  std::string rays;
  for (int i = 0; i < 5; ++i) {
    // Minus a quarter turn points straight up because y grows downwards. The rays are 0.45 radians
    // apart, from 0.9 left of vertical to 0.9 right of it.
    const double a = -kPi / 2 + (i - 2) * 0.45;
    rays += Polygon({{100, 150},
                     {100 + 190 * std::cos(a - 0.12), 150 + 190 * std::sin(a - 0.12)},
                     {100 + 190 * std::cos(a + 0.12), 150 + 190 * std::sin(a + 0.12)}},
                    Fill(stage, 0.22));
  }
  // The rays are 190 long but the stage's top is only 132 above their origin, so without the clip
  // they would spill over the card. The clip path comes from the sheet's defs in AddHud, and the
  // stage outline goes on afterwards to cover the cut edge.
  s += "<g clip-path=\"url(#stageclip)\">" + rays + "</g>";
  s += Rect(18, 18, 164, 160, 20, Stroke(kOutline, 3));
  s += Rect(18, 190, 164, 46, 14, Outlined(plate, 3));
  s += Rect(26, 14, 148, 8, 4, Fill("#ffffff", 0.35));
  return s;
}

// Orange rays behind the countdown number.
std::string Burst() {
  std::string s;
  for (int i = 0; i < 12; ++i) {
    // Rays are 30 degrees apart and about 18 wide, leaving gaps of about 12. An even count lets
    // the two colours alternate all the way round.
    const double a = i * kPi / 6;
    s += Polygon({{128, 128},
                  {128 + 124 * std::cos(a - 0.16), 128 + 124 * std::sin(a - 0.16)},
                  {128 + 124 * std::cos(a + 0.16), 128 + 124 * std::sin(a + 0.16)}},
                 Fill(i % 2 ? "#ffb41f" : "#ff7b2e", 0.85));
  }
  s += Circle(128, 132, 78, Fill(kOutline, 0.5));
  s += Circle(128, 128, 78, Outlined("#ffc629", 7));
  s += Circle(128, 128, 62, Fill("#ff9a1f"));
  s += PathShape(Path().M(76, 104).Q(92, 66, 136, 60).str(), Stroke("#fff1a8", 9));
  return s;
}

// The end-of-match ribbon: a wide band with folded tails, in the result's colours, under a row of stars.
std::string Ribbon(const std::string& band, const std::string& dark, const std::string& light, int stars) {
  std::string s;
  for (double side : {1.0, -1.0}) {
    // Measures from the left edge for one tail and from the right for the other: px(8) is 8, then
    // 632. The tails are drawn first so the band, from x = 70 to 570, covers their inner ends.
    const double x = side > 0 ? 0 : 640;
    auto px = [x, side](double dx) { return x + side * dx; };
    s += Polygon({{px(8), 96}, {px(92), 96}, {px(92), 186}, {px(8), 186}, {px(42), 141}}, Outlined(dark, 5));
    s += Polygon({{px(70), 166}, {px(92), 186}, {px(92), 166}}, Fill(kOutline, 0.6));
  }
  s += Rect(70, 66, 500, 108, 14, Fill(kOutline, 0.45));
  s += Rect(70, 60, 500, 108, 14, Outlined(band, 6));
  s += Rect(86, 70, 468, 18, 9, Fill(light, 0.55));
  s += Rect(70, 146, 500, 22, 0, Fill(dark, 0.35));
  for (int i = 0; i < stars; ++i) {
    // Centres the row on x = 320: three stars land at 242, 320 and 398, one lands at 320, and zero
    // skips the loop.
    const double cx = 320 + (i - (stars - 1) / 2.0) * 78;
    // Only an odd count has a middle star, drawn larger and higher; with two, the stars at 281 and
    // 359 would stay equal.
    const bool middle = stars % 2 == 1 && i == (stars - 1) / 2;
    s += PathShape(StarPath(cx, middle ? 44 : 54, middle ? 36 : 27, middle ? 16 : 12, 5), Outlined("#ffd23f", 4));
  }
  return s;
}

// The index order has to agree with frameNames in AddHud, whose loop also fixes the count at
// three. An index outside 0 to 2 gives an empty string.
std::string HudIcon(int index) {
  switch (index) {
    case 0:  // Players: two heads, the front one brighter
      // The rear figure is drawn first so the white one overlaps it.
      return Circle(40, 22, 11, Outlined("#a8ccff", 3)) +
             PathShape(Path().M(22, 54).Q(24, 34, 40, 34).Q(56, 34, 58, 54).Z().str(), Outlined("#a8ccff", 3)) +
             Circle(26, 26, 12, Outlined("#ffffff", 3)) +
             PathShape(Path().M(6, 58).Q(8, 38, 26, 38).Q(44, 38, 46, 58).Z().str(), Outlined("#ffffff", 3));
    case 1:  // Skull: a defeat
      return PathShape(Path()
                           .M(12, 30)
                           .Q(12, 8, 32, 8)
                           .Q(52, 8, 52, 30)
                           .Q(52, 42, 44, 46)
                           .L(44, 56)
                           .L(20, 56)
                           .L(20, 46)
                           .Q(12, 42, 12, 30)
                           .Z()
                           .str(),
                       Outlined("#f2f4fa", 3)) +
             Circle(24, 30, 6, Fill(kOutline)) + Circle(40, 30, 6, Fill(kOutline)) +
             Polygon({{32, 36}, {36, 43}, {28, 43}}, Fill(kOutline)) + Line(27, 50, 27, 56, kOutline, 2) +
             Line(37, 50, 37, 56, kOutline, 2);
    case 2:  // Clock
      return Circle(32, 34, 24, Outlined("#ffffff", 4)) + Rect(26, 2, 12, 8, 2, Fill("#ffffff")) +
             Line(32, 34, 32, 20, kOutline, 4) + Line(32, 34, 42, 38, kOutline, 4) + Circle(32, 34, 3, Fill(kOutline));
    default: return {};
  }
}

}  // namespace

void AddHud(Atlas& atlas) {
  Sheet plate = HudPicture("HudPlate", 128, 64);
  plate.frames.push_back(Plate());
  // The 28 is the plate's inset of 2 plus its corner radius of 26, so it has to follow any change
  // to those numbers in Plate().
  plate.slice = {28, 26, 28, 26};
  atlas.Add(std::move(plate));

  const struct {
    const char* name;
    const char* frame;
    const char* stage;
    const char* plate;
    const char* top;
    const char* bottom;
  } cards[] = {{"LineupCard", "#5b5fa8", "#c9d2ff", "#2b2450", "#4a5cc4", "#2b2f70"},
               {"LineupCardLocal", "#ffc629", "#fff1a8", "#b86a08", "#ffb020", "#c4621c"}};
  for (const auto& c : cards) {
    Sheet card = HudPicture(c.name, 200, 260);
    // Each card's sheet carries its own gradient and clip path under the same ids. The clip
    // rectangle repeats the stage rectangle in Card(), and the gradient runs from its top at 18 to
    // its bottom at 178, so the three have to change together.
    card.defs =
        LinearGradient("stage", 0, 18, 0, 178, {{0, c.top}, {1, c.bottom}}) +
        "<clipPath id=\"stageclip\"><rect x=\"18\" y=\"18\" width=\"164\" height=\"160\" rx=\"20\"/></clipPath>";
    card.frames.push_back(Card(c.frame, c.stage, c.plate, "stage"));
    atlas.Add(std::move(card));
  }

  Sheet burst = HudPicture("CountdownBurst", 256, 256);
  burst.frames.push_back(Burst());
  atlas.Add(std::move(burst));

  Sheet icons = HudPicture("HudIcons", 64, 64);
  icons.frameNames = {"Players", "Skull", "Clock"};
  for (int i = 0; i < 3; ++i) icons.frames.push_back(HudIcon(i));
  atlas.Add(std::move(icons));

  Sheet ribbon = HudPicture("ResultRibbon", 640, 200);
  // Names pair with the pushes below by position.
  ribbon.frameNames = {"Victory", "Defeat", "Timed"};
  ribbon.frames.push_back(Ribbon("#ffb020", "#b86a08", "#fff1a8", 3));
  ribbon.frames.push_back(Ribbon("#7c84a8", "#454b6b", "#c9cee6", 0));
  ribbon.frames.push_back(Ribbon("#3a8dff", "#1f5cc4", "#a8ccff", 1));
  atlas.Add(std::move(ribbon));

  Sheet flash = HudPicture("ReloadPipFlash", 24, 40);
  flash.frames.push_back(Rect(1.5, 1.5, 21, 37, 7, Fill("#ffffff")));
  atlas.Add(std::move(flash));
}

}  // namespace art
