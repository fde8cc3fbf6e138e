/*
 * Builds the on-screen controls and merges touch, keyboard and gamepad into one character input.
 * Step reads the devices once per update, turns held states into presses and releases, and feeds
 * both events and latch_. TakeStepInput then hands out what the latch has gathered. The touch aim
 * stick and the pad's right stick share one press, move and release path, so the same state
 * decides between an aimed shot, an auto-aimed shot and none.
 */
#include "shooter/ControlsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteSheets.h"
#include "engine/ui/UiFactory.h"
#include "services/widgets/JoystickArea.h"

namespace shooter {
namespace {

float MoveTowards(float current, float target, float maxStep) {
  if (std::fabs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

// The longer of two inputs on one axis, so a key does not cancel a stick held the other way.
float Stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

engine::GameObject& Anchored(engine::GameObject& object, engine::Vec2 anchor) {
  auto* rect = object.GetComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  return object;
}

// Null when no application is running; the sprite lookups are then made with a null renderer.
SDL_Renderer* CurrentRenderer() {
  return engine::Application::HasCurrent() ? engine::Application::Current().renderer() : nullptr;
}

// The art's picture for a control, when there is one (without it the control is a tinted rectangle).
void Dress(engine::GameObject& object, const char* sheet, engine::Color tint) {
  auto* image = object.GetComponent<engine::Image>();
  // The tint is applied only when the frame is valid; otherwise the colour given at creation
  // stays.
  image->sprite = engine::SpriteSheets::Frame(CurrentRenderer(), sheet);
  if (image->sprite.valid()) image->color = tint;
}

engine::Joystick& MakeStick(const char* name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position) {
  engine::GameObject& base =
      Anchored(engine::UiFactory::Image(name, parent, position, {300, 300}, engine::Color{1, 1, 1, 0.35f}), anchor);
  Dress(base, "JoystickBase", engine::Color{1, 1, 1, 0.6f});
  engine::GameObject& knob = engine::UiFactory::Image("Handle", base, {}, {130, 130}, engine::Color{1, 1, 1, 0.8f});
  Dress(knob, "JoystickKnob", engine::Color{1, 1, 1, 0.9f});
  // Lets a press on the knob reach the base, which carries the Joystick.
  knob.GetComponent<engine::Image>()->raycastTarget = false;
  auto& stick = base.AddComponent<engine::Joystick>();
  stick.handle = knob.GetComponent<engine::RectTransform>();
  stick.radius = 120;
  return stick;
}

constexpr float ButtonSize = 150;

// A round action button: the art's knob in the button's colour with the action's icon on it. Without the art
// (no renderer, or the sheets missing) it is a tinted square with the action's name as a label.
engine::GameObject& ActionButton(const char* name, engine::GameObject& parent, engine::Vec2 position, const char* icon,
                                 const char* label, engine::Color color) {
  engine::GameObject& object = Anchored(engine::UiFactory::Image(name, parent, position, {ButtonSize, ButtonSize}, color), {1, 0});
  object.AddComponent<engine::Button>();
  Dress(object, "JoystickKnob", color);
  engine::Sprite picture = engine::SpriteSheets::Frame(CurrentRenderer(), "Icons", icon);
  if (picture.valid()) {
    engine::GameObject& iconObject = engine::UiFactory::Image("Icon", object, {}, {ButtonSize * 0.64f, ButtonSize * 0.64f}, engine::Color::White());
    auto* image = iconObject.GetComponent<engine::Image>();
    image->sprite = picture;
    image->preserveAspect = true;
    // The icon lies over the button and would otherwise take its presses.
    image->raycastTarget = false;
  } else {
    engine::GameObject& text = engine::UiFactory::Text("Label", object, {}, {}, label, ButtonSize * 0.45f);
    text.GetComponent<engine::RectTransform>()->StretchToParent();
    auto* t = text.GetComponent<engine::Text>();
    t->bold = true;
    t->outlineWidth = 2;
  }
  return object;
}

}  // namespace

void ControlsManager::BuildLayout(engine::GameObject& canvas) {
  engine::GameObject& root = engine::UiFactory::Node("Controls", canvas);
  root.GetComponent<engine::RectTransform>()->StretchToParent();
  layoutRoot = root;
  // The move stick comes to where the thumb lands anywhere in the lower left of the screen.
  engine::GameObject& area = engine::UiFactory::Image("MoveArea", root, {}, {}, engine::Color::Clear());
  auto* areaRect = area.GetComponent<engine::RectTransform>();
  areaRect->SetAnchors({0, 0}, {0.4f, 0.7f});
  // With no extra size the area is exactly the anchored part: the left 40% and the lower 70% of
  // the root.
  areaRect->sizeDelta = {};
  engine::Joystick& move = MakeStick("MoveStick", area, {0, 0}, {260, 240});
  // The press must land on the area behind, because JoystickArea moves the stick and then passes
  // the press on. The aim stick has no such area and keeps its own raycast target.
  move.GetComponent<engine::Image>()->raycastTarget = false;
  area.AddComponent<bb::JoystickArea>().joystick = move;
  moveJoystick = move;
  aimJoystick = MakeStick("AimStick", root, {1, 0}, {-300, 240});
  auto button = [&](const char* name, engine::Vec2 position, const char* icon, const char* label, engine::Color color) {
    engine::GameObject& object = ActionButton(name, root, position, icon, label, color);
    return engine::Ref<engine::Selectable>(object.GetComponent<engine::Selectable>());
  };
  jumpButton = button("JumpButton", {-560, 150}, "Jump", "Jump", engine::Color::FromBytes(80, 170, 90, 200));
  grenadeButton = button("GrenadeButton", {-560, 330}, "Grenade", "Nade", engine::Color::FromBytes(220, 140, 40, 200));
  meleeButton = button("MeleeButton", {-300, 470}, "Melee", "Hit", engine::Color::FromBytes(200, 70, 70, 200));
  // The cool-down darkens the button's own round shape as it sweeps.
  engine::GameObject& progress =
      engine::UiFactory::Image("GrenadeProgress", grenadeButton->gameObject(), {}, {ButtonSize, ButtonSize},
                               engine::Color{0, 0, 0, 0.55f});
  progress.GetComponent<engine::Image>()->sprite = engine::SpriteSheets::Frame(CurrentRenderer(), "JoystickKnob");
  auto* image = progress.GetComponent<engine::Image>();
  image->raycastTarget = false;
  image->type = engine::Image::Type::Filled;
  image->fillMethod = engine::Image::FillMethod::Radial360;
  grenadeProgressImage = image;
  progress.SetActive(false);
  // Applies a choice made through SetMobileLayout before the layout existed.
  root.SetActive(mobileLayout_);
}

void ControlsManager::SetMobileLayout(bool on) {
  mobileLayout_ = on;
  // While this component is disabled the choice is only remembered; OnEnable applies it.
  if (auto* root = layoutRoot.get()) root->SetActive(on && isActiveAndEnabled());
}

void ControlsManager::ShowGrenadeButton(bool visible) {
  if (auto* button = grenadeButton.get()) button->gameObject().SetActive(visible);
}

void ControlsManager::SetGrenadeProgress(bool visible, float fill) {
  if (auto* image = grenadeProgressImage.get()) {
    image->gameObject().SetActive(visible);
    image->fillAmount = std::clamp(fill, 0.0f, 1.0f);
  }
}

void ControlsManager::UnlockAim() {
  aimLocked_ = false;
  // The tap that asked for auto-aim is over once its shot has gone and the aim is free again.
  if (!aimHeld_) autoAim_ = false;
}

// Starts a press that is neither a tap nor a drag yet. The starting value is kept because a thumb
// may land off the stick's centre, and a drag is measured from there.
void ControlsManager::AimPressed(engine::Vec2 value) {
  aimHeld_ = true;
  aimDragged_ = false;
  aimHeldSeconds_ = 0;
  aimPressValue_ = value;
}

void ControlsManager::AimMoved(engine::Vec2 value) {
  if (!aimHeld_) return;
  // Early in a press only movement from the starting value counts. With a dragThreshold of 0.2,
  // going from 0.5 to 0.6 is no drag at first, but once tapSeconds have passed the deflection of
  // 0.6 alone is enough.
  if ((value - aimPressValue_).Length() > dragThreshold ||
      (aimHeldSeconds_ > tapSeconds && value.Length() > dragThreshold))
    aimDragged_ = true;
  // A centred stick has no direction, so the last aim is kept for the release.
  if (aimDragged_ && value.Length() > 0) {
    aiming_ = true;
    autoAim_ = false;
    // A locked aim keeps its direction, though the drag still counts as aiming and still ends
    // auto-aim.
    if (!aimLocked_) aim_ = value;
  }
}

// A drag ends in a shot along the aim, a short press without a drag in an auto-aimed shot, and a
// longer press without a drag in no shot. A release without a press, such as one after OnDisable,
// does nothing.
void ControlsManager::AimReleased() {
  if (!aimHeld_) return;
  aimHeld_ = false;
  if (aimDragged_) {
    aiming_ = false;
    AskShot(false);
  } else if (aimHeldSeconds_ <= tapSeconds) {
    AskShot(true);
  }
  aimDragged_ = false;
}

void ControlsManager::AskShot(bool autoAim) {
  autoAim_ = autoAim;
  shoot_ = true;
  latch_.PressShoot(autoAim);
}

// Called with the current state on every step, but acts only on a change, so holding jump for many
// frames raises onJumpPressed once.
void ControlsManager::SetJumpHeld(bool held) {
  if (held == jumpHeld_) return;
  jumpHeld_ = held;
  if (held) latch_.PressJump();
  if (held) onJumpPressed.Invoke();
  else onJumpReleased.Invoke();
}

CharacterInput ControlsManager::Levels() const {
  CharacterInput levels;
  levels.move = move_;
  levels.walk = horizontal_;
  levels.aim = aim_;
  levels.aimHeld = aiming_;
  levels.shootHeld = shootHeld_;
  levels.autoAim = autoAim_;
  levels.jumpHeld = jumpHeld_;
  // Any movement input at all also asks to dig.
  levels.dig = move_.x != 0 || move_.y != 0;
  return levels;
}

// Samples the levels once more before taking, so a change made since the last Step, for example
// through AimMoved, is included.
CharacterInput ControlsManager::TakeStepInput() {
  latch_.Sample(Levels());
  return latch_.Take();
}

// Turns the stick's pressed state into the press, move and release calls by comparing it with the
// previous poll.
void ControlsManager::PollAimStick() {
  engine::Joystick* stick = aimJoystick.get();
  if (!stick || !stick->isActiveAndEnabled()) {
    // A stick hidden in mid-press counts as let go, so a drag still fires. After OnDisable
    // aimHeld_ is already false and nothing is fired.
    if (stickWasPressed_) AimReleased();
    stickWasPressed_ = false;
    return;
  }
  bool pressed = stick->isPressed();
  if (pressed && !stickWasPressed_) AimPressed(stick->value());
  // Also runs on the frame of the press, where the value equals the starting value and so makes no
  // drag.
  if (pressed) AimMoved(stick->value());
  if (!pressed && stickWasPressed_) AimReleased();
  stickWasPressed_ = pressed;
}

void ControlsManager::Step(float deltaTime) {
  using engine::Input;
  // Added before the sticks are read, so a release seen in this step is judged with this frame's
  // time included.
  if (aimHeld_) aimHeldSeconds_ += deltaTime;

  engine::Vec2 move;
  if (auto* stick = moveJoystick.get(); stick && stick->isActiveAndEnabled()) move = stick->value();
  bool jump = jumpButton && jumpButton->IsPressed();
  bool grenade = grenadeButton && grenadeButton->IsPressed();
  bool melee = meleeButton && meleeButton->IsPressed();
  bool scoreboard = false;
  bool tapShot = false;
  bool fireHeld = false;

  if (readKeyboard) {
    // Opposite keys cancel out: D and A together give 0.
    float keysX = (Input::GetKey(SDL_SCANCODE_D) || Input::GetKey(SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) -
                  (Input::GetKey(SDL_SCANCODE_A) || Input::GetKey(SDL_SCANCODE_LEFT) ? 1.0f : 0.0f);
    float keysY = (Input::GetKey(SDL_SCANCODE_W) || Input::GetKey(SDL_SCANCODE_UP) ? 1.0f : 0.0f) -
                  (Input::GetKey(SDL_SCANCODE_S) || Input::GetKey(SDL_SCANCODE_DOWN) ? 1.0f : 0.0f);
    // Chosen per axis: a stick at 0.3 with A held (-1) gives -1.
    move = {Stronger(move.x, keysX), Stronger(move.y, keysY)};
    jump = jump || Input::GetKey(SDL_SCANCODE_SPACE);
    grenade = grenade || Input::GetKey(SDL_SCANCODE_G);
    melee = melee || Input::GetKey(SDL_SCANCODE_E);
    scoreboard = scoreboard || Input::GetKey(SDL_SCANCODE_TAB);
    // The key going down asks for one auto-aimed shot, while holding it keeps fireHeld set.
    tapShot = tapShot || Input::GetKeyDown(SDL_SCANCODE_RETURN);
    fireHeld = fireHeld || Input::GetKey(SDL_SCANCODE_RETURN);
  }
  if (readGamepad) {
    // SDL's stick y grows downwards; it is negated so that up is positive, as with the W key.
    engine::Vec2 left{Input::GetAxis(SDL_CONTROLLER_AXIS_LEFTX), -Input::GetAxis(SDL_CONTROLLER_AXIS_LEFTY)};
    move = {Stronger(move.x, left.x), Stronger(move.y, left.y)};
    jump = jump || Input::GetButton(SDL_CONTROLLER_BUTTON_A);
    grenade = grenade || Input::GetButton(SDL_CONTROLLER_BUTTON_X);
    melee = melee || Input::GetButton(SDL_CONTROLLER_BUTTON_B);
    scoreboard = scoreboard || Input::GetButton(SDL_CONTROLLER_BUTTON_BACK);
    // The right stick works like the touch stick: deflect to aim, let go to shoot.
    engine::Vec2 right{Input::GetAxis(SDL_CONTROLLER_AXIS_RIGHTX), -Input::GetAxis(SDL_CONTROLLER_AXIS_RIGHTY)};
    bool deflected = right.Length() > dragThreshold;
    if (deflected && !padAimHeld_) {
      AimPressed({});
      // A deflected pad stick is a drag from the start, so even a quick flick fires along the aim
      // and not as an auto-aimed tap.
      aimDragged_ = true;
    }
    if (deflected) AimMoved(right);
    if (!deflected && padAimHeld_) AimReleased();
    padAimHeld_ = deflected;
    bool trigger = Input::GetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f;
    // Only the pull itself counts, and not while the right stick is aiming, as an auto-aimed shot
    // would override that direction.
    tapShot = tapShot || (trigger && !padTriggerHeld_ && !deflected);
    fireHeld = fireHeld || trigger;
    padTriggerHeld_ = trigger;
  }
  // Both sticks share the aim state, so the touch stick is left unread while the pad is aiming;
  // its own press would restart the pad's.
  if (!padAimHeld_) PollAimStick();
  if (tapShot) AskShot(true);
  shootHeld_ = fireHeld;

  move.x = std::clamp(move.x, -1.0f, 1.0f);
  move.y = std::clamp(move.y, -1.0f, 1.0f);
  move_ = move;
  // Turning round or letting go snaps the smoothed value through zero, so the character never drifts on.
  if (move_.x == 0 || (move_.x > 0) != (horizontal_ > 0)) horizontal_ = 0;
  // With a horizontalSmoothing of 5 and a 0.02 s frame the step is 0.1: pushing fully left from
  // 0.6 first resets to 0 and then gives -0.1.
  horizontal_ = MoveTowards(horizontal_, move_.x, horizontalSmoothing * deltaTime);
  scoreboard_ = scoreboard;

  SetJumpHeld(jump);
  // Fires on the change from up to held only, so holding the control does not repeat the throw.
  if (grenade && !grenadeHeld_) {
    latch_.PressGrenade();
    onGrenade.Invoke();
  }
  grenadeHeld_ = grenade;
  if (melee && !meleeHeld_) {
    latch_.PressMelee();
    onMelee.Invoke();
  }
  meleeHeld_ = melee;
  // Sampled last, so the latch gets the movement, aim and jump state worked out above.
  latch_.Sample(Levels());
}

void ControlsManager::Update() { Step(engine::Time::deltaTime()); }

void ControlsManager::OnEnable() {
  // Goes by the remembered layout choice, so enabling does not show touch controls that were
  // switched off.
  if (auto* root = layoutRoot.get()) root->SetActive(mobileLayout_);
}

void ControlsManager::OnDisable() {
  if (auto* root = layoutRoot.get()) root->SetActive(false);
  // A set switched off mid-press lets go of everything, so no jump or shot stays held.
  SetJumpHeld(false);
  // Cleared directly and not through AimReleased, which would fire a shot for an unfinished drag.
  aimHeld_ = aimDragged_ = aiming_ = false;
  shootHeld_ = false;
  move_ = {};
  horizontal_ = 0;
  latch_.Clear();
}

}  // namespace shooter
