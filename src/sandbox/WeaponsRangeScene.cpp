#include "sandbox/WeaponsRangeScene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "characters/PracticeMatch.h"
#include "data/ProtoData.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "engine/terrain/DestructibleTerrainRenderer.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "match/arena/ArenaPrefabs.h"
#include "match/character/PlayerController.h"
#include "net/engine/NetworkSystem.h"
#include "platform/MatchContext.h"
#include "sandbox/PracticeView.h"
#include "sandbox/SandboxAutopilot.h"
#include "sandbox/SandboxPrefabs.h"
#include "sandbox/SandboxRoom.h"
#include "sandbox/SandboxSounds.h"
#include "sandbox/WeaponsRangeHud.h"
#include "sandbox/WeaponsRangeMatch.h"
#include "shooter/ControlsManager.h"
#include "shooter/Effects.h"

namespace shooter {
namespace {

constexpr const char* kLog = "WeaponsRange";
// A crate stands on the ground with its centre this far up.
constexpr float CrateHalfHeight = 0.65f;
// How far the wall reaches down into the ground, so that no gap shows under it on a wavy surface.
constexpr float WallFooting = 0.8f;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The map's terrain picture, read once for the ground's height and the wall's soil.
struct TerrainPicture {
  SurfacePtr rgba{nullptr, SDL_FreeSurface};
  engine::Vec2 topLeft;
  float pixelsPerUnit = 32;

  bool Load(const bb::GameMapLayout& layout) {
    for (const bb::MapImageLayer& layer : layout.imageLayers) {
      if (!layer.destructible) continue;
      SDL_Surface* loaded = IMG_Load(engine::Resources::PathOf(layer.image).string().c_str());
      if (!loaded) return false;
      rgba.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
      SDL_FreeSurface(loaded);
      topLeft = layer.topLeft;
      pixelsPerUnit = layer.pixelsPerUnit;
      return rgba != nullptr;
    }
    return false;
  }
  const std::uint8_t* Pixel(int x, int y) const {
    return static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch + x * 4;
  }
  // The top of the ground at world x: the highest solid pixel of that column, or `fallback`.
  float GroundAt(float x, float fallback) const {
    if (!rgba) return fallback;
    const int column = std::clamp(static_cast<int>((x - topLeft.x) * pixelsPerUnit), 0, rgba->w - 1);
    for (int row = 0; row < rgba->h; ++row)
      if (Pixel(column, row)[3] > 128) return topLeft.y - static_cast<float>(row) / pixelsPerUnit;
    return fallback;
  }
};

// The wall's pixels: soil cut from deep in the map's own ground (stones and all), rounded at the top, with
// the dark edge the terrain's outlines have and a strip of grass on its crown.
std::vector<std::uint8_t> WallPixels(const TerrainPicture& picture, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4, 0);
  const int sourceX = std::min(picture.rgba->w - width, static_cast<int>(2 * picture.pixelsPerUnit));
  const int sourceY = std::max(0, picture.rgba->h - height);
  const float radius = width * 0.45f;
  auto inside = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    if (y >= radius) return true;
    const float cx = x < width / 2 ? radius : width - radius;
    if (x >= radius && x < width - radius) return true;
    const float dx = x + 0.5f - cx, dy = y + 0.5f - radius;
    return dx * dx + dy * dy <= radius * radius;
  };
  auto edge = [&](int x, int y) {
    return !inside(x - 2, y) || !inside(x + 2, y) || !inside(x, y - 2) || !inside(x - 2, y - 2) || !inside(x + 2, y - 2);
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!inside(x, y)) continue;
      std::uint8_t* p = &out[(static_cast<std::size_t>(y) * width + x) * 4];
      const std::uint8_t* soil = picture.Pixel(std::clamp(sourceX + x, 0, picture.rgba->w - 1),
                                               std::clamp(sourceY + y, 0, picture.rgba->h - 1));
      p[0] = soil[0];
      p[1] = soil[1];
      p[2] = soil[2];
      p[3] = 255;
      const bool crown = y < 10 + static_cast<int>(3 * std::abs(static_cast<float>(x) - width / 2.0f) / width * 2);
      if (crown) {
        p[0] = 96;
        p[1] = 196;
        p[2] = 64;
      }
      if (edge(x, y)) {
        p[0] = crown ? 40 : 70;
        p[1] = crown ? 96 : 44;
        p[2] = crown ? 32 : 26;
      }
    }
  }
  return out;
}

void BuildWall(bb::GameMap& map, const TerrainPicture& picture, float left, float ground) {
  if (!picture.rgba) return;
  const float ppu = picture.pixelsPerUnit;
  const int width = static_cast<int>(RangeLayout::WallWidth * ppu);
  const int height = static_cast<int>((RangeLayout::WallHeight + WallFooting) * ppu);
  engine::GameObject& wall = engine::GameObject::Create("SoilWall");
  wall.transform().SetParent(&map.transform(), false);
  wall.transform().SetPosition({left, ground + RangeLayout::WallHeight, 0});
  wall.tag = "Dest";
  auto& terrain = wall.AddComponent<engine::DestructibleTerrain>();
  terrain.pixelsPerUnit = ppu;
  terrain.friction = bb::GameMap::TerrainFriction;
  terrain.SetPixels(width, height, WallPixels(picture, width, height));
  auto& drawn = wall.AddComponent<engine::DestructibleTerrainRenderer>();
  drawn.sortingLayer = bb::GameMap::TerrainSortingLayer;
  drawn.sortingOrder = 50;
  // The range's cuts reach every terrain piece of its map, the wall among them.
  map.terrain.emplace_back(&terrain);
}

// The tutorial map's ground without its lesson: no walls, markers or arrows, no items, no dummies of its
// own; the playable stretch ends at a rock a little past the last target.
bb::GameMapLayout RangeLayoutFrom(bb::GameMapLayout layout, float endGround) {
  layout.mapName = "WeaponsRange";
  layout.MapType = bb::GameMapType::Default;
  layout.tutorialMarkers.clear();
  layout.tutorialEnemySpawnPoints.clear();
  layout.powerUpSpawnPoints.clear();
  layout.weaponSpawnPoints.clear();
  layout.powerUpCrateSpawnPoints.clear();
  layout.portals.clear();
  layout.deadZone = false;
  const float right = RangeLayout::EndX + 1.5f;
  layout.boundOffset.x = right / 2;
  layout.bounds.x = right / 2;
  bb::TutorialMarker end;
  end.kind = "Wall";
  end.name = "RangeEnd";
  end.size = {1.4f, 9};
  end.position = {RangeLayout::EndX + end.size.x / 2, endGround + end.size.y / 2 - 1, 0};
  layout.tutorialMarkers.push_back(end);
  return layout;
}

std::vector<AutopilotStep> DemoScript() {
  // Three pulls at the first dummy, a step forward, and two more at what stands next.
  return {
      {0.6f, 0.7f, {SDL_SCANCODE_RETURN}}, {1.3f, 1.4f, {SDL_SCANCODE_RETURN}}, {2.0f, 2.1f, {SDL_SCANCODE_RETURN}},
      {2.3f, 2.7f, {SDL_SCANCODE_D}},      {2.9f, 3.0f, {SDL_SCANCODE_RETURN}}, {3.6f, 3.7f, {SDL_SCANCODE_RETURN}},
  };
}

}  // namespace

WeaponsRangeMatch* BuildWeaponsRange(const WeaponsRangeOptions& options) {
  bb::GameMapLayout source;
  try {
    source = bb::GameMapLoader::Load(options.map);
  } catch (const bb::MapLoadError& e) {
    engine::Log::Error(kLog, "cannot read {}: {}", options.map, e.what());
    return nullptr;
  }
  if (!bb::ProtoData::Instance()) {
    try {
      bb::ProtoDataLoader::Instance().LoadLocalData();
    } catch (const std::exception& e) {
      engine::Log::Error(kLog, "no game data for the heroes: {}", e.what());
    }
  }
  RegisterSandboxPrefabs();
  RegisterSandboxSounds();
  bb::RegisterArenaPrefabs();
  bb::PracticeMatch::RegisterCalls();

  TerrainPicture picture;
  if (!picture.Load(source)) engine::Log::Warning(kLog, "no terrain picture in {}: the range has no wall", options.map);
  const float fallbackGround = source.size.y / 3;
  auto ground = [&](float x) { return picture.GroundAt(x, fallbackGround); };
  bb::GameMap& map = bb::GameMap::Create(RangeLayoutFrom(source, ground(RangeLayout::EndX)));
  BuildWall(map, picture, RangeLayout::WallX, std::min(ground(RangeLayout::WallX), ground(RangeLayout::WallX + RangeLayout::WallWidth)));

  engine::GameObject& matchObject = engine::GameObject::Create("MatchContext");
  auto& context = matchObject.AddComponent<bb::MatchContext>();
  if (auto* network = net::NetworkSystem::Main()) context.Use(*network);
  auto& room = matchObject.AddComponent<SandboxRoom>();
  room.context = context;
  // The range's match takes the match controller's scene view: the terrain cuts meet on it.
  context.AddSceneView(matchObject, net::SceneViewIds::MatchController);

  const engine::Vec2 spawn{RangeLayout::SpawnX, ground(RangeLayout::SpawnX)};
  const PracticeView view = BuildPracticeView(map, spawn, 6.5f);
  engine::GameObject& cameraObject = view.camera;
  MatchCameraController& follow = view.follow;
  engine::GameObject& canvas = view.canvas;
  ControlsManager& controls = view.controls;

  auto& range = matchObject.AddComponent<WeaponsRangeMatch>();
  range.matchContext = context;
  range.map = map;
  range.controls = engine::Ref<ControlSet>(&controls);
  range.camera = &follow;
  range.effects = &EffectsManager::Instance();
  range.heroType = std::clamp(options.heroType, 0, 2);
  range.level = std::clamp(options.level, 1, WeaponsRangeMatch::MaxLevel());
  range.hat = options.hat;
  range.spawnFeet = spawn;
  range.spawnOnJoin = true;
  engine::Ref<SandboxRoom> roomRef(&room);
  range.offline = [roomRef] { return !roomRef || roomRef->offline(); };
  for (float x : RangeLayout::DummyX) range.AddTarget(RangeTargetKind::Dummy, {x, ground(x), 0});
  for (float x : RangeLayout::CrateX) range.AddTarget(RangeTargetKind::Crate, {x, ground(x) + CrateHalfHeight, 0});
  range.AddTarget(RangeTargetKind::Dummy, {RangeLayout::CoveredDummyX, ground(RangeLayout::CoveredDummyX), 0});

  // The script drives every character the range brings in, on one timeline that starts with the scene;
  // the controls stay on screen as its view.
  engine::Ref<SandboxAutopilot> pilot;
  if (options.autopilot) {
    pilot = &engine::GameObject::Create("Autopilot").AddComponent<SandboxAutopilot>();
    pilot->script = DemoScript();
  }
  engine::Ref<engine::GameObject> cameraRef(&cameraObject);
  range.onCharacter = [pilot, cameraRef](engine::GameObject& character) {
    if (pilot)
      if (auto* controller = character.GetComponent<bb::PlayerController>()) controller->input = pilot;
    if (cameraRef) {
      const engine::Vec3 at = character.transform().position();
      cameraRef->transform().SetPosition({at.x, at.y, -10});
    }
  };

  WeaponsRangeHud::Build(canvas, range);
  engine::Log::Info(kLog, "range on {}: hero {} at level {}", options.map, range.heroType, range.level);
  return &range;
}

void RegisterWeaponsRangeScene(bool autoplay) {
  engine::SceneManager::Register("WeaponsRange", [autoplay] {
    WeaponsRangeOptions options;
    options.autopilot = autoplay;
    BuildWeaponsRange(options);
  });
  engine::SceneManager::Register("WeaponsRangeDemo", [] {
    WeaponsRangeOptions options;
    options.heroType = 1;
    options.autopilot = true;
    BuildWeaponsRange(options);
  });
}

}  // namespace shooter
