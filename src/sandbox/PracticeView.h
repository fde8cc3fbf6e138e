#pragma once
// What a practice scene shows its player: the match camera following the character inside the map's
// bounds, and the touch controls on a canvas of their own.
#include "engine/core/GameObject.h"
#include "engine/core/Vec.h"
#include "match/GameMap.h"
#include "shooter/ControlsManager.h"
#include "shooter/MatchCameraController.h"

namespace shooter {

struct PracticeView {
  engine::GameObject& camera;
  MatchCameraController& follow;
  engine::GameObject& canvas;
  ControlsManager& controls;
};

// Creates the "Main Camera" (sky background, `orthographicSize` half-height, placed a metre above `spawn`
// until it follows a character) and the "Canvas" with the controls in their mobile layout.
PracticeView BuildPracticeView(const bb::GameMap& map, engine::Vec2 spawn, float orthographicSize);

}  // namespace shooter
