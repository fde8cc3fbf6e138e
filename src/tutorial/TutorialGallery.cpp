#include "tutorial/TutorialGallery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "engine/ui/UiFactory.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "tutorial/TutorialPilot.h"
#include "tutorial/TutorialViews.h"

namespace bb {
namespace {

constexpr float WalkSpeed = 5;       // world units a second
constexpr float PickupReach = 0.4f;  // horizontally
constexpr float ShotRange = 16;
constexpr int ShotDamage = 100;
// At ShotDamage 100 a dummy falls on the fifth hit.
constexpr int DummyHp = 500;
constexpr float StartAfter = 0.5f;  // seconds before the stand-in match "starts"

// The ground under a point near `at`: where the column first meets the terrain going down from a little
// above it, or `at` itself when there is none close by (before the terrain is built, or over a gap).
engine::Vec2 Ground(engine::Vec2 at) {
  // The scan runs from 1.5 above the point to almost 3 below it in steps of 0.05, and returns the
  // sample just above the first solid one. With ground up to 1.02 under a point at y = 2, the
  // sample near 1.0 is the first solid one and the result is about 1.05.
  const auto terrains = engine::DestructibleTerrain::All();
  for (float down = -1.5f; down < 3; down += 0.05f) {
    const engine::Vec2 p = at - engine::Vec2{0, down};
    for (const engine::DestructibleTerrain* terrain : terrains)
      if (terrain->IsSolidAt(p)) return p + engine::Vec2{0, 0.05f};
  }
  return at;
}

engine::GameObject& Prop(const std::string& name, const std::string& sheet, engine::Vec2 at, int order) {
  engine::GameObject& object = engine::GameObject::Create(name);
  object.transform().localPosition = {at.x, at.y, 0};
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.SetSprite(sheet);
  sprite.sortingOrder = order;
  return object;
}

// The stand-in match: a hero that walks where it is told, stops at the walls that still stand, picks up the
// power-ups it walks over and knocks down the dummies it shoots, refusing the shots the blocks refuse.
class GalleryTutorialWorld : public TutorialWorld {
 public:
  struct Dummy {
    engine::Ref<engine::GameObject> object;
    int hp = DummyHp;
  };
  engine::Ref<GameMap> map;
  engine::Ref<engine::GameObject> hero;
  // A collected power-up leaves a null entry rather than being erased, so indexes stay valid and
  // SpawnedPowerUpCount keeps giving the number placed at the start.
  std::vector<engine::Ref<engine::GameObject>> powerUps;
  std::vector<Dummy> dummies;
  engine::Ref<shooter::ControlSet> controls;
  shooter::CharacterInput input;
  TutorialBlocks blocks;
  float clock = 0;
  bool left = false;

  // The clock advances only in Simulate, so the match does not start until the driver has run for
  // half a second of frame time.
  bool MatchStarted() const override { return clock >= StartAfter; }
  bool HasPlayer() const override { return static_cast<bool>(hero); }
  engine::Vec2 PlayerPosition() const override { return hero ? hero->transform().position().xy() : engine::Vec2{}; }
  shooter::CharacterInput PlayerInput() const override { return input; }
  engine::Joystick* MoveStick() const override { return controls ? controls->moveJoystickView() : nullptr; }
  engine::Joystick* AimStick() const override { return controls ? controls->aimJoystickView() : nullptr; }
  int SpawnedPowerUpCount() const override { return static_cast<int>(powerUps.size()); }
  bool PowerUpGone(int index) const override { return !powerUps.at(index); }
  engine::Vec2 PowerUpPosition(int index) const override {
    return powerUps.at(index) ? powerUps.at(index)->transform().position().xy() : engine::Vec2{};
  }
  // Fallen dummies are left out, so an index into this result need not match one in dummies.
  std::vector<engine::Vec2> DummyPositions() const override {
    std::vector<engine::Vec2> standing;
    for (const Dummy& dummy : dummies)
      if (dummy.object && dummy.hp > 0) standing.push_back(dummy.object->transform().position().xy());
    return standing;
  }
  void SetBlocks(const TutorialBlocks& value) override { blocks = value; }
  void ShowLeaderboard(bool) override {}
  void QuitMatch() override {
    left = true;
    engine::Log::Info("TutorialGallery", "the tutorial asked to leave the match: it is over");
  }

  // The order matters: the hero moves and is set on the ground first, then pickups and the shot
  // use that new position. The record is stored before the hero check, so PlayerInput reports it
  // even without a hero.
  void Simulate(const shooter::CharacterInput& record, float seconds) {
    clock += seconds;
    input = record;
    if (!hero) return;
    engine::Vec2 at = PlayerPosition();
    if (!blocks.move && record.walk != 0) {
      const float target = at.x + record.walk * WalkSpeed * seconds;
      // A step is taken whole or not at all. Going from x = 10 to 10.1, a standing wall centred
      // between 9.5 and 10.6 stops it.
      if (!WallBetween(at.x - 0.5f, target + 0.5f)) at.x = target;
    }
    at = Ground(at);
    hero->transform().localPosition = {at.x, at.y, 0};
    // This stands outside the block check, so a hero whose movement is blocked still turns to face
    // the way it is told to walk.
    if (record.walk != 0) hero->transform().localScale = {record.walk < 0 ? -1.0f : 1.0f, 1, 1};
    for (auto& powerUp : powerUps) {
      if (powerUp && std::abs(powerUp->transform().position().x - at.x) < PickupReach) {
        engine::GameObject::Destroy(*powerUp);
        powerUp = nullptr;
      }
    }
    if (record.shootPressed) Shoot(record, at);
  }

 private:
  // Compares the walls' centre x only, with the ends given in either order and not counted
  // themselves. A wall that is missing or destroyed leaves the way open, as does having no map.
  bool WallBetween(float from, float to) const {
    if (!map) return false;
    for (const char* name : {"rockwall1", "rockwall2"}) {
      const engine::GameObject* wall = map->FindPiece(name);
      if (!wall || wall->destroyed()) continue;
      const float wx = wall->transform().position().x;
      if ((from < wx && wx < to) || (to < wx && wx < from)) return true;
    }
    return false;
  }

  void Shoot(const shooter::CharacterInput& record, engine::Vec2 from) {
    const bool tap = record.autoAim;
    const bool aimed = record.aim.x != 0 || record.aim.y != 0;
    // A shot without a direction counts as auto-aimed even when it is not a tap, so blocks.autoAim
    // refuses both; dragAim refuses only shots with a direction, and blocks.shoot refuses
    // everything.
    if (blocks.shoot || (tap && blocks.autoAim) || (!tap && (!aimed ? blocks.autoAim : blocks.dragAim))) return;
    Dummy* target = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Dummy& dummy : dummies) {
      if (!dummy.object || dummy.hp <= 0) continue;
      // A dummy stands on its point; shots aim at its middle.
      const engine::Vec2 to =
          dummy.object->transform().position().xy() + engine::Vec2{0, TutorialPilot::DummyAimHeight} - from;
      const float distance = to.Length();
      // The wall test looks at x alone, so a standing wall between hero and dummy stops the shot
      // at any height.
      if (distance > ShotRange || WallBetween(from.x, from.x + to.x)) continue;
      // Keeps dummies within 0.1 radian of the aim, about 1 unit to the side at a distance of 10.
      // Multiplying by both lengths avoids a division; with a zero aim both sides are 0, so the
      // dummy is kept and the nearest one is hit, as for a tap.
      if (!tap && (to.x * record.aim.x + to.y * record.aim.y) < std::cos(0.1f) * distance * record.aim.Length()) continue;
      if (distance < best) {
        best = distance;
        target = &dummy;
      }
    }
    if (!target) return;
    // The hit lands at once, with no projectile in flight.
    target->hp -= ShotDamage;
    if (target->hp <= 0) engine::GameObject::Destroy(*target->object);
  }
};

// Feeds the pilot's records to the stand-in every frame and keeps the camera on the hero.
class TutorialGalleryDriver : public engine::Component {
 public:
  engine::Ref<GalleryTutorialWorld> world;
  engine::Ref<TutorialManager> script;
  engine::Ref<engine::Camera> camera;
  std::optional<TutorialState> stopAt;
  int holdFrames = 0;

  void Update() override {
    if (!world || !script) return;
    // Only frames spent in the stopAt state are counted: holdFrames 0 stops on the first of them,
    // 2 on the third. Once set, stopped_ stays set even if the script moves on.
    if (stopAt && script->tutorialState == *stopAt && ++heldFor_ > holdFrames) stopped_ = true;
    const float step = engine::Time::deltaTime();
    // After the stop, or once the match was left, the pilot is no longer stepped, but the world
    // still runs on empty input, so its clock goes on and the hero stays grounded.
    world->Simulate(stopped_ || world->left ? shooter::CharacterInput{} : pilot_.Step(*script, *world, step), step);
    if (camera && world->hero && world->map) {
      // Ahead of the hero, the way the lessons go, and never past the map's left edge.
      const engine::Vec2 at = world->PlayerPosition();
      // Half the visible width is the half height times the aspect ratio: size 6 on a 16:9 screen
      // gives about 10.7. With the map's left edge at 0 and the hero at 2, the camera then stands
      // at 10.7 instead of 5.5.
      const float halfWidth = camera->orthographicSize * static_cast<float>(engine::Screen::width()) /
                              static_cast<float>(std::max(1, engine::Screen::height()));
      const float x = std::max(at.x + 3.5f, world->map->BoundsMin().x + halfWidth);
      camera->transform().localPosition = {x, at.y + 2.5f, -10};
    }
  }

 private:
  TutorialPilot pilot_;
  int heldFor_ = 0;
  bool stopped_ = false;
};

}  // namespace

// When the map cannot be loaded, the error is logged and nothing is built. Otherwise the map and
// world come first, because the views and the script are connected to them.
void BuildTutorialGallery(const TutorialGalleryOptions& options) {
  GameMapLayout layout;
  try {
    layout = GameMapLoader::Load("maps/Tutorial.tmj");
  } catch (const MapLoadError& e) {
    engine::Log::Error("TutorialGallery", "cannot read the tutorial map: {}", e.what());
    return;
  }
  GameMap& map = GameMap::Create(layout);
  DressTutorialArrows(map);

  auto& world = engine::GameObject::Create("TutorialWorld").AddComponent<GalleryTutorialWorld>();
  world.map = map;
  // The layout needs at least one player spawn point; at() throws on an empty list, and the catch
  // above does not cover it.
  const engine::Vec2 spawn = layout.playerSpawnPoints.at(0).xy();
  engine::GameObject& hero = Prop("Hero", "Mottlewhisk_Idle", spawn, 2);
  hero.AddComponent<engine::Animator>().AddState(engine::SpriteSheets::NamedClip("Mottlewhisk_Idle", "Idle"));
  world.hero = hero;
  for (const auto& point : layout.powerUpSpawnPoints)
    world.powerUps.emplace_back(&Prop("PowerUp", "PickupPowerUp", point.point.xy(), 1));
  for (const auto& point : layout.tutorialEnemySpawnPoints)
    world.dummies.push_back({&Prop("TutorialDummy", "TrainingDummy", point.xy(), 1)});

  engine::GameObject& canvas = engine::UiFactory::Canvas("TutorialCanvas");
  // Without a controls factory the world has no control set, and MoveStick and AimStick return
  // null.
  if (options.controls) world.controls = options.controls(canvas);
  // As in the tutorial match: no grenade button.
  if (world.controls) world.controls->ShowGrenadeButton(false);
  TutorialViews views = BuildTutorialViews(canvas, world);
  auto& script = engine::GameObject::Create("TutorialManager").AddComponent<TutorialManager>();
  ConnectTutorial(script, views, map, world);
  // A practice run: the player's profile and the analytics are left alone.
  script.recordsCompletion = false;

  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  // The same offset from the hero as the driver uses, so the view is already near its place before
  // the driver's first update.
  cameraObject.transform().localPosition = {spawn.x + 3.5f, spawn.y + 2.5f, -10};
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 6;
  camera.backgroundColor = engine::Color::FromBytes(150, 200, 235);

  auto& driver = engine::GameObject::Create("TutorialGalleryDriver").AddComponent<TutorialGalleryDriver>();
  driver.world = world;
  driver.script = script;
  driver.camera = camera;
  driver.stopAt = options.stopAt;
  driver.holdFrames = options.holdFrames;
}

// The options are copied into the callback, so they outlive the caller and serve each time the
// scene is built.
void RegisterTutorialGallery(TutorialGalleryOptions options) {
  engine::SceneManager::Register(TutorialGallerySceneName, [options] { BuildTutorialGallery(options); });
}

}  // namespace bb
