/*
 * Builds a playable one-hero level from a Tiled map. BuildSandbox loads the map first and stops
 * with a logged error if that fails; then it registers prefabs and sounds, turns image layers into
 * terrain or backdrops, and walks the map's objects for spawn points, pickups and camera bounds.
 * The camera, controls, hero, fuel bar and tuning window follow, in an order that lets later
 * objects be given references to earlier ones. RegisterSandboxScene offers the result as two
 * scenes, one played by hand and one driven by the autopilot.
 */
#include "shooter/sandbox/SandboxScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <exception>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Sounds.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "engine/terrain/DestructibleTerrainRenderer.h"
#include "engine/tiled/TiledMap.h"
#include "engine/ui/UiFactory.h"
#include "platform/CharacterData.h"
#include "platform/PowerUpData.h"
#include "shooter/ControlsManager.h"
#include "shooter/Effects.h"
#include "shooter/HeroLook.h"
#include "shooter/ItemPickups.h"
#include "shooter/MatchCameraController.h"
#include "engine/render/SpriteSheets.h"
#include "shooter/sandbox/SandboxAutopilot.h"
#include "shooter/sandbox/SandboxHero.h"
#include "shooter/sandbox/SandboxProjectile.h"
#include "shooter/sandbox/SandboxTuner.h"

namespace shooter {
namespace {

constexpr float BodyWidth = 0.8f;
constexpr float BodyHeight = 1.5f;
// Far below the layers 2 and 4 used for pickups and bullets, so that backdrops are drawn behind
// them.
constexpr int BackgroundSortingLayer = -10;

// Gives null when there is no current application; callers hand the result straight to the sprite
// and texture loaders.
SDL_Renderer* CurrentRenderer() {
  return engine::Application::HasCurrent() ? engine::Application::Current().renderer() : nullptr;
}

// A large picture that lags behind the camera (parallax 1 moves with the world, 0 stays on the screen). Only
// the part on screen is copied, unrotated: the software renderer would otherwise scale the whole picture.
class Backdrop : public engine::Renderer {
 public:
  std::shared_ptr<engine::Texture> texture;
  engine::Vec2 topLeft;
  // Where the camera sees the picture at its authored place (the map's centre).
  engine::Vec2 reference;
  float pixelsPerUnit = 32;
  float parallax = 1;
  float opacity = 1;

  void Render(SDL_Renderer* renderer, const engine::Camera& camera) override {
    if (!texture) return;
    engine::Vec2 view = camera.transform().position().xy();
    // The picture is shifted by the share of the camera's travel that it should not show. With
    // parallax 0.5 and the camera 10 units right of the reference, it moves 5 units right and so
    // seems to slide only half as far; with parallax 0 it moves the full 10 and stays put on the
    // screen.
    engine::Vec2 at = topLeft + (view - reference) * (1 - parallax);
    engine::Vec2 screen = camera.WorldToScreen(at);
    // Screen pixels per picture pixel: a camera at 64 pixels per unit showing a picture authored
    // at 32 gives 2.
    float scale = camera.PixelsPerUnit() / pixelsPerUnit;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    // The visible part is the overlap of the scaled picture and the output area. When they do not
    // meet, right ends up at or before left (or bottom at or above top) and nothing is drawn.
    float left = std::max(screen.x, 0.0f), top = std::max(screen.y, 0.0f);
    float right = std::min(screen.x + texture->width() * scale, static_cast<float>(width));
    float bottom = std::min(screen.y + texture->height() * scale, static_cast<float>(height));
    if (right <= left || bottom <= top) return;
    // Turns the visible part back into picture pixels. With scale 2, the picture's left edge at
    // screen -100 and an output 800 wide, a picture 1000 pixels wide is read from column 50 for
    // 400 columns. The size is rounded up so that a partly visible last pixel is still copied.
    SDL_Rect source{static_cast<int>((left - screen.x) / scale), static_cast<int>((top - screen.y) / scale),
                    static_cast<int>(std::ceil((right - left) / scale)), static_cast<int>(std::ceil((bottom - top) / scale))};
    // Rounding up can reach past the picture's edge, so the size is cut back. The destination is
    // then computed from the final source size, which keeps the scale the same in both directions.
    source.w = std::min(source.w, texture->width() - source.x);
    source.h = std::min(source.h, texture->height() - source.y);
    SDL_FRect dest{left, top, source.w * scale, source.h * scale};
    // SDL keeps the alpha on the texture, not on the draw call, so it is set again before each
    // copy. Opacity is clamped first, since a value above 1 would not fit in a byte; 0.5 becomes
    // 127.
    SDL_SetTextureAlphaMod(texture->sdl(), static_cast<Uint8>(std::clamp(opacity, 0.0f, 1.0f) * 255));
    SDL_RenderCopyF(renderer, texture->sdl(), &source, &dest);
  }
};

// Shows the jump pack's fuel as a bar in the corner.
class FuelGauge : public engine::Component {
 public:
  engine::Ref<SandboxHero> hero;
  engine::Ref<engine::Image> fill;
  void Update() override {
    if (!hero || !fill) return;
    // A capacity of zero shows an empty bar instead of dividing by zero; 30 of 120 units of fuel
    // fills a quarter.
    fill->fillAmount = hero->jetpackFuelCapacity > 0 ? hero->fuel() / hero->jetpackFuelCapacity : 0;
  }
};

// Does nothing without open audio. Names that already exist are skipped, so building the scene
// again does not load the files again, and a clip that fails to load leaves its name unregistered.
void RegisterSounds() {
  if (!engine::Audio::IsOpen()) return;
  auto add = [](const char* name, const char* file) {
    if (engine::Sounds::Exists(name)) return;
    if (auto clip = engine::AudioClip::Load(engine::Resources::PathOf(std::string("sounds/") + file), name))
      engine::Sounds::Register(name, clip);
  };
  add("Jump", "Jump.wav");
  add("Land", "Land.wav");
  add("Dig", "Dig.wav");
  add("Shoot", "ShotRifle.wav");
  add("PowerUp", "PowerUp.wav");
  add("Footstep1", "Footstep1.wav");
  add("Footstep2", "Footstep2.wav");
}

void RegisterPrefabs() {
  RegisterEffectPrefabs();
  engine::Prefabs::Register("SandboxBullet", [](engine::GameObject& object) {
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.sortingLayer = 4;
    // The renderer is looked up when this function runs, not captured at registration, so the
    // prefab never holds on to an old pointer.
    sprite.sprite = engine::SpriteSheets::Frame(CurrentRenderer(), "Bullet");
    object.AddComponent<SandboxProjectile>();
  });
}

// Converts map pixels, with y growing downwards, into world units, with y growing upwards and one
// unit per tile width. With 32-pixel tiles and a map 640 pixels high, (64, 608) becomes (2, 1).
engine::Vec2 MapPoint(const engine::TiledMap& map, float x, float y) {
  const float ppu = static_cast<float>(map.tileWidth);
  return {x / ppu, (static_cast<float>(map.pixelHeight()) - y) / ppu};
}

// Keeps the trailing slash so that a file name can be appended directly: "maps/cave/level.json"
// gives "maps/cave/", and a name without a slash gives an empty string.
std::string Folder(const std::string& resource) {
  auto slash = resource.rfind('/');
  return slash == std::string::npos ? std::string() : resource.substr(0, slash + 1);
}

// Makes one object for each visible image layer. Terrain and backdrops draw their sorting order
// from the same counter, so the order of the map's layers is kept within each kind; skipped layers
// use up no number.
void BuildLayers(const engine::TiledMap& map, const std::string& folder) {
  const float ppu = static_cast<float>(map.tileWidth);
  int order = 0;
  for (const auto& placed : map.Flatten()) {
    const engine::TiledLayer& layer = *placed.layer;
    if (layer.kind != engine::TiledLayerKind::Image || layer.image.empty() || !layer.visible) continue;
    engine::Vec2 topLeft = MapPoint(map, placed.offsetX, placed.offsetY);
    // Either mark is enough: the layer class "Terrain" or a true "destructible" property. Any
    // other image layer becomes a backdrop.
    bool destructible = layer.className == "Terrain" || layer.properties.Bool("destructible").value_or(false);
    engine::GameObject& object = engine::GameObject::Create(layer.name);
    object.transform().SetPosition(topLeft);
    if (destructible) {
      object.tag = "Dest";
      auto& terrain = object.AddComponent<engine::DestructibleTerrain>();
      terrain.image = folder + layer.image;
      terrain.pixelsPerUnit = ppu;
      terrain.friction = 0.6f;
      object.AddComponent<engine::DestructibleTerrainRenderer>().sortingOrder = order++;
      continue;
    }
    auto& backdrop = object.AddComponent<Backdrop>();
    backdrop.sortingLayer = BackgroundSortingLayer;
    backdrop.sortingOrder = order++;
    backdrop.texture = engine::Textures::Load(CurrentRenderer(), folder + layer.image);
    backdrop.topLeft = topLeft;
    // With the map's centre as the reference, a backdrop lines up with the map exactly when the
    // camera is there, whatever its parallax.
    backdrop.reference = MapPoint(map, map.pixelWidth() / 2.0f, map.pixelHeight() / 2.0f);
    backdrop.pixelsPerUnit = ppu;
    backdrop.opacity = layer.opacity;
    backdrop.parallax = layer.properties.Float("parallax").value_or(1.0f);
  }
}

// A pickup lying at `at`: a trigger tagged "Pickup" with its animated picture. Collected pickups flash and
// go; the sandbox has no network, so collection stays local.
template <typename P>
engine::GameObject& MakePickup(const std::string& name, engine::Vec2 at, const std::string& sheet) {
  engine::GameObject& object = engine::GameObject::Create(name);
  object.tag = "Pickup";
  // Only the object is lifted; the collection effect below uses the unlifted point.
  object.transform().SetPosition(at + engine::Vec2{0, 0.6f});
  auto& trigger = object.AddComponent<engine::BoxCollider2D>();
  trigger.size = {0.9f, 0.9f};
  trigger.isTrigger = true;
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.sortingLayer = 2;
  engine::AnimationClip clip = engine::SpriteSheets::Clip(CurrentRenderer(), sheet, "Idle");
  // Without frames there is no first picture to take, so the pickup keeps its trigger but gets no
  // animation. The first frame must be copied out before the clip is moved into the animator.
  if (!clip.frames.empty()) {
    sprite.sprite = clip.frames.front();
    object.AddComponent<engine::Animator>().AddState(std::move(clip));
  }
  auto& pickup = object.AddComponent<P>();
  // The point is captured by value because the listener runs long after this call has returned.
  pickup.onCollected.AddListener([at](engine::GameObject&) { EffectsManager::Instance().Spawn("PortalExit", at); });
  return object;
}

// Power-up points get a spawner that puts a new pickup down a while after the last one was taken.
void PlacePowerUp(engine::Vec2 at, const std::string& sheet) {
  // The first pickup is laid down at once; the spawner's function makes the later ones. It holds
  // its own copy of the sheet name, as it outlives this call.
  MakePickup<PowerUpPickup>("PowerUp", at, sheet);
  engine::GameObject& point = engine::GameObject::Create("PowerUpSpawner");
  point.transform().SetPosition(at);
  auto& spawner = point.AddComponent<ItemSpawnerComponent>();
  spawner.interval = 8;
  spawner.spawnPowerUp = [sheet](engine::Vec3 position) {
    return &MakePickup<PowerUpPickup>("PowerUp", position.xy(), sheet);
  };
}

}  // namespace

void BuildSandbox(const SandboxOptions& options) {
  engine::TiledMap map;
  try {
    map = engine::TiledMap::Load(engine::Resources::PathOf(options.map));
  } catch (const std::exception& e) {
    engine::Log::Error("Sandbox", "cannot read {}: {}", options.map, e.what());
    return;
  }
  RegisterPrefabs();
  RegisterSounds();
  BuildLayers(map, Folder(options.map));

  std::vector<PowerUpData> powerUps = LoadPowerUpDatas();
  std::vector<engine::Vec2> spawns;
  std::optional<CameraBounds> bounds;
  // Spawn points are collected in map order, which is what options.spawnPoint counts from zero. If
  // the map has several Bounds objects, the last one wins.
  for (const auto& placed : map.Flatten()) {
    for (const auto& object : placed.layer->objects) {
      if (object.type == "PlayerSpawn") spawns.push_back(MapPoint(map, object.x, object.y));
      if (object.type == "PowerUpSpawn") {
        // A null result, when no power-up matches the name, selects the general "PickupPowerUp"
        // sheet.
        const PowerUpData* data = FindPowerUpData(powerUps, object.properties.String("onlySpawnThisHere").value_or(""));
        PlacePowerUp(MapPoint(map, object.x, object.y), data ? data->sprite : "PickupPowerUp");
      }
      if (object.type == "WeaponSpawn") {
        // The property decides the weapon; without it the object's own name is used.
        std::string weapon = object.properties.String("onlySpawnThisHere").value_or(object.name);
        auto& pickup = MakePickup<WeaponPickup>("Weapon", MapPoint(map, object.x, object.y),
                                                "WeaponPickup" + SandboxHero::GunSheet(weapon));
        std::string gunSheet = SandboxHero::GunSheet(weapon);
        // A second listener beside the one MakePickup added: it changes the picture of the
        // collector's gun. Collectors without a SandboxHero or a gun are left alone.
        pickup.GetComponent<WeaponPickup>()->onCollected.AddListener([gunSheet](engine::GameObject& who) {
          if (auto* hero = who.GetComponent<SandboxHero>(); hero && hero->gun)
            if (auto* sprite = hero->gun->GetComponent<engine::SpriteRenderer>())
              sprite->sprite = engine::SpriteSheets::Frame(CurrentRenderer(), gunSheet);
        });
      }
      if (object.type == "Bounds") {
        // The object's y is its top edge in map pixels, so the lower left corner lies at y +
        // height. On a map 640 pixels high with 32-pixel tiles, a 320 by 320 object at (0, 64)
        // gives corners (0, 8) and (10, 18).
        engine::Vec2 a = MapPoint(map, object.x, object.y + object.height);
        engine::Vec2 b = MapPoint(map, object.x + object.width, object.y);
        bounds = CameraBounds{a, b};
      }
    }
  }
  // An index out of range is clamped: with three spawn points, 7 picks the last and -1 the first.
  // A map without any starts the hero at the middle of its top edge.
  engine::Vec2 spawn = spawns.empty() ? MapPoint(map, map.pixelWidth() / 2.0f, 0)
                                      : spawns[static_cast<std::size_t>(std::clamp(options.spawnPoint, 0, static_cast<int>(spawns.size()) - 1))];

  std::vector<CharacterData> characters = LoadCharacterDatas();
  const CharacterData* data = FindCharacterData(characters, options.heroType);
  // An unknown hero type falls back to the first character. The pointer aims into the local list,
  // which must stay unchanged until the log line at the end.
  if (!data) data = &characters.front();

  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 6;
  camera.backgroundColor = engine::Color::FromBytes(150, 200, 235);
  auto& follow = cameraObject.AddComponent<MatchCameraController>();
  follow.bounds = bounds;

  engine::GameObject& canvas = engine::UiFactory::Canvas("Canvas");
  engine::GameObject& controlsObject = engine::GameObject::Create("Controls");
  auto& controls = controlsObject.AddComponent<ControlsManager>();
  controls.BuildLayout(canvas);
  controls.SetMobileLayout(true);

  engine::GameObject& hero = engine::GameObject::Create("Hero");
  hero.tag = "Player";
  // The spawn point marks the feet, so the body's centre goes half its height higher. The extra
  // 0.05 starts the hero just above the ground instead of touching it: 0.75 + 0.05 = 0.8.
  hero.transform().SetPosition(spawn + engine::Vec2{0, BodyHeight / 2 + 0.05f});
  auto& body = hero.AddComponent<engine::Rigidbody2D>();
  // A capsule has a round bottom and would tip over if physics could rotate it.
  body.SetConstraints(engine::FreezeRotation);
  auto& capsule = hero.AddComponent<engine::CapsuleCollider2D>();
  capsule.size = {BodyWidth, BodyHeight};
  // Without friction the hero does not cling to walls it is pushed against.
  capsule.friction = 0;
  auto& movement = hero.AddComponent<CharacterMovement>();
  movement.moveSpeed = data->moveSpeed;
  movement.jumpForce = data->jumpForce;
  engine::GameObject& flame = engine::GameObject::Create("JetpackFlame");
  flame.transform().SetParent(&hero.transform(), false);
  flame.transform().localPosition = {-0.25f, -0.2f, 0};
  auto& particles = flame.AddComponent<engine::ParticleEffect>();
  particles.sortingLayer = 2;
  particles.settings.count = 10;
  particles.settings.loop = true;
  particles.settings.directionDegrees = 270;
  particles.settings.spreadDegrees = 35;
  particles.settings.speedMin = 3;
  particles.settings.speedMax = 5;
  particles.settings.lifetimeMin = 0.12f;
  particles.settings.lifetimeMax = 0.25f;
  particles.settings.sizeStart = 0.34f;
  particles.settings.sizeEnd = 0.05f;
  particles.settings.colorStart = engine::Color::FromBytes(255, 210, 90);
  particles.settings.colorEnd = engine::Color::FromBytes(230, 70, 30, 0);
  // The flame starts hidden and is handed to the driver below as its jetpackEffect.
  flame.SetActive(false);

  auto& driver = hero.AddComponent<SandboxHero>();
  driver.jetpackEffect = flame;
  driver.characters = characters;
  driver.hat = options.hat;
  driver.feetOffset = BodyHeight / 2;
  driver.controls = engine::Ref<ControlSet>(&controls);
  // Called once the hat, character list, foot offset and controls are set, so that the switch
  // finds them in place.
  driver.SwitchHero(*data);
  follow.Follow(&hero);
  // Starts the camera at the hero, which spares it a journey from the origin.
  cameraObject.transform().SetPosition({hero.transform().position().x, hero.transform().position().y, -10});

  engine::GameObject& gaugeBack =
      engine::UiFactory::Image("FuelBack", canvas, {-760, 480}, {320, 36}, engine::Color::FromBytes(20, 20, 30, 180));
  auto* backRect = gaugeBack.GetComponent<engine::RectTransform>();
  // With both anchors in the middle, the bar's position counts from the canvas centre at any
  // canvas size.
  backRect->anchorMin = backRect->anchorMax = {0.5f, 0.5f};
  // Eight units smaller than the back each way, which leaves a border of 4 on every side.
  engine::GameObject& gaugeFill =
      engine::UiFactory::Image("FuelFill", gaugeBack, {}, {312, 28}, engine::Color::FromBytes(255, 170, 40));
  auto* fillImage = gaugeFill.GetComponent<engine::Image>();
  // FuelGauge only changes fillAmount, which needs the Filled type to show as a shrinking bar.
  fillImage->type = engine::Image::Type::Filled;
  fillImage->raycastTarget = false;
  auto& gauge = gaugeBack.AddComponent<FuelGauge>();
  gauge.hero = driver;
  gauge.fill = fillImage;
  engine::UiFactory::Text("Hint", canvas, {0, 500}, {1400, 50},
                          "A/D move - Space jump, hold to fly - S/W + move digs - Return or tap the right stick to shoot - 1 2 3 heroes - F1 tuning",
                          26, engine::Color::White());

  auto& tuner = engine::GameObject::Create("Tuner").AddComponent<SandboxTuner>();
  tuner.movement = movement;
  tuner.hero = driver;
  // The scripted demo is for pictures: the window stays hidden until F1.
  tuner.shownAtStart = !options.autopilot;
  if (options.autopilot) engine::GameObject::Create("Autopilot").AddComponent<SandboxAutopilot>();
  engine::Log::Info("Sandbox", "{} on {} at ({:.1f}, {:.1f})", data->name, options.map, spawn.x, spawn.y);
}

void RegisterSandboxScene() {
  engine::SceneManager::Register("Sandbox", [] { BuildSandbox({}); });
  // The options are made inside the function, so each load starts from the defaults with only the
  // autopilot switched on.
  engine::SceneManager::Register("SandboxDemo", [] {
    SandboxOptions options;
    options.autopilot = true;
    BuildSandbox(options);
  });
}

}  // namespace shooter
