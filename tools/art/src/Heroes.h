#pragma once
// The three heroes, drawn from parts (legs, body, outfit, head, arms) so every pose of a hero is the same
// critter. Heroes face right; the game mirrors them. Frame space is 128 x 128 with the feet at (64, 120).
#include <string>

#include "Sheet.h"

namespace art {

enum class HeroKind { Mole, Fox, Vole };

enum class Eyes { Open, Closed, Dead, Wide };

// One pose, in frame pixels and degrees (positive turns clockwise on screen, i.e. forward for a hero facing right).
struct Pose {
  double bob = 0;              // body offset, negative is up
  double lean = 0;             // body tilt about the hips
  double legFront = 0, legBack = 0;    // leg angles from straight down, positive forward
  double liftFront = 0, liftBack = 0;  // how far each foot is pulled up
  double armFront = 45, armBack = 10;  // arm angles from straight down, positive forward
  double stretch = 1;          // vertical scale of the body (squash and stretch)
  double tail = 0;             // tail swing
  double cape = 0;             // cloak flutter
  Eyes eyes = Eyes::Open;
  bool mouthOpen = false;
  double rotation = 0;         // whole body, about its middle (falling over)
  double dx = 0, dy = 0;       // whole body offset
  double opacity = 1;
  bool shadow = true;          // the contact shadow, only while standing on the ground
};

struct HeroInfo {
  const char* name;
  HeroKind kind;
};

// In HeroType order: ShotGunner, Rifler, Sniper.
inline constexpr HeroInfo kHeroes[] = {
    {"Mottlewhisk", HeroKind::Mole},
    {"RolfEmber", HeroKind::Fox},
    {"TamsinVole", HeroKind::Vole},
};

// The hero in a pose, as SVG in 128 x 128 frame space.
std::string DrawHero(HeroKind kind, const Pose& pose);
// Where the hat sits and where the hand holds the gun, in frame pixels, for that pose.
Point HatPoint(HeroKind kind, const Pose& pose);
Point GunPoint(HeroKind kind, const Pose& pose);

}  // namespace art
