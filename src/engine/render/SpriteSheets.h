#pragma once
// The sprite manifest (the resource "SpriteSheets", assets/data/SpriteSheets.json): sheets of equal frames in a
// strip or grid, each with a pivot (pixels from the frame's top left), pixels per unit (0 for UI pictures),
// a frame rate and loop flag for animations, optional frame names, nine-slice borders and named points (a
// hero's hat and gun, a gun's muzzle: pixels from the first frame's top left).
#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"

namespace engine {

struct SpriteSheetInfo {
  std::string name;
  std::string file;
  int frameWidth = 0, frameHeight = 0, frameCount = 1;
  float fps = 0;
  bool loop = true;
  Vec2 pivotPixels;
  float pixelsPerUnit = 100;
  std::vector<std::string> frameNames;
  int border[4] = {0, 0, 0, 0};
  std::map<std::string, Vec2> points;
};

class SpriteSheets {
 public:
  // Reads the manifest once (again after Reload); false when it is missing or unreadable (logged).
  static bool Load();
  static void Reload();
  static const SpriteSheetInfo* Info(const std::string& sheet);
  static std::vector<std::string> Names();

  // The frames of a sheet on this renderer; empty for an unknown sheet or a missing picture.
  static std::vector<Sprite> Frames(SDL_Renderer* renderer, const std::string& sheet);
  // One frame (by index, or by its name); an invalid sprite when absent.
  static Sprite Frame(SDL_Renderer* renderer, const std::string& sheet, int index = 0);
  static Sprite Frame(SDL_Renderer* renderer, const std::string& sheet, const std::string& frameName);
  // The sheet as an animation clip named `clipName` (the sheet's name when empty).
  static AnimationClip Clip(SDL_Renderer* renderer, const std::string& sheet, const std::string& clipName = {});
  // The same clip by name only, for any run with or without a renderer: its frames are resolved by the
  // SpriteRenderer it plays on. No frames for a sheet the manifest does not have.
  static AnimationClip NamedClip(const std::string& sheet, const std::string& clipName = {});
};

}  // namespace engine
