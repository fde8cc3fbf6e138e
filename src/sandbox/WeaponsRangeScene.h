#pragma once
// The weapons range, a developer scene where each hero's gun is tried: the match's own character on a
// short stretch of flat ground (the tutorial map's meadow), with training dummies and power-up crates
// standing at a few distances, a soil wall to take cover behind and dig through, and a dummy behind that
// wall. Targets show damage numbers when hit and come back a few seconds after they break. The hero is
// switched with the keys 1, 2 and 3 or the buttons at the top right, its level with + and - (keys or
// buttons); the panel at the top left shows hero, level, clip and reload, and the shots, hits and damage
// of the current gun.
//
// "WeaponsRange" is played by hand (keys, mouse as touch, gamepad), "WeaponsRangeDemo" by a script that
// fires at the targets, for pictures.
#include <string>

namespace shooter {

class WeaponsRangeMatch;

struct WeaponsRangeOptions {
  std::string map = "maps/Tutorial.tmj";
  int heroType = 0;
  int level = 1;
  int hat = 0;
  bool autopilot = false;
};

// Where the range's pieces stand, in metres along the ground from the map's left edge.
namespace RangeLayout {
inline constexpr float SpawnX = 2.5f;
inline constexpr float DummyX[] = {6.5f, 11.0f, 15.5f};
inline constexpr float CrateX[] = {9.0f, 13.5f};
inline constexpr float WallX = 18.5f;       // the soil wall's left face
inline constexpr float WallWidth = 1.5f;
inline constexpr float WallHeight = 3.2f;   // above the ground
inline constexpr float CoveredDummyX = 21.5f;  // behind the wall
inline constexpr float EndX = 25.0f;        // the rock that closes the range
}  // namespace RangeLayout

// Registers "WeaponsRange" (scripted too when `autoplay`) and "WeaponsRangeDemo".
void RegisterWeaponsRangeScene(bool autoplay = false);
// Builds the range into the active scene and returns its match; nullptr when the map does not load
// (logged).
WeaponsRangeMatch* BuildWeaponsRange(const WeaponsRangeOptions& options);

}  // namespace shooter
