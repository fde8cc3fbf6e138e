#include "tutorial/TutorialViews.h"

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "match/GameMap.h"
#include "match/hud/HudStyle.h"
#include "tutorial/TutorialArrowAnimation.h"

namespace bb {
namespace {

constexpr engine::Vec2 HandSize{150, 150};
// The fingertip of the hand picture sits this far above and left of its centre: placing the centre here
// puts the tip on the middle of the stick.
constexpr engine::Vec2 FingertipOffset{22, -62};
constexpr int ArrowSortingLayer = 5;

struct HandHint {
  const char* name;
  engine::Joystick* stick;
  engine::Vec2 anchor;   // where the stick usually is, without a control set
  engine::Vec2 corner;
  bool isScaling;
  engine::Vec3 gesture;
  float duration;
};

JoystickTutorialAnimation& BuildHand(engine::GameObject& canvas, const HandHint& hintSettings) {
  engine::GameObject* parent = hintSettings.stick ? &hintSettings.stick->gameObject() : &canvas;
  // The hint object stays active and runs the animation; the picture under it is what shows and hides.
  engine::GameObject& hint = engine::UiFactory::Node(hintSettings.name, *parent, {0, 0}, HandSize);
  auto* rect = hint.GetComponent<engine::RectTransform>();
  if (hintSettings.stick) {
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->anchoredPosition = FingertipOffset;
  } else {
    rect->SetAnchors(hintSettings.anchor, hintSettings.anchor);
    rect->anchoredPosition = hintSettings.corner + FingertipOffset;
  }
  engine::GameObject& hand = HudPicture("Hand", hint, {0, 0}, HandSize, "Icons", "Hand",
                                        engine::Color::FromBytes(250, 214, 180));
  auto& animation = hint.AddComponent<JoystickTutorialAnimation>();
  animation.joystick = hintSettings.stick;
  animation.isScaling = hintSettings.isScaling;
  animation.handMoveVector = hintSettings.gesture;
  animation.duration = hintSettings.duration;
  animation.hand = hand;
  return animation;
}

}  // namespace

TutorialViews BuildTutorialViews(engine::GameObject& canvas, TutorialWorld& world) {
  TutorialViews views;
  views.panel = &TutorialPanel::Build(canvas);
  engine::Ref<TutorialWorld> seen = world;
  views.moveStickHand = &BuildHand(canvas, {"MoveStickHand", world.MoveStick(), {0, 0}, {260, 240}, false,
                                            {120, 0, 0}, 1.0f});
  views.moveStickHand->inUse = [seen] {
    if (!seen) return false;
    shooter::CharacterInput input = seen->PlayerInput();
    return input.walk != 0 || input.move.x != 0 || input.move.y != 0;
  };
  views.shootStickHand = &BuildHand(canvas, {"ShootStickHand", world.AimStick(), {1, 0}, {-300, 240}, false,
                                             {110, 60, 0}, 1.0f});
  views.shootStickHand->inUse = [seen] { return seen && seen->PlayerInput().aimHeld; };
  views.shootTapHand = &BuildHand(canvas, {"ShootTapHand", world.AimStick(), {1, 0}, {-300, 240}, true,
                                           {0.8f, 0.8f, 1}, 0.6f});
  views.shootTapHand->inUse = [seen] {
    if (!seen) return false;
    shooter::CharacterInput input = seen->PlayerInput();
    return input.aimHeld || input.shootHeld;
  };
  return views;
}

void DressTutorialArrows(const GameMap& map) {
  for (int i = 1; i <= 4; ++i) {
    engine::GameObject* arrow = map.FindPiece("hintArrow" + std::to_string(i));
    if (!arrow || arrow->GetComponent<TutorialArrowAnimation>()) continue;
    // The picture points right; a child turned a quarter clockwise points it down, and the pulse scales the
    // arrow's own object around its place.
    engine::GameObject& look = engine::GameObject::Create("Look");
    look.transform().SetParent(&arrow->transform(), false);
    look.transform().SetRotation(-90);
    auto& sprite = look.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite("Icons", "Arrow");
    sprite.sortingLayer = ArrowSortingLayer;
    arrow->AddComponent<TutorialArrowAnimation>();
  }
}

void ConnectTutorial(TutorialManager& script, const TutorialViews& views, const GameMap& map, TutorialWorld& world) {
  script.world = world;
  script.panel = views.panel;
  script.moveStickHand = views.moveStickHand;
  script.shootStickHand = views.shootStickHand;
  script.shootTapHand = views.shootTapHand;
  script.BindMap(map);
}

}  // namespace bb
