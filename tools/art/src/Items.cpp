// Crates, pickups and portals: the things a match scatters over the map.
#include <cmath>
#include <numbers>

#include "Svg.h"
#include "Sheet.h"
#include "Weapons.h"

namespace art {
namespace {

constexpr double kPi = std::numbers::pi;

// Paints back to front, since later SVG shapes cover earlier ones. The body is centred on (48,
// 49), the point AddItems uses as pivot.
std::string Crate(int damage) {
  const std::string wood = "#c98447";
  const std::string woodDark = "#96592b";
  std::string s = Ellipse(48, 90, 36, 4, Fill("#000000", 0.18));
  s += Rect(8, 10, 80, 78, 6, Outlined(wood, 4));
  for (double y : {28.0, 48.0, 68.0}) s += Line(12, y, 84, y, woodDark, 2.5);
  s += Line(14, 16, 82, 82, woodDark, 7) + Line(14, 16, 82, 82, "#dd9a5c", 3);
  // Stroked again without a fill, so the edge lies over the planks and the diagonal brace but
  // under the corner plates that follow.
  s += Rect(8, 10, 80, 78, 6, Stroke(kOutline, 4));
  for (auto [x, y] : {std::pair{8.0, 10.0}, {70.0, 10.0}, {8.0, 70.0}, {70.0, 70.0}}) {
    // Each plate is 18 wide, so those starting at 70 end at 88, flush with the right and bottom
    // edges of the body. The bolt sits at the plate's middle, hence + 9.
    s += Rect(x, y, 18, 18, 4, Outlined("#8b94b3", 3));
    s += Circle(x + 9, y + 9, 2.5, Fill("#3a3f55"));
  }
  // The star tells players a power-up waits inside.
  const double tilt = damage == 2 ? 18 : 0;
  s += Circle(48, 49, 17, Outlined("#7a3fd0", 3));
  s += PathShape(StarPath(48, 49, 13, 6, 5, tilt), Outlined("#ffe14d", 2.5));
  // Wear adds up: damage 1 gets this block only, damage 2 gets this one and the next, and damage 0
  // gets neither.
  if (damage >= 1) {
    s += PathShape(Path().M(20, 34).L(30, 40).L(26, 48).L(36, 54).str(), Stroke(kOutline, 3));
    s += PathShape(Path().M(70, 60).L(62, 66).L(66, 74).str(), Stroke(kOutline, 3));
    s += Polygon({{88, 40}, {80, 46}, {88, 52}}, Fill("#000000", 0.35));
  }
  if (damage >= 2) {
    s += PathShape(Path().M(60, 14).L(56, 24).L(64, 30).L(58, 40).str(), Stroke(kOutline, 3));
    s += PathShape(Path().M(14, 62).L(24, 66).L(20, 76).L(30, 82).str(), Stroke(kOutline, 3));
    s += Polygon({{8, 58}, {18, 64}, {8, 70}}, Fill("#2a1b2e", 0.6));
    s += Polygon({{40, 88}, {48, 80}, {56, 88}}, Fill("#2a1b2e", 0.6));
  }
  return s;
}

// Like the other pickup icons, this is drawn around (32, 32) in a 64-unit square. AddItems shifts
// the result into a taller frame, so an icon should leave its own position fixed.
std::string Heart() {
  std::string s = PathShape(Path().M(32, 50).C(10, 36, 12, 16, 24, 16).C(29, 16, 32, 20, 32, 22)
                                .C(32, 20, 35, 16, 40, 16).C(52, 16, 54, 36, 32, 50).Z().str(),
                            Outlined("#ff4d5e", 3));
  s += Rect(29, 23, 6, 18, 1.5, Fill("#ffffff")) + Rect(23, 29, 18, 6, 1.5, Fill("#ffffff"));
  return s + Ellipse(22, 23, 4, 3, Fill("#ffffff", 0.5));
}

std::string Bolt() {
  return Circle(32, 32, 19, Outlined("#2f7de1", 3)) +
         Polygon({{36, 14}, {22, 35}, {31, 35}, {27, 50}, {43, 27}, {33, 27}}, Outlined("#ffe14d", 2.5));
}

std::string Flame() {
  return Circle(32, 32, 19, Outlined("#b3263a", 3)) +
         PathShape(Path().M(32, 48).Q(18, 46, 21, 33).Q(24, 26, 26, 20).Q(30, 28, 31, 30).Q(33, 20, 38, 14)
                       .Q(40, 26, 44, 32).Q(46, 46, 32, 48).Z().str(), Outlined("#ff9a1f", 2.5)) +
         PathShape(Path().M(32, 46).Q(25, 44, 27, 37).Q(30, 34, 32, 30).Q(36, 36, 37, 40).Q(37, 46, 32, 46).Z().str(),
                   Fill("#ffe14d"));
}

std::string Shield() {
  return PathShape(Path().M(32, 12).Q(42, 18, 50, 17).Q(52, 40, 32, 52).Q(12, 40, 14, 17).Q(22, 18, 32, 12).Z().str(),
                   Outlined("#3ad0d6", 3)) +
         PathShape(Path().M(32, 18).Q(39, 22, 45, 22).Q(45, 38, 32, 46).Z().str(), Fill("#8ff0f2")) +
         Line(32, 18, 32, 46, "#1f8f99", 2);
}

std::string Ammo() {
  std::string s = Rect(14, 28, 36, 22, 4, Outlined("#5d7a45", 3));
  for (double x : {20.0, 29.0, 38.0}) {
    s += Rect(x, 14, 7, 16, 3.5, Outlined("#ffc629", 2));
    s += Rect(x, 24, 7, 6, 0, Fill("#c98a1a"));
  }
  return s + Rect(20, 34, 24, 8, 2, Fill("#7f9e62"));
}

// Shares its disc and star colours with the emblem on Crate, so recolouring one means recolouring
// the other to keep them matched.
std::string PowerStar() {
  return Circle(32, 32, 19, Outlined("#7a3fd0", 3)) + PathShape(StarPath(32, 33, 15, 7, 5), Outlined("#ffe14d", 2.5)) +
         Circle(26, 24, 3, Fill("#ffffff", 0.7));
}

struct PickupDrawing {
  const char* name;
  std::string (*draw)();
  const char* glow;
};

// The name becomes both sheet name and file name, so it must be unique in the atlas. The glow must
// stay in "#rrggbb" form because AddItems appends two alpha digits to it.
constexpr PickupDrawing kPickups[] = {
    {"PickupPowerUp", PowerStar, "#c78bff"}, {"PickupHealth", Heart, "#ff8f9c"},
    {"PickupSpeed", Bolt, "#7fd0ff"},        {"PickupDamage", Flame, "#ffb27a"},
    {"PickupShield", Shield, "#8ff0f2"},     {"PickupAmmo", Ammo, "#ffe27a"},
};

// The id must name a gradient in the sheet's defs. The phase runs from 0 up to, but not including,
// 1, and all motion repeats after a whole phase, so the last frame leads back into the first.
std::string Portal(int frame, int frames, const std::string& rim, const std::string& swirl, const std::string& id) {
  const double phase = static_cast<double>(frame) / frames;
  std::string s = Ellipse(48, 64, 34, 56, Fill(rim, 0.35));
  s += Ellipse(48, 64, 28, 50, Fill(Url(id)));
  for (int ring = 0; ring < 3; ++ring) {
    const double rx = 24 - ring * 7;
    const double ry = 44 - ring * 12;
    // Estimates the ellipse's perimeter from its two radii, then gives each ring about four dash
    // periods. For ring 0 (24 by 44) that is roughly 222.7 around and 55.7 per period, split into
    // 33.4 drawn and 22.3 gap.
    const double length = 2 * kPi * std::sqrt((rx * rx + ry * ry) / 2);
    const double dash = length / 4;
    // The offset moves by one dash period over the whole cycle, which is what makes the loop
    // close. Its sign flips for the middle ring, so that ring turns against the other two.
    s += "<ellipse cx=\"48\" cy=\"64\" rx=\"" + Num(rx) + "\" ry=\"" + Num(ry) + "\" fill=\"none\" stroke=\"" +
         swirl + "\" stroke-width=\"" + Num(4 - ring) + "\" stroke-linecap=\"round\" stroke-dasharray=\"" +
         Num(dash * 0.6) + " " + Num(dash * 0.4) + "\" stroke-dashoffset=\"" +
         Num((ring % 2 == 0 ? -1 : 1) * phase * dash) + "\" opacity=\"" + Num(0.9 - ring * 0.2) + "\"/>";
  }
  s += Ellipse(48, 64, 28, 50, Stroke(kOutline, 4));
  s += Ellipse(48, 64, 28, 50, Stroke(rim, 2.5));
  for (int k = 0; k < 5; ++k) {
    // Five sparks, 72 degrees apart, each make one full turn per cycle. The orbit of 34 by 58 plus
    // a spark radius of 4.5 reaches x = 86.5 and y = 126.5, just inside the 96 by 128 frame.
    const double a = 2 * kPi * (k / 5.0 + phase);
    s += PathShape(StarPath(48 + 34 * std::cos(a), 64 + 58 * std::sin(a), 4.5, 1.6, 4), Fill("#ffffff", 0.9));
  }
  return s;
}

// A straw training dummy on a post, with a target on its chest; the second frame flinches from a hit.
std::string Dummy(bool hit) {
  // A negative angle turns anticlockwise in SVG, so the hit frame tips the top to the left.
  const double lean = hit ? -10 : 0;
  std::string body = Line(64, 124, 64, 60, "#8a5a34", 7, 2.5);
  body += Line(34, 62, 94, 62, "#8a5a34", 6, 2.5);
  body += Ellipse(64, 74, 24, 30, Outlined("#e8c16a", 3));
  for (double y : {56.0, 70.0, 84.0}) body += Line(44, y, 84, y + 2, "#c99a3e", 2);
  body += Circle(64, 76, 14, Outlined("#ffffff", 2.5)) + Circle(64, 76, 9, Fill("#ff5a4a")) +
          Circle(64, 76, 4, Fill("#ffffff"));
  body += Circle(64, 34, 16, Outlined("#e8c16a", 3));
  body += Rect(54, 40, 20, 4, 2, Fill("#c99a3e"));
  body += hit ? Line(56, 28, 62, 34, kOutline, 2.5) + Line(62, 28, 56, 34, kOutline, 2.5) +
                    Line(68, 28, 74, 34, kOutline, 2.5) + Line(74, 28, 68, 34, kOutline, 2.5)
              : Circle(58, 31, 2.5, Fill(kOutline)) + Circle(70, 31, 2.5, Fill(kOutline));
  body += Line(52, 62, 48, 50, "#c99a3e", 2) + Line(76, 62, 80, 50, "#c99a3e", 2);
  // The shadow and foot stay outside the rotated group, so they hold still while the body swings
  // about (64, 118), near the bottom of the post.
  std::string s = Ellipse(64, 124, 26, 4, Fill("#000000", 0.2));
  s += Rect(50, 114, 28, 10, 3, Outlined("#6b4426", 2.5));
  return s + Group(body, Rotate(lean, 64, 118));
}

std::string JumpPad(bool pressed) {
  // The plate and its arrow hang on this value, so pressing lowers both by 16 units while the base
  // stays put.
  const double top = pressed ? 30 : 14;
  std::string s = Rect(6, 34, 84, 12, 4, Outlined("#5b6380", 3));
  for (double x : {22.0, 48.0, 74.0}) {
    // The same zigzag is drawn twice, 6 wide and then 3 wide, which leaves a dark border of 1.5 on
    // each side. Keep both paths identical.
    s += PathShape(Path().M(x - 8, 34).L(x + 8, top + 18).L(x - 8, top + 10).L(x + 8, top + 4).str(),
                   Stroke(kOutline, 6));
    s += PathShape(Path().M(x - 8, 34).L(x + 8, top + 18).L(x - 8, top + 10).L(x + 8, top + 4).str(),
                   Stroke("#c3cadb", 3));
  }
  s += Rect(4, top - 4, 88, 10, 5, Outlined("#ff7b2e", 3));
  s += Polygon({{40, top - 8}, {48, top - 16}, {56, top - 8}}, Fill("#ffe14d"));
  return s;
}

}  // namespace

// Builds each sheet in full and then moves it into the atlas, so a local sheet must not be used
// after its Add. Add throws on a repeated name or a sheet without frames. Frame names match frames
// by position.
void AddItems(Atlas& atlas) {
  Sheet dummy;
  dummy.name = "TrainingDummy";
  dummy.file = "sprites/items/TrainingDummy.png";
  dummy.frameWidth = 128;
  dummy.frameHeight = 128;
  dummy.pivot = {64, 124};
  dummy.pixelsPerUnit = 64;
  dummy.frameNames = {"Idle", "Hit"};
  dummy.frames = {Dummy(false), Dummy(true)};
  atlas.Add(std::move(dummy));

  Sheet pad;
  pad.name = "JumpPad";
  pad.file = "sprites/items/JumpPad.png";
  pad.frameWidth = 96;
  pad.frameHeight = 48;
  pad.pivot = {48, 46};
  pad.pixelsPerUnit = 64;
  pad.frameNames = {"Ready", "Pressed"};
  pad.frames = {JumpPad(false), JumpPad(true)};
  atlas.Add(std::move(pad));

  Sheet crate;
  crate.name = "Crate";
  crate.file = "sprites/items/Crate.png";
  crate.frameWidth = 96;
  crate.frameHeight = 96;
  crate.pivot = {48, 49};
  crate.pixelsPerUnit = 64;
  crate.frameNames = {"Intact", "Damaged", "Broken"};
  // The index is the damage level, so the loop must follow the order of frameNames.
  for (int d = 0; d < 3; ++d) crate.frames.push_back(Crate(d));
  atlas.Add(std::move(crate));

  for (const PickupDrawing& pickup : kPickups) {
    Sheet s;
    s.name = pickup.name;
    s.file = std::string("sprites/items/") + pickup.name + ".png";
    s.frameWidth = 64;
    s.frameHeight = 72;
    s.pivot = {32, 40};
    s.pixelsPerUnit = 64;
    s.fps = 8;
    // The appended alpha fades the glow from cc (0.8) at the centre to 00 at radius 30.
    s.defs = RadialGradient("glow", 32, 32, 30, {{0, std::string(pickup.glow) + "cc"}, {1, std::string(pickup.glow) + "00"}});
    for (int f = 0; f < 4; ++f) {
      // Divides one full turn by the frame count, so frame 4 would equal frame 0 and the loop
      // needs no repeated frame.
      const double t = 2 * kPi * f / 4;
      // Over the four frames this gives 0, -3, 0 and 3; negative is up, as y grows downwards.
      const double lift = -3 * std::sin(t);
      std::string art = Ellipse(32, 66, 14 + std::sin(t) * 2, 3.5, Fill("#000000", 0.18));
      art += Group(Circle(32, 36, 30, Fill(Url("glow"))), "", 0.7 + 0.3 * std::cos(t));
      // The extra 4 brings the icon's centre from y = 32 to 36, the centre of the glow circle,
      // before the bobbing is added.
      art += Group(pickup.draw(), Translate(0, lift + 4));
      s.frames.push_back(art);
    }
    atlas.Add(std::move(s));
  }

  for (int g = 0; g < 3; ++g) {
    // The same index picks the measurements here and the drawing in DrawGun, so both must list the
    // guns in one order.
    const GunInfo& gun = kGuns[g];
    Sheet s;
    s.name = std::string("WeaponPickup") + gun.name;
    s.file = "sprites/items/" + s.name + ".png";
    s.frameWidth = 96;
    s.frameHeight = 72;
    s.pivot = {48, 44};
    s.pixelsPerUnit = 64;
    s.fps = 8;
    s.defs = RadialGradient("wglow", 48, 40, 40, {{0, "#fff1a8cc"}, {1, "#fff1a800"}});
    // Scales the gun to 84 units wide, leaving 6 on each side of the 96-unit frame.
    const double fit = 84.0 / gun.width;
    for (int f = 0; f < 4; ++f) {
      const double t = 2 * kPi * f / 4;
      std::string art = Ellipse(48, 66, 26, 4, Fill("#000000", 0.18));
      art += Ellipse(48, 40, 44, 30, Fill(Url("wglow")));
      // The scale applies first and the shift after it, so the shift is in frame units. The gun's
      // own y = 24 lands on y = 38 before bobbing: at a fit of 0.5, the shift is 38 - 12 = 26, and
      // 26 + 24 * 0.5 = 38.
      art += Group(DrawGun(g), Translate(48 - gun.width * fit / 2, 38 - 3 * std::sin(t) - 24 * fit) + " " +
                                   Scale(fit, fit));
      // One sparkle per frame, at x = 18, 36, 54 and 72, alternating between y = 18 and y = 48.
      art += PathShape(StarPath(18 + f * 18, 18 + (f % 2) * 30, 4, 1.5, 4), Fill("#ffffff", 0.9));
      s.frames.push_back(art);
    }
    atlas.Add(std::move(s));
  }

  const struct {
    const char* name;
    const char* rim;
    const char* swirl;
    const char* core;
  } portals[] = {{"Portal", "#b06cff", "#e9d4ff", "#3b1670"}, {"PortalExit", "#ff9a3c", "#ffe6c2", "#6e2a12"}};
  for (const auto& p : portals) {
    Sheet s;
    s.name = p.name;
    s.file = std::string("sprites/items/") + p.name + ".png";
    s.frameWidth = 96;
    s.frameHeight = 128;
    s.pivot = {48, 64};
    s.pixelsPerUnit = 64;
    s.fps = 12;
    // The gradient is a circle of radius 50 while the opening is 28 by 50. The sides therefore
    // stop at offset 0.56, still in the core colour, and the rim colour shows towards the top and
    // bottom.
    s.defs = RadialGradient("core", 48, 64, 50, {{0, std::string(p.core) + "ff"}, {0.7, std::string(p.core) + "ee"},
                                                 {1, std::string(p.rim) + "ff"}});
    // The 6 passed on must equal the loop's count, or the swirl jumps when the animation wraps.
    // Both portals can use the id "core" because each sheet has its own defs.
    for (int f = 0; f < 6; ++f) s.frames.push_back(Portal(f, 6, p.rim, p.swirl, "core"));
    atlas.Add(std::move(s));
  }
}

}  // namespace art
