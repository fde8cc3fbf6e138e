#pragma once
// The art's sprite sheets as the resource "Sprites" (assets/data/Sprites.json) lists them: frames cut from a
// horizontal strip, playback rate, pivot, and named points (hat, gun, muzzle) relative to the pivot in
// world units. Loaded once per renderer; a missing sheet is an absent result, logged once.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;

namespace shooter {

struct SpriteSheet {
  std::string name;
  std::vector<engine::Sprite> frames;
  float framesPerSecond = 0;
  bool loop = true;
  float pixelsPerUnit = 64;
  // World offsets from the pivot (y up) of each named point, for the first frame.
  std::map<std::string, engine::Vec2> points;

  engine::AnimationClip Clip(const std::string& clipName) const;
  engine::Vec2 Point(const std::string& pointName) const;
};

class SpriteSheets {
 public:
  // The sheet of that name, or nullptr when the manifest or the picture is missing.
  static const SpriteSheet* Find(SDL_Renderer* renderer, const std::string& name);
  // The first frame of a sheet (an invalid sprite when missing).
  static engine::Sprite Frame(SDL_Renderer* renderer, const std::string& name, int frame = 0);
  static void Clear();
};

}  // namespace shooter
