/*
 * Draws the heroes as SVG from a pose and builds their animation sheets. DrawHero places the parts
 * in body space, with the feet at the origin and up negative, then wraps the body in one transform
 * and the whole hero in a second. HatPoint and GunPoint repeat those steps as arithmetic through
 * ToFrame, so a change to the transforms in one place has to be made in the other. AddHeroes fills
 * a list of poses for each animation and renders every pose together with its two points, so
 * frames and points keep the same order.
 */
#include "Heroes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "Svg.h"

namespace art {
namespace {

constexpr double kFootX = 64;
constexpr double kFootY = 120;
constexpr double kPivotY = -40;  // the body turns about its middle when it falls over

// Colours and proportions of one hero. Heights are measured from the ground with up negative, so a
// hipY of -14 is 14 above the feet. LookOf fills this by position, so reordering fields of the
// same type silently changes which value goes where.
struct Look {
  std::string fur, furLight, belly, limb, limbBack, outfit, outfitLight, accent, nose, earInner;
  double hipY, legLength;
  double torsoY, torsoRx, torsoRy;
  double headX, headY, headRx, headRy;
};

Look LookOf(HeroKind kind) {
  switch (kind) {
    case HeroKind::Mole:
      return {"#7d6b8a", "#9d8aab", "#dccad6", "#8a779a", "#5f4f6c", "#ffb020", "#ffd060", "#2f7de1", "#ff7aa8",
              "#ffb0c8", -14, 12, -32, 20, 19, 3, -60, 25, 22};
    case HeroKind::Fox:
      return {"#ff7b2e", "#ffa35a", "#fff4e6", "#3a2f4a", "#2a2238", "#2d6cdf", "#5a93f5", "#ffd23f", "#2a1b2e",
              "#5a2a3a", -16, 14, -33, 15, 18, 3, -64, 21, 19};
    case HeroKind::Vole:
      return {"#c8955a", "#e2b57e", "#fbe8cc", "#c8955a", "#9c6f3f", "#3cae63", "#66d38a", "#ffd23f", "#ff8fa3",
              "#ffb3c1", -16, 14, -32, 15, 17, 3, -63, 21, 21};
  }
  // Reached only with a value outside the enumerators; the recursion ends at once because the Mole
  // case returns directly.
  return LookOf(HeroKind::Mole);
}

double Rad(double degrees) { return degrees * std::numbers::pi / 180.0; }

// With y growing downwards a positive angle turns clockwise on screen, the same sense as an SVG
// rotate: a point 10 above the centre turned by 90 degrees ends up 10 to its right.
Point Rotated(Point p, double degrees, Point about) {
  const double a = Rad(degrees);
  const double x = p.x - about.x;
  const double y = p.y - about.y;
  return {about.x + x * std::cos(a) - y * std::sin(a), about.y + x * std::sin(a) + y * std::cos(a)};
}

// From body space (feet at 0,0) to frame pixels: the body's tilt and bob, then the whole-body fall.
Point ToFrame(const Look& look, const Pose& pose, Point p) {
  // Stretch comes first, then lean, bob, fall and offset; swapping steps would move the points off
  // the drawing. Stretch is measured from the hips: for the Fox's hat at -78 and a stretch of
  // 1.06, the height becomes -16 - 62 * 1.06 = -81.72.
  p = {p.x, look.hipY + (p.y - look.hipY) * pose.stretch};
  p = Rotated(p, pose.lean, {0, look.hipY});
  p.y += pose.bob;
  p = Rotated(p, pose.rotation, {0, kPivotY});
  return {p.x + kFootX + pose.dx, p.y + kFootY + pose.dy};
}

std::string EyePair(HeroKind kind, const Look& look, Eyes eyes) {
  const double size = kind == HeroKind::Mole ? 2.6 : (kind == HeroKind::Vole ? 5 : 4.2);
  const double y = look.headY - (kind == HeroKind::Mole ? 8 : 5);
  const double xs[2] = {look.headX + 7, look.headX + 16};
  std::string s;
  for (double x : xs) {
    switch (eyes) {
      case Eyes::Open:
        if (kind == HeroKind::Fox) s += Ellipse(x, y, size, size * 1.15, Fill("#ffffff"));
        s += Ellipse(x + 0.6, y + 0.3, size * (kind == HeroKind::Fox ? 0.62 : 1), size * 1.15 *
                     (kind == HeroKind::Fox ? 0.7 : 1), Fill(kOutline));
        s += Circle(x + 1.6, y - size * 0.45, std::max(1.0, size * 0.32), Fill("#ffffff"));
        break;
      case Eyes::Wide:
        s += Circle(x, y, size * 1.25, Outlined("#ffffff", 1.6));
        s += Circle(x + 0.8, y, size * 0.55, Fill(kOutline));
        break;
      case Eyes::Closed:
        s += PathShape(Path().M(x - size, y).Q(x, y + size * 0.9, x + size, y).str(), Stroke(kOutline, 2.2));
        break;
      case Eyes::Dead:
        s += Line(x - size, y - size, x + size, y + size, kOutline, 2.2);
        s += Line(x - size, y + size, x + size, y - size, kOutline, 2.2);
        break;
    }
  }
  if (kind == HeroKind::Fox && eyes != Eyes::Dead) {
    // Rolf's brows make him look set on the fight.
    s += Line(xs[0] - 4, y - 8, xs[0] + 3, y - 6, kOutline, 2.4);
    s += Line(xs[1] - 3, y - 6.5, xs[1] + 4, y - 8.5, kOutline, 2.4);
  }
  return s;
}

std::string Mouth(const Look& look, const Pose& pose, double x, double y) {
  (void)look;
  // Tested before Dead, so an open mouth wins over the downturned one. Wide eyes open the mouth
  // even without mouthOpen, which is how the Fall poses and the first Death pose get theirs.
  if (pose.mouthOpen || pose.eyes == Eyes::Wide) {
    return Ellipse(x, y + 1, 3.2, 3.6, Outlined("#8c2f4a", 1.6));
  }
  if (pose.eyes == Eyes::Dead) return PathShape(Path().M(x - 4, y + 2).Q(x, y - 1, x + 4, y + 2).str(),
                                                 Stroke(kOutline, 2));
  return PathShape(Path().M(x - 4, y).Q(x, y + 4, x + 4, y).str(), Stroke(kOutline, 2));
}

std::string Whiskers(double x, double y, double length) {
  std::string s;
  for (int i = -1; i <= 1; ++i) {
    s += Line(x, y + i * 2.5, x + length, y + i * 4.5 - 1, "#2a1b2e", 1.1);
  }
  return s;
}

std::string Head(HeroKind kind, const Look& look, const Pose& pose) {
  const double hx = look.headX;
  const double hy = look.headY;
  std::string s;
  // Later shapes cover earlier ones: the crown or ears go down first so the skull hides their
  // bases, then come the snout and the features of the face.
  switch (kind) {
    case HeroKind::Mole: {
      // A whisker-tufted crown gives Mottlewhisk his name and a silhouette with no ears.
      s += PathShape(Path().M(hx - 6, hy - 20).Q(hx - 10, hy - 32, hx - 2, hy - 30).Q(hx - 1, hy - 36, hx + 5,
                     hy - 31).Q(hx + 12, hy - 33, hx + 8, hy - 20).Z().str(), Outlined(look.fur, 2.5));
      s += Ellipse(hx, hy, look.headRx, look.headRy, Outlined(look.fur));
      s += Ellipse(hx - 3, hy - 6, look.headRx - 7, look.headRy - 8, Fill(look.furLight));
      s += Ellipse(hx + 19, hy + 4, 11, 8, Outlined("#d9a7b8", 2.5));
      s += PathShape(StarPath(hx + 30, hy + 3, 7.5, 4.2, 8, 11), Outlined(look.nose, 2.2));
      s += Circle(hx + 29, hy + 1.5, 1.8, Fill("#ffd6e4"));
      s += Ellipse(hx + 5, hy + 9, 5, 3, Fill("#ff9cbc", 0.55));
      s += EyePair(kind, look, pose.eyes);
      s += Mouth(look, pose, hx + 17, hy + 12);
      s += Whiskers(hx + 22, hy + 8, 14);
      break;
    }
    case HeroKind::Fox: {
      // The tip is given separately from the base centre bx, so an ear can slant. The inner
      // triangle is narrower, with its tip a fifth of the way back towards bx and 7 lower, which
      // leaves a rim of fur.
      auto ear = [&](double bx, double tipX, double tipY, double width) {
        std::string e = Polygon({{bx - width, hy - 11}, {tipX, tipY}, {bx + width, hy - 15}}, Outlined(look.fur));
        e += Polygon({{bx - width * 0.45, hy - 13}, {tipX + (bx - tipX) * 0.2, tipY + 7}, {bx + width * 0.45,
                      hy - 15}}, Fill(look.earInner));
        return e;
      };
      s += ear(hx - 9, hx - 11, hy - 40, 8);
      s += ear(hx + 8, hx + 12, hy - 41, 8);
      s += Ellipse(hx, hy, look.headRx, look.headRy, Outlined(look.fur));
      s += Ellipse(hx - 4, hy - 6, look.headRx - 7, look.headRy - 8, Fill(look.furLight));
      // Pointed muzzle, white beneath.
      s += PathShape(Path().M(hx + 8, hy - 6).Q(hx + 22, hy - 6, hx + 30, hy + 1).Q(hx + 24, hy + 12, hx + 8,
                     hy + 12).Z().str(), Outlined(look.fur));
      s += PathShape(Path().M(hx + 10, hy + 3).Q(hx + 22, hy + 1, hx + 29, hy + 2).Q(hx + 22, hy + 12, hx + 9,
                     hy + 12).Z().str(), Fill(look.belly));
      s += PathShape(Path().M(hx - 18, hy + 2).Q(hx - 14, hy + 18, hx + 2, hy + 16).Q(hx - 6, hy + 10, hx - 18,
                     hy + 2).Z().str(), Fill(look.belly));
      s += Ellipse(hx + 29, hy - 0.5, 3.6, 3, Fill(look.nose));
      s += EyePair(kind, look, pose.eyes);
      s += Mouth(look, pose, hx + 20, hy + 9);
      break;
    }
    case HeroKind::Vole: {
      auto ear = [&](double ex, double ey) {
        return Circle(ex, ey, 11.5, Outlined(look.fur)) + Circle(ex + 1, ey + 1, 6.5, Fill(look.earInner));
      };
      s += ear(hx - 12, hy - 19);
      s += ear(hx + 9, hy - 24);
      // Drawn with headRx alone, while HatPoint uses headRy; both are 21 for the Vole, and the hat
      // fits the skull as long as they stay equal.
      s += Circle(hx, hy, look.headRx, Outlined(look.fur));
      s += Ellipse(hx - 4, hy - 6, look.headRx - 7, look.headRy - 8, Fill(look.furLight));
      s += Ellipse(hx + 18, hy + 5, 10, 8, Outlined(look.belly, 2.5));
      s += Rect(hx + 15, hy + 11, 5, 5, 1.2, Outlined("#ffffff", 1.5));
      s += Ellipse(hx + 27, hy + 2, 4, 3.4, Outlined(look.nose, 1.8));
      s += Ellipse(hx + 4, hy + 8, 4.5, 2.8, Fill("#ff9cbc", 0.5));
      s += EyePair(kind, look, pose.eyes);
      s += Whiskers(hx + 22, hy + 5, 13);
      break;
    }
  }
  return s;
}

std::string Tail(HeroKind kind, const Look& look, const Pose& pose) {
  // The tail swings about a point near the back of the hips, so its base stays by the body. A
  // positive angle is clockwise, which raises a tail that points left.
  const Point root{-10, look.torsoY + 8};
  std::string s;
  switch (kind) {
    case HeroKind::Mole:
      s = Ellipse(-19, -20, 6, 4.5, Outlined(look.fur, 2.5));
      break;
    case HeroKind::Fox:
      s = PathShape(Path().M(-8, -22).C(-30, -16, -48, -38, -42, -62).C(-38, -76, -24, -72, -26, -58)
                        .C(-28, -46, -20, -34, -6, -32).Z().str(), Outlined(look.fur));
      s += PathShape(Path().M(-42, -62).C(-38, -76, -24, -72, -26, -58).C(-32, -60, -38, -56, -42, -62).Z().str(),
                     Fill(look.belly));
      break;
    case HeroKind::Vole:
      // The same curve is stroked twice: 7 wide in the outline colour, then 3.5 wide in pink,
      // which leaves a border of 1.75 on each side. Edit both paths together.
      s = PathShape(Path().M(-10, -20).Q(-34, -16, -38, -32).Q(-41, -46, -29, -44).str(), Stroke(kOutline, 7));
      s += PathShape(Path().M(-10, -20).Q(-34, -16, -38, -32).Q(-41, -46, -29, -44).str(), Stroke("#f2a0a8", 3.5));
      break;
  }
  return Group(s, Rotate(pose.tail, root.x, root.y));
}

std::string Torso(HeroKind kind, const Look& look, const Pose& pose) {
  const double cy = look.torsoY;
  const double rx = look.torsoRx;
  const double ry = look.torsoRy;
  std::string s;
  if (kind == HeroKind::Vole) {
    // Tamsin's field cloak streams behind her as she runs.
    const double f = pose.cape;
    // Cape values push the hem backwards: at the jump's 8 it moves from x = -26 to -38.8, while
    // the negative Fall values draw it in towards the body. The cloak goes down before the torso
    // ellipse, so it stays behind.
    s += PathShape(Path().M(-6, cy - ry + 4).Q(-24 - f, cy - 4, -26 - f * 1.6, cy + ry - 2 + f * 0.3)
                       .Q(-14, cy + ry + 2, 2, cy + ry - 4).Z().str(), Outlined(look.outfit));
    s += PathShape(Path().M(-9, cy - ry + 8).Q(-20 - f, cy, -21 - f * 1.4, cy + ry - 5).str(),
                   Stroke(look.outfitLight, 2.5));
  }
  s += Ellipse(0, cy, rx, ry, Outlined(look.fur));
  s += Ellipse(4, cy + 3, rx * 0.62, ry * 0.7, Fill(look.belly));
  switch (kind) {
    case HeroKind::Mole:
      s += PathShape(Path().M(-19, cy - 1).L(19, cy - 1).Q(19, cy + ry + 3, 0, cy + ry + 1)
                         .Q(-19, cy + ry + 3, -19, cy - 1).Z().str(), Outlined(look.outfit));
      s += Rect(-6, cy + 3, 14, 8, 2, Outlined(look.outfitLight, 2));
      s += Line(-11, cy - 1, -8, cy - ry + 5, look.outfit, 3.5, 1.5);
      s += Line(11, cy - 1, 9, cy - ry + 5, look.outfit, 3.5, 1.5);
      s += Circle(-11, cy, 2.2, Outlined(look.accent, 1.2)) + Circle(11, cy, 2.2, Outlined(look.accent, 1.2));
      break;
    case HeroKind::Fox:
      s += PathShape(Path().M(-14, cy - 8).Q(-16, cy + ry, -2, cy + ry).L(5, cy + ry - 1).L(6, cy - ry + 3)
                         .Q(-10, cy - ry, -14, cy - 8).Z().str(), Outlined(look.outfit));
      s += PathShape(Path().M(-12, cy - 6).Q(-12, cy + 4, -6, cy + 8).str(), Stroke(look.outfitLight, 3));
      s += Line(5, cy - ry + 4, 5, cy + ry - 2, look.accent, 2);
      s += Rect(-14, cy + ry - 6, 20, 5, 2, Outlined("#1f4aa8", 2));
      break;
    case HeroKind::Vole:
      s += PathShape(Path().M(-12, cy - ry + 4).Q(0, cy - ry + 12, 13, cy - ry + 5).L(13, cy - ry + 11)
                         .Q(0, cy - ry + 18, -12, cy - ry + 10).Z().str(), Outlined(look.outfitLight, 2.5));
      s += Rect(-3, cy + 6, 8, 8, 2, Outlined("#8a5a2b", 2));
      break;
  }
  return s;
}

struct Limb {
  Point start, end;
};

Limb Leg(const Look& look, double hipX, double angle, double lift) {
  const Point hip{hipX, look.hipY};
  // The min stops the foot at the ground, 0, before the lift raises it; with the present looks a
  // straight leg ends at -2, for example -14 + 12. The Mole's leg at 40 degrees puts the foot 7.7
  // forward at about -4.8.
  const Point foot{hipX + look.legLength * std::sin(Rad(angle)),
                   std::min(0.0, look.hipY + look.legLength * std::cos(Rad(angle))) - lift};
  return {hip, foot};
}

std::string DrawLeg(const Look& look, const Limb& leg, const std::string& colour, bool back) {
  std::string s = Line(leg.start.x, leg.start.y, leg.end.x, leg.end.y, colour, 8.5, 2.5);
  const std::string shoe = back ? "#5b3a2a" : "#7a4b33";
  // Centred 3 above the foot point with a half-height of 5, so a foot at -2 puts the sole, outline
  // aside, on the ground line at 0.
  s += Ellipse(leg.end.x + 3, leg.end.y - 3, 8, 5, Outlined(shoe, 2.5));
  s += Ellipse(leg.end.x + 2, leg.end.y - 5, 4.5, 1.6, Fill("#ffffff", 0.25));
  (void)look;
  return s;
}

Point Shoulder(const Look& look, bool front) {
  return {front ? 6.0 : -6.0, look.torsoY - look.torsoRy * 0.45};
}

// Used by DrawArm and GunPoint alike, so the gun point follows the drawn hand. At the default 45
// degrees the hand is 10.6 forward of the shoulder and 10.6 below it.
Point Hand(const Look& look, bool front, double angle) {
  const Point sh = Shoulder(look, front);
  const double length = 15;
  return {sh.x + length * std::sin(Rad(angle)), sh.y + length * std::cos(Rad(angle))};
}

std::string DrawArm(HeroKind kind, const Look& look, bool front, double angle) {
  const Point sh = Shoulder(look, front);
  const Point hand = Hand(look, front, angle);
  const std::string sleeve = kind == HeroKind::Fox ? (front ? look.outfit : "#1f4aa8")
                                                   : (front ? look.fur : look.limbBack);
  std::string s = Line(sh.x, sh.y, hand.x, hand.y, sleeve, 7.5, 2.5);
  if (kind == HeroKind::Mole) {
    // Big pink digging paws with claws.
    s += Circle(hand.x, hand.y, 7, Outlined("#ff9cbc", 2.5));
    for (int i = -1; i <= 1; ++i) {
      s += Line(hand.x + 5, hand.y + i * 3.5, hand.x + 9, hand.y + i * 4, "#fff1d6", 2, 1);
    }
  } else {
    s += Circle(hand.x, hand.y, 5.2, Outlined(kind == HeroKind::Fox ? "#3a2f4a" : look.belly, 2.5));
  }
  return s;
}

}  // namespace

std::string DrawHero(HeroKind kind, const Pose& pose) {
  const Look look = LookOf(kind);
  const Limb legBack = Leg(look, -5, pose.legBack, pose.liftBack);
  const Limb legFront = Leg(look, 5, pose.legFront, pose.liftFront);

  // The legs stand on the ground while the body above them tilts, bobs and stretches.
  const std::string bodyTransform = Translate(0, pose.bob) + " " + Rotate(pose.lean, 0, look.hipY) + " " +
                                    Translate(0, look.hipY) + " " + Scale(1, pose.stretch) + " " +
                                    Translate(0, -look.hipY);
  // Works on a copy of the limb and shifts only its hip end by the bob, so the hip follows the
  // body while the foot stays planted. A bob of -3.5 lifts the Mole's hip from -14 to -17.5 and
  // leaves the shoe where it was.
  auto legGroup = [&](const Limb& leg, bool back) {
    Limb moved = leg;
    moved.start.y += pose.bob;
    return DrawLeg(look, moved, back ? look.limbBack : look.limb, back);
  };

  // The body is split into two layers so the front leg can go between them: tail, back arm and
  // torso behind it, head and front arm over it.
  std::string body = Tail(kind, look, pose);
  body += DrawArm(kind, look, false, pose.armBack);
  body += Torso(kind, look, pose);
  std::string head = Head(kind, look, pose);
  std::string front = DrawArm(kind, look, true, pose.armFront);

  // The shadow sits inside the group that the fall rotates, so any non-zero rotation drops it
  // instead of tilting it with the body.
  std::string s = pose.shadow && pose.rotation == 0 ? Ellipse(0, -1, 22, 4.5, Fill("#000000", 0.18)) : "";
  s += legGroup(legBack, true);
  s += Group(body, bodyTransform);
  s += legGroup(legFront, false);
  s += Group(head + front, bodyTransform);
  return Group(s, Translate(kFootX + pose.dx, kFootY + pose.dy) + " " + Rotate(pose.rotation, 0, kPivotY),
               pose.opacity);
}

// Sits 5 below the top of the skull. The Mole in a neutral pose gives (3, -77) in body space,
// which is (67, 43) in the frame.
Point HatPoint(HeroKind kind, const Pose& pose) {
  const Look look = LookOf(kind);
  return ToFrame(look, pose, {look.headX, look.headY - look.headRy + 5});
}

Point GunPoint(HeroKind kind, const Pose& pose) {
  const Look look = LookOf(kind);
  return ToFrame(look, pose, Hand(look, true, pose.armFront));
}

void AddHeroes(Atlas& atlas) {
  constexpr double pi = std::numbers::pi;
  for (const HeroInfo& hero : kHeroes) {
    // Renders one animation, with the hat and gun points of each pose. The list must not be empty,
    // since front() is called on the point lists; the first frame's points also become the
    // sheet-wide ones.
    auto sheet = [&](const std::string& anim, double fps, bool loop, const std::vector<Pose>& poses) {
      Sheet s;
      s.name = std::string(hero.name) + "_" + anim;
      s.file = "sprites/heroes/" + s.name + ".png";
      s.frameWidth = 128;
      s.frameHeight = 128;
      s.fps = fps;
      s.loop = loop;
      s.pivot = {kFootX, kFootY};
      s.pixelsPerUnit = 64;
      for (const Pose& p : poses) {
        s.frames.push_back(DrawHero(hero.kind, p));
        s.framePoints["hat"].push_back(HatPoint(hero.kind, p));
        s.framePoints["gun"].push_back(GunPoint(hero.kind, p));
      }
      s.points["hat"] = s.framePoints["hat"].front();
      s.points["gun"] = s.framePoints["gun"].front();
      // std::ref carries a reference out of the lambda; a plain return would give a copy, not the
      // stored sheet that the Death code edits afterwards.
      return std::ref(atlas.Add(std::move(s)));
    };

    std::vector<Pose> idle;
    for (int i = 0; i < 4; ++i) {
      Pose p;
      const double t = 2 * pi * i / 4;
      // Stays between 0 and -2.4, so the idle bob never sinks the body below its rest height. The
      // frames sample a full circle without its end point, so the loop closes without a repeated
      // picture.
      p.bob = -1.2 + 1.2 * std::cos(t);
      p.stretch = 1 + 0.015 * std::sin(t);
      p.armBack = 8 + 4 * std::sin(t);
      p.tail = 5 * std::sin(t);
      p.cape = 1 + std::sin(t);
      idle.push_back(p);
    }
    sheet("Idle", 6, true, idle);

    std::vector<Pose> run;
    for (int i = 0; i < 8; ++i) {
      Pose p;
      const double t = 2 * pi * i / 8;
      p.legFront = 40 * std::sin(t);
      p.legBack = -40 * std::sin(t);
      // The front foot lifts only while cos(t) is positive, as that leg swings forward; the back
      // foot does the same half a cycle later. At i = 0 the legs pass, the front foot is up 7 and
      // the bob is -3.5; at i = 2 the front leg is at 40 degrees with no lift and no bob.
      p.liftFront = 7 * std::max(0.0, std::cos(t));
      p.liftBack = 7 * std::max(0.0, -std::cos(t));
      p.bob = -3.5 * (1 - std::fabs(std::sin(t)));
      p.lean = 8;
      p.armBack = -35 * std::sin(t);
      p.armFront = 45 + 6 * std::sin(t);
      p.tail = 10 * std::sin(2 * t) - 8;
      p.cape = 6 + 3 * std::sin(2 * t);
      run.push_back(p);
    }
    sheet("Run", 14, true, run);

    Pose jumpA;
    jumpA.legFront = 25;
    jumpA.legBack = -30;
    jumpA.liftFront = 5;
    jumpA.liftBack = 7;
    jumpA.bob = -4;
    jumpA.stretch = 1.06;
    jumpA.armBack = 150;
    jumpA.armFront = 60;
    jumpA.tail = -14;
    jumpA.cape = 8;
    jumpA.mouthOpen = true;
    jumpA.shadow = false;
    // Starts as a copy, so bob, front arm, tail, cloak, open mouth and missing shadow carry over
    // from jumpA.
    Pose jumpB = jumpA;
    jumpB.legFront = 45;
    jumpB.legBack = 10;
    jumpB.liftFront = 8;
    jumpB.liftBack = 9;
    jumpB.stretch = 1.02;
    jumpB.armBack = 165;
    sheet("Jump", 10, false, {jumpA, jumpB});

    std::vector<Pose> fall;
    for (int i = 0; i < 2; ++i) {
      Pose p;
      p.legFront = 18 + i * 8;
      p.legBack = -22 - i * 6;
      p.liftFront = 1;
      p.bob = -3;
      p.stretch = 0.98;
      p.armBack = 140 + i * 20;
      p.armFront = 58 - i * 6;
      p.tail = 18 + i * 6;
      p.cape = -6 - i * 3;
      p.eyes = Eyes::Wide;
      p.shadow = false;
      fall.push_back(p);
    }
    sheet("Fall", 8, true, fall);

    std::vector<Pose> death;
    // Negative angles tip the hero onto its back. At -90 the body's axis lies at the pivot height,
    // y = 120 - 40 = 80, so the drop of 20 lowers it to 100, where the Mole's torso half-width of
    // 20 reaches the ground line at 120.
    const double rotations[6] = {-12, -40, -70, -90, -90, -90};
    const double drops[6] = {-4, -8, 4, 20, 20, 20};
    for (int i = 0; i < 6; ++i) {
      Pose p;
      p.rotation = rotations[i];
      p.dy = drops[i];
      p.dx = i == 0 ? -2 : 4;
      p.eyes = i == 0 ? Eyes::Wide : Eyes::Dead;
      p.armBack = 120 + i * 6;
      p.armFront = 110;
      p.legFront = 20;
      p.legBack = -10;
      p.tail = -10;
      p.opacity = i == 5 ? 0.85 : 1;
      death.push_back(p);
    }
    Sheet& deathSheet = sheet("Death", 10, false, death);
    // Knocked out: little stars circle over the head once the hero lies still.
    for (int i = 4; i < 6; ++i) {
      // For the Mole lying flat the hat point is (31, 97), so the ring of stars is centred at (45,
      // 83). The stars are appended after DrawHero in frame pixels, so the hero's transform and
      // opacity don't touch them.
      const Point head = HatPoint(hero.kind, death[static_cast<size_t>(i)]);
      std::string stars;
      for (int k = 0; k < 3; ++k) {
        const double a = 2 * pi * k / 3 + i * 0.9;
        stars += PathShape(StarPath(head.x + 14 + 16 * std::cos(a), head.y - 14 + 5 * std::sin(a), 6, 2.6, 5,
                                    i * 20.0), Outlined("#ffe14d", 1.8));
      }
      deathSheet.frames[static_cast<size_t>(i)] += stars;
    }
  }
}

}  // namespace art
