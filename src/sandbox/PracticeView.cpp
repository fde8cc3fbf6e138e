/*
 * Assembles the scene objects a practice player looks through, first the camera with its follower,
 * then the canvas with the touch controls, and hands back references to them.
 */
#include "sandbox/PracticeView.h"

#include "engine/render/Camera.h"
#include "engine/ui/UiFactory.h"

namespace shooter {

PracticeView BuildPracticeView(const bb::GameMap& map, engine::Vec2 spawn, float orthographicSize) {
  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = orthographicSize;
  camera.backgroundColor = engine::Color::FromBytes(150, 200, 235);
  auto& follow = cameraObject.AddComponent<MatchCameraController>();
  // The map's bounds are read once, here.
  follow.bounds = CameraBounds{map.BoundsMin(), map.BoundsMax()};
  cameraObject.transform().SetPosition({spawn.x, spawn.y + 1, -10});

  engine::GameObject& canvas = engine::UiFactory::Canvas("Canvas");
  auto& controls = engine::GameObject::Create("Controls").AddComponent<ControlsManager>();
  controls.BuildLayout(canvas);
  controls.SetMobileLayout(true);
  // The view holds plain references, so it must not be used after these objects are destroyed.
  return {cameraObject, follow, canvas, controls};
}

}  // namespace shooter
