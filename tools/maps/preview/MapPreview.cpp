// Draws one map of assets/maps through the game's renderer, headless, into a PNG:
//   bb_map_preview <map name> <file.png> [--dig]
// With --dig a row of cuts makes a tunnel under the first spawn point, to show cut terrain.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bb_map_preview <map name> <file.png> [--dig]\n");
    return 2;
  }
  const std::string name = argv[1];
  const bool dig = argc > 3 && std::string(argv[3]) == "--dig";
  try {
    bb::GameMapLayout layout = bb::GameMapLoader::Load("maps/" + name + ".tmj");
    engine::ApplicationConfig config;
    config.headless = true;
    config.fast = true;
    config.frames = 4;
    config.width = 1600;
    config.height = static_cast<int>(1600 * layout.size.y / layout.size.x);
    config.screenshotPath = argv[2];
    engine::Application app(config);
    engine::Graphics::Install(app, {false, false, false});
    engine::PhysicsWorld physics(&app);
    bb::GameMap::Create(layout);
    engine::GameObject& view = engine::GameObject::Create("Camera");
    view.transform().SetPosition({layout.size.x / 2, layout.size.y / 2, 0});
    view.AddComponent<engine::Camera>().orthographicSize = layout.size.y / 2;
    if (dig) {
      engine::Vec2 start = layout.playerSpawnPoints[0].xy();
      for (int i = 0; i < 12; ++i) {
        engine::DestructibleTerrain::CutAll({start.x + i * 1.2f, start.y - 2.5f - i * 0.35f}, {2.8f, 2.8f});
      }
    }
    int code = app.Run();
    engine::Graphics::Uninstall(app);
    return code;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bb_map_preview: %s\n", error.what());
    return 1;
  }
}
