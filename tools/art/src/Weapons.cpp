// Guns, the melee shovel, projectiles and the grenade.
#include "Weapons.h"

#include "Svg.h"

namespace art {
namespace {

// Draws the weapon art in SVG and registers it with the atlas. DrawGun picks one of three gun
// drawings, while AddWeapons joins each with its size, grip and muzzle from kGuns and then adds
// the shovel, the projectiles and the grenade. Coordinates are pixels in the weapon's own frame,
// so moving a barrel or a handle in the art means moving the matching point as well. The colours
// are strings built at start-up, so the drawings must not be called from another file's static
// initialiser.
const std::string kWood = "#b0703a";
const std::string kWoodLight = "#d9945a";
const std::string kSteel = "#5b6380";
const std::string kSteelDark = "#3a3f55";
const std::string kSteelLight = "#8b94b3";

std::string Shotgun() {
  std::string s;
  s += PathShape(Path().M(3, 20).L(28, 18).L(32, 32).L(8, 38).Q(2, 36, 3, 20).Z().str(), Outlined(kWood));
  s += Line(7, 24, 24, 22, kWoodLight, 2.5);
  s += PathShape(Path().M(27, 27).L(31, 40).L(39, 40).L(37, 27).Z().str(), Outlined(kWood));
  s += Rect(24, 15, 26, 15, 3, Outlined(kSteelDark));
  s += Rect(46, 13, 44, 7, 2, Outlined(kSteel, 2.5));
  s += Rect(46, 20, 44, 7, 2, Outlined(kSteel, 2.5));
  s += Line(50, 15.5, 84, 15.5, kSteelLight, 2);
  s += Rect(86, 12, 8, 16, 2, Outlined(kSteelDark, 2.5));
  s += Rect(52, 26, 26, 8, 3, Outlined(kWood, 2.5));
  s += Line(56, 28.5, 74, 28.5, kWoodLight, 2);
  s += Rect(30, 18, 14, 4, 1.5, Fill("#ff7b2e"));
  return s;
}

std::string BurstRifle() {
  std::string s;
  s += PathShape(Path().M(3, 18).L(26, 17).L(28, 29).L(10, 34).L(3, 34).Z().str(), Outlined(kSteelDark));
  s += Rect(8, 22, 12, 6, 2, Fill("#1e2233"));
  s += PathShape(Path().M(33, 27).L(36, 42).L(44, 42).L(42, 27).Z().str(), Outlined(kSteelDark));
  s += PathShape(Path().M(52, 27).L(50, 42).Q(56, 46, 62, 42).L(62, 27).Z().str(), Outlined("#ff7b2e", 2.5));
  s += Rect(22, 13, 56, 15, 3, Outlined("#4b5878"));
  s += Line(26, 16.5, 72, 16.5, "#7888ad", 2.5);
  s += Rect(30, 21, 40, 3, 1.5, Fill("#ff7b2e"));
  s += Rect(38, 7, 20, 7, 2, Outlined(kSteelDark, 2.5));
  s += Rect(76, 17, 28, 6, 2, Outlined(kSteel, 2.5));
  s += Rect(101, 15, 10, 11, 2, Outlined(kSteelDark, 2.5));
  s += Line(103, 18, 109, 18, kSteelLight, 1.5);
  return s;
}

std::string SniperRifle() {
  std::string s;
  s += PathShape(Path().M(3, 20).L(36, 18).L(38, 31).L(18, 32).Q(10, 40, 3, 36).Z().str(), Outlined("#5d7a45"));
  s += Line(8, 24, 30, 22, "#7f9e62", 2.5);
  s += PathShape(Path().M(38, 28).L(42, 42).L(50, 42).L(48, 28).Z().str(), Outlined("#5d7a45"));
  s += Rect(32, 16, 50, 13, 3, Outlined("#3f5a3a"));
  s += Line(36, 19.5, 78, 19.5, "#61845a", 2.5);
  s += Rect(80, 19, 56, 6, 2, Outlined(kSteelDark, 2.5));
  s += Rect(132, 16, 11, 12, 2, Outlined(kSteelDark, 2.5));
  // The bipod legs are painted after the barrel, whose lower edge is at y = 25, so they start
  // right on that edge.
  s += Line(94, 25, 100, 37, kSteelDark, 2.5, 1) + Line(98, 25, 106, 36, kSteelDark, 2.5, 1);
  s += Line(54, 15, 54, 11, kSteelDark, 3, 1) + Line(70, 15, 70, 11, kSteelDark, 3, 1);
  s += Rect(46, 3, 34, 9, 4, Outlined("#262a3a", 2.5));
  s += Ellipse(80, 7.5, 3, 5, Outlined("#5ef0ff", 2));
  s += Line(52, 5.5, 72, 5.5, "#4a5070", 2);
  return s;
}

std::string Shovel() {
  std::string s;
  // The handle runs along y = 24, the middle of the 48 px frame. AddWeapons puts both the pivot
  // and the tip on that line, so a swing turns about the handle's axis.
  s += Line(10, 24, 60, 24, kWood, 5, 2.5);
  s += Line(14, 22.5, 56, 22.5, kWoodLight, 1.5);
  s += Line(6, 16, 6, 32, kWood, 5, 2.5);
  s += PathShape(Path().M(58, 15).L(74, 13).Q(92, 16, 94, 24).Q(92, 32, 74, 35).L(58, 33).Z().str(),
                 Outlined("#a7b0c8"));
  s += PathShape(Path().M(64, 18).L(76, 17).Q(86, 19, 88, 23).str(), Stroke("#e3e8f5", 2.5));
  s += Rect(54, 19, 8, 10, 2, Outlined(kSteelDark, 2));
  return s;
}

// Fills in what the one-frame weapon sheets share, with 64 pixels to a unit. The pivot is a
// parameter because guns turn about the grip and tracers hang on their heads.
Sheet Single(const std::string& name, const std::string& file, int w, int h, Point pivot, std::string art) {
  Sheet s;
  s.name = name;
  s.file = file;
  s.frameWidth = w;
  s.frameHeight = h;
  s.pivot = pivot;
  s.pixelsPerUnit = 64;
  s.frames.push_back(std::move(art));
  return s;
}

// Draws a tail that widens from a point at x = 1 to 7 px at x = w - 8, with a bright head there.
// The tail is filled through a gradient id, so the caller must define that id in the sheet's defs.
// Each sheet's pivot is the head's centre: 36 - 8 = 28 and 64 - 8 = 56.
std::string Tracer(int w, int h, const std::string& id, const std::string& colour) {
  const double cy = h / 2.0;
  return PathShape(Path().M(1, cy).L(w - 8, cy - 3.5).Q(w - 1, cy, w - 8, cy + 3.5).Z().str(), Fill(Url(id))) +
         Ellipse(w - 8, cy, 6, 3.2, Outlined("#fffbe0", 1.5)) + Ellipse(w - 8, cy, 3, 1.5, Fill(colour));
}

}  // namespace

// The index follows the order of kGuns. Any value other than 0 or 1 draws the sniper rifle, so a
// fourth gun needs a case of its own here.
std::string DrawGun(int index) {
  switch (index) {
    case 0: return Shotgun();
    case 1: return BurstRifle();
    default: return SniperRifle();
  }
}

void AddWeapons(Atlas& atlas) {
  for (int i = 0; i < 3; ++i) {
    const GunInfo& gun = kGuns[i];
    Sheet s = Single(gun.name, std::string("sprites/weapons/") + gun.name + ".png", gun.width, gun.height, gun.grip,
                     DrawGun(i));
    // The muzzle is in the same frame pixels as the grip. For the shotgun it is 92 - 30 = 62 px in
    // front of the grip, or about 0.97 units at 64 pixels per unit.
    s.points["muzzle"] = gun.muzzle;
    // Passed without std::move because the same sheet is renamed and added a second time below.
    atlas.Add(s);
    // The menus show the same gun twice as large.
    s.name = std::string(gun.name) + "Icon";
    // Both the name and the file must change before the second Add, so that the menu picture does
    // not share them with the weapon sprite. The art, pivot and muzzle point stay the same.
    s.file = std::string("ui/") + gun.name + "Icon.png";
    s.pixelsPerUnit = 0;
    s.rasterScale = 2;
    atlas.Add(std::move(s));
  }
  Sheet shovel = Single("Shovel", "sprites/weapons/Shovel.png", 96, 48, {16, 24}, Shovel());
  shovel.points["tip"] = {93, 24};
  atlas.Add(std::move(shovel));

  atlas.Add(Single("Pellet", "sprites/weapons/Pellet.png", 16, 16, {8, 8},
                   Circle(8, 8, 5.5, Outlined("#ffb020", 2)) + Circle(6.5, 6.5, 2, Fill("#fff1b0"))));
  Sheet bullet = Single("Bullet", "sprites/weapons/Bullet.png", 36, 12, {28, 6}, Tracer(36, 12, "tb", "#ffd23f"));
  // The tail fades in from alpha 00 at its thin end to ff at x = 30, which is w - 6 and so just
  // past the centre of the head. The sniper round does the same with 64 - 6 = 58.
  bullet.defs = LinearGradient("tb", 0, 0, 30, 0, {{0, "#ffd23f00"}, {1, "#ffd23fff"}});
  atlas.Add(std::move(bullet));
  Sheet round = Single("SniperRound", "sprites/weapons/SniperRound.png", 64, 12, {56, 6},
                       Tracer(64, 12, "ts", "#5ef0ff"));
  round.defs = LinearGradient("ts", 0, 0, 58, 0, {{0, "#5ef0ff00"}, {1, "#5ef0ffff"}});
  atlas.Add(std::move(round));

  Sheet grenade;
  grenade.name = "Grenade";
  grenade.file = "sprites/weapons/Grenade.png";
  grenade.frameWidth = 40;
  grenade.frameHeight = 40;
  grenade.pivot = {20, 23};
  grenade.pixelsPerUnit = 64;
  grenade.fps = 6;
  // The two frames differ only in the spark: radius 3 in orange, then radius 4.5 in red. The body
  // is drawn afresh at the same place, so it holds still while the fuse blinks.
  for (int f = 0; f < 2; ++f) {
    std::string s = Circle(20, 24, 12, Outlined("#4f9a3a", 3));
    s += Line(9, 24, 31, 24, "#3a7a2a", 2) + Line(20, 13, 20, 35, "#3a7a2a", 2);
    s += Circle(16, 20, 3.5, Fill("#8fd06a"));
    s += Rect(15, 8, 10, 6, 2, Outlined(kSteel, 2.5));
    s += PathShape(Path().M(24, 10).Q(34, 8, 31, 20).str(), Stroke(kOutline, 5));
    s += PathShape(Path().M(24, 10).Q(34, 8, 31, 20).str(), Stroke(kSteelLight, 2.5));
    s += Circle(12, 9, 3.5, Stroke(kOutline, 2));
    // The fuse blinks red on every other frame.
    s += Circle(20, 6, f == 0 ? 3 : 4.5, Outlined(f == 0 ? "#ff7b2e" : "#ff3040", 1.5));
    grenade.frames.push_back(s);
  }
  atlas.Add(std::move(grenade));
}

}  // namespace art
