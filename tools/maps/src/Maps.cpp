// The authored maps. Each map is a terrain shape (a function of the world point) and its objects, placed on
// the terrain's surface where they stand on it. Run tools/maps/build to write assets/maps/.
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "Art.h"
#include "Canvas.h"
#include "Paint.h"
#include "Tmj.h"

namespace mapgen {
namespace {

constexpr int PixelsPerUnit = 32;

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy < 1;
}

bool InBox(float x, float y, float left, float bottom, float right, float top) {
  return x >= left && x < right && y >= bottom && y < top;
}

// A floating island: a flat-topped lens, rougher underneath.
bool InIsland(float x, float y, float cx, float top, float halfWidth, float depth) {
  float u = (x - cx) / halfWidth;
  if (u <= -1 || u >= 1) return false;
  float bottom = top - depth * std::sqrt(1 - u * u) * (0.8f + 0.2f * ValueNoise(x * 1.3f, 0, 17));
  return y < top - 0.15f * u * u && y > bottom;
}

enum class Ground { Earth, Sand };

struct MapPlan {
  std::string name;
  int width, height;
  std::uint32_t seed;
  Shape shape;
  Ground ground = Ground::Earth;
  float horizon = 0;  // metres above the bottom where the background's hills stand
  // Metres of rock at the bottom of the ground that shots and blasts never cut (a layer of its own, drawn
  // over the ground's lowest part), so no hole reaches out of the map there. None when 0.
  float bedrock = 0;
  // More rock that is never cut, anywhere on the map (drawn in the bedrock layer); none when unset.
  Shape rock;
};

class Builder {
 public:
  Builder(const MapPlan& plan, const MapArt& art) : plan_(plan), art_(art), tmj_(plan.width, plan.height, PixelsPerUnit) {
    tmj_.ImageLayer("Background", "Background", plan.name + "_background.png");
    tmj_.ImageLayer("TerrainBack", "Decoration", plan.name + "_terrain_back.png");
    tmj_.ImageLayer("Terrain", "Terrain", plan.name + "_terrain.png");
    if (plan.bedrock > 0 || plan.rock)
      tmj_.ImageLayer("Bedrock", "Terrain", plan.name + "_bedrock.png", {{"diggable", false}});
  }
  Tmj& tmj() { return tmj_; }

  // The top of the highest solid ground at x.
  float Surface(float x) const {
    for (float y = plan_.height; y > 0; y -= 1.0f / PixelsPerUnit) {
      if (plan_.shape(x, y)) return y;
    }
    return 0;
  }
  void OnGround(const std::string& type, const std::string& name, float x, float lift,
                std::vector<Property> properties = {}) {
    tmj_.Point(type, name, x, Surface(x) + lift, std::move(properties));
  }
  void PlayerSpawns(const std::vector<float>& xs) {
    for (std::size_t i = 0; i < xs.size(); ++i) OnGround("PlayerSpawn", "Spawn" + std::to_string(i), xs[i], 1.2f);
  }
  void Portal(const std::string& name, float x, const std::string& exits) {
    std::vector<Property> properties = {{"exitPointX", 0.0}, {"exitPointY", 0.5}};
    if (!exits.empty()) properties.insert(properties.begin(), {"exits", exits});
    tmj_.Rect("Portal", name, x, Surface(x) + 1.3f, 1.4f, 2.4f, properties);
  }
  void Bounds() {
    tmj_.Rect("Bounds", "Bounds", plan_.width / 2.0f, plan_.height / 2.0f, static_cast<float>(plan_.width),
              static_cast<float>(plan_.height));
  }

  void Write(const std::string& folder) {
    const int w = plan_.width * PixelsPerUnit, h = plan_.height * PixelsPerUnit;
    TerrainLook look;
    // Sandy ground is a canyon's: more rock through it and a stony crust instead of grass.
    const bool sand = plan_.ground == Ground::Sand;
    look.fill = sand ? &art_.sand : &art_.earth;
    look.patch = &art_.rock;
    look.patchThreshold = sand ? 0.68f : 0.7f;
    look.grassOnTop = !sand;
    const Mask mask = MakeMask(plan_.shape, w, h, PixelsPerUnit);
    Image terrain = PaintTerrain(mask, PixelsPerUnit, art_, look, plan_.seed);
    Image background = PaintBackground(mask, PixelsPerUnit, art_, plan_.horizon, plan_.seed + 100);
    SavePng(terrain, folder + "/" + plan_.name + "_terrain.png");
    if (plan_.bedrock > 0 || plan_.rock) {
      const Shape& shape = plan_.shape;
      const Shape& extra = plan_.rock;
      const float top = plan_.bedrock;
      TerrainLook rock;
      rock.fill = &art_.rock;
      rock.patch = &art_.rock;
      rock.grassOnTop = false;
      const Mask bottom = MakeMask(
          [&shape, &extra, top](float x, float y) { return (y < top && shape(x, y)) || (extra && extra(x, y)); }, w, h,
          PixelsPerUnit);
      SavePng(PaintTerrain(bottom, PixelsPerUnit, art_, rock, plan_.seed + 200), folder + "/" + plan_.name + "_bedrock.png");
    }
    SavePng(background, folder + "/" + plan_.name + "_background.png");
    SavePng(PaintTerrainBack(terrain, art_), folder + "/" + plan_.name + "_terrain_back.png");
    SavePng(PaintIcon(background, terrain, 256, 128), folder + "/" + plan_.name + "_icon.png");
    tmj_.Save(folder + "/" + plan_.name + ".tmj");
    std::printf("maps: %s (%d x %d m)\n", plan_.name.c_str(), plan_.width, plan_.height);
  }

 private:
  const MapPlan& plan_;
  const MapArt& art_;
  Tmj tmj_;
};

struct ZonePace {
  int gameLength = 90;          // seconds of match clock before the zone starts closing
  double tickRateSeconds = 1.0;
  double damageFromMaxHealth = 0.1;
};

void BattleRoyaleProperties(Tmj& tmj, int crates, const char* steps, ZonePace pace = {}) {
  tmj.MapProperty("MapType", "BattleRoyale");
  tmj.MapProperty("gameLength", pace.gameLength);
  tmj.MapProperty("showTimeLeft", false);
  tmj.MapProperty("powerUpCrateSpawnAmount", crates);
  tmj.MapProperty("deadZone", true);
  tmj.MapProperty("deadZoneTickRateSeconds", pace.tickRateSeconds);
  tmj.MapProperty("deadZoneDamageFromMaxHealth", pace.damageFromMaxHealth);
  tmj.MapProperty("deadZoneShrinkSteps", steps);
  tmj.MapProperty("deadZoneVFX", "AcidBurn");
  tmj.MapProperty("spawnableWeapons", "Shotgun,BurstRifle,SniperRifle");
  tmj.MapProperty("spawnablePowerUps", "PowerUp,Health,Shield,Ammo");
}

void Meadow(const std::string& folder, const MapArt& art) {
  MapPlan plan{"Meadow", 120, 56, 11, [](float x, float y) {
                 float surface = 22 + 4 * std::sin(x * 0.09f) + 2.5f * std::sin(x * 0.23f + 1) + 1.2f * std::sin(x * 0.51f + 2);
                 if (y < surface) {
                   if (InEllipse(x, y, 30, 12, 6, 3)) return false;
                   if (InEllipse(x, y, 70, 11, 8, 3.5f)) return false;
                   if (InEllipse(x, y, 96, 15, 4.5f, 4)) return false;
                   return true;
                 }
                 return InIsland(x, y, 40, 38, 7, 2.5f) || InIsland(x, y, 85, 40, 8, 2.8f) || InIsland(x, y, 61, 46, 5, 2);
               }, Ground::Earth, 18};
  Builder b(plan, art);
  Tmj& t = b.tmj();
  BattleRoyaleProperties(t, 4,
                         R"([{"pauseBeforeStart":30,"deadZoneShrinkingSpeedPerSecond":2,"deadZoneRadius":70},)"
                         R"({"pauseBeforeStart":20,"deadZoneShrinkingSpeedPerSecond":1.5,"deadZoneRadius":36},)"
                         R"({"pauseBeforeStart":15,"deadZoneShrinkingSpeedPerSecond":1,"deadZoneRadius":12}])");
  t.ObjectLayer("Spawns");
  b.PlayerSpawns({8, 22, 38, 50, 66, 84, 98, 112});
  t.ObjectLayer("Items");
  for (float x : {15.0f, 30.0f, 45.0f, 60.0f, 75.0f, 90.0f, 105.0f}) b.OnGround("CrateSpawn", "", x, 0.5f);
  b.OnGround("PowerUpSpawn", "", 27, 0.6f);
  b.OnGround("PowerUpSpawn", "", 56, 0.6f);
  b.OnGround("PowerUpSpawn", "", 88, 0.6f);
  b.OnGround("PowerUpSpawn", "IslandShield", 61, 0.6f, {{"onlySpawnThisHere", "Shield"}});
  b.OnGround("WeaponSpawn", "", 18, 0.6f);
  b.OnGround("WeaponSpawn", "", 72, 0.6f);
  b.OnGround("WeaponSpawn", "IslandSniper", 40, 0.6f, {{"onlySpawnThisHere", "SniperRifle"}});
  t.ObjectLayer("Portals");
  b.Portal("PortalWest", 3, "PortalEast");
  b.Portal("PortalEast", 117, "PortalWest,CaveExit");
  t.Rect("Portal", "CaveExit", 70, 9.3f, 1.4f, 2.4f, {{"exitPointX", 0.0}, {"exitPointY", 0.5}});
  t.ObjectLayer("Zone");
  b.Bounds();
  t.Rect("AcidCircle", "AcidCircle", 60, 26, 140, 140);
  b.Write(folder);
}

void Canyon(const std::string& folder, const MapArt& art) {
  MapPlan plan{"Canyon", 110, 70, 23, [](float x, float y) {
                 float surface;
                 if (x < 36) surface = 42 + 2 * std::sin(x * 0.3f);
                 else if (x < 48) surface = 42 + 2 * std::sin(10.8f) - (x - 36) / 12 * (32 + 2 * std::sin(10.8f));
                 else if (x < 62) surface = 10 + 1.5f * std::sin(x * 0.7f);
                 else if (x < 74) surface = 10 + 1.5f * std::sin(62 * 0.7f) + (x - 62) / 12 * (36 - 1.5f * std::sin(62 * 0.7f));
                 else surface = 46 + 2 * std::sin(x * 0.25f);
                 if (y < surface) {
                   if (InEllipse(x, y, 18, 30, 8, 3)) return false;
                   if (InEllipse(x, y, 92, 34, 8, 3)) return false;
                   return true;
                 }
                 if (std::fabs(x - 55) < 2.5f && y < 26) return true;
                 return InBox(x, y, 40, 26, 46, 27.5f) || InBox(x, y, 64, 30, 70, 31.5f) ||
                        InIsland(x, y, 44, 57.5f, 6, 1.8f) || InIsland(x, y, 66, 57.5f, 6, 1.8f);
               }, Ground::Sand, 14};
  Builder b(plan, art);
  Tmj& t = b.tmj();
  BattleRoyaleProperties(t, 4,
                         R"([{"pauseBeforeStart":25,"deadZoneShrinkingSpeedPerSecond":2.5,"deadZoneRadius":60},)"
                         R"({"pauseBeforeStart":20,"deadZoneShrinkingSpeedPerSecond":1.5,"deadZoneRadius":24},)"
                         R"({"pauseBeforeStart":15,"deadZoneShrinkingSpeedPerSecond":1,"deadZoneRadius":8}])");
  t.ObjectLayer("Spawns");
  b.PlayerSpawns({6, 16, 28, 42, 55, 84, 96, 104});
  t.ObjectLayer("Items");
  for (float x : {10.0f, 24.0f, 52.0f, 66.0f, 88.0f, 100.0f}) b.OnGround("CrateSpawn", "", x, 0.5f);
  b.OnGround("PowerUpSpawn", "", 20, 0.6f);
  b.OnGround("PowerUpSpawn", "", 58, 0.6f);
  b.OnGround("PowerUpSpawn", "", 90, 0.6f);
  b.OnGround("WeaponSpawn", "", 12, 0.6f);
  b.OnGround("WeaponSpawn", "", 50, 0.6f);
  b.OnGround("WeaponSpawn", "", 98, 0.6f);
  t.ObjectLayer("Portals");
  b.Portal("CanyonLeft", 3, "CanyonRight");
  b.Portal("CanyonRight", 107, "CanyonLeft");
  t.ObjectLayer("Zone");
  b.Bounds();
  t.Rect("AcidCircle", "AcidCircle", 55, 35, 140, 140);
  b.Write(folder);
}

void Arena(const std::string& folder, const MapArt& art) {
  MapPlan plan{"Arena", 80, 40, 37, [](float x, float y) {
                 float surface = 5 + 0.011f * (x - 40) * (x - 40) + 0.6f * std::sin(x * 0.5f);
                 if (y < surface) return true;
                 return InBox(x, y, 14, 19, 26, 20.2f) || InBox(x, y, 54, 19, 66, 20.2f) || InIsland(x, y, 40, 28.2f, 7, 1.6f);
               }, Ground::Earth, 8};
  Builder b(plan, art);
  Tmj& t = b.tmj();
  t.MapProperty("MapType", "Default");
  t.MapProperty("gameLength", 180);
  t.MapProperty("showTimeLeft", true);
  t.MapProperty("powerUpCrateSpawnAmount", 2);
  t.MapProperty("deadZone", false);
  t.MapProperty("spawnableWeapons", "Shotgun,BurstRifle,SniperRifle");
  t.MapProperty("spawnablePowerUps", "PowerUp,Health,Shield,Ammo");
  t.ObjectLayer("Spawns");
  b.PlayerSpawns({6, 14, 24, 34, 46, 56, 66, 74});
  t.ObjectLayer("Items");
  for (float x : {20.0f, 40.0f, 60.0f}) b.OnGround("CrateSpawn", "", x, 0.5f);
  b.OnGround("PowerUpSpawn", "", 30, 0.6f);
  b.OnGround("PowerUpSpawn", "", 50, 0.6f);
  b.OnGround("WeaponSpawn", "", 10, 0.6f);
  b.OnGround("WeaponSpawn", "", 40, 0.6f);
  b.OnGround("WeaponSpawn", "", 70, 0.6f);
  t.ObjectLayer("Portals");
  b.Portal("ArenaLeft", 2.5f, "ArenaRight");
  b.Portal("ArenaRight", 77.5f, "ArenaLeft");
  t.ObjectLayer("Zone");
  b.Bounds();
  b.Write(folder);
}

void Tutorial(const std::string& folder, const MapArt& art) {
  MapPlan plan{"Tutorial", 90, 24, 5, [](float x, float y) {
                 if (x < 1.5f || x > 88.5f) return true;
                 float surface = 6 + 0.4f * std::sin(x * 0.4f);
                 float u = (x - 68) / 4;
                 if (u > -1 && u < 1) surface += 5 * (1 - u * u);
                 return y < surface;
               }, Ground::Earth, 5, 2.5f, [](float x, float) { return x > 76.5f && x < 78.5f; }};
  // The tutorial never ends by itself while its bot keeps digging: the bedrock keeps every hole a pit that
  // a jump pack gets out of, never a way out of the map beneath a spawn point. The lessons are fought
  // against dummies: a rock wall from the ground to the top of the map keeps the seated bot in its own
  // pocket at the far end, where it can neither reach nor shoot the new player.
  Builder b(plan, art);
  Tmj& t = b.tmj();
  t.MapProperty("MapType", "Tutorial");
  t.MapProperty("gameLength", 0);
  t.MapProperty("showTimeLeft", false);
  t.MapProperty("powerUpCrateSpawnAmount", 0);
  t.MapProperty("deadZone", false);
  t.MapProperty("spawnableWeapons", "BurstRifle");
  t.MapProperty("spawnablePowerUps", "PowerUp,Health");
  t.ObjectLayer("Spawns");
  // The human takes point 0 and the tutorial's bot point 1 (in the pocket behind the rock wall).
  b.PlayerSpawns({3, 84, 4, 5, 6, 7, 8, 9});
  t.ObjectLayer("Items");
  b.OnGround("PowerUpSpawn", "FirstPowerUp", 6, 0.6f);
  b.OnGround("PowerUpSpawn", "", 10, 0.6f);
  b.OnGround("PowerUpSpawn", "", 14, 0.6f);
  t.ObjectLayer("Tutorial");
  t.Rect("TutorialWall", "rockwall1", 18, b.Surface(18) + 3.2f, 1.5f, 7);
  t.Rect("TutorialWall", "rockwall2", 40, b.Surface(40) + 3.2f, 1.5f, 7);
  b.OnGround("TutorialMarker", "shootEnemiesTreshold", 24, 1);
  b.OnGround("TutorialMarker", "moreEnemiesTreshold", 46, 1);
  t.Rect("TutorialArrow", "hintArrow1", 6, b.Surface(6) + 2.6f, 1, 1, {}, -90);
  t.Rect("TutorialArrow", "hintArrow2", 12, b.Surface(12) + 2.6f, 1, 1, {}, -90);
  t.Rect("TutorialArrow", "hintArrow3", 21, b.Surface(21) + 2.6f, 1, 1, {}, 0);
  t.Rect("TutorialArrow", "hintArrow4", 43, b.Surface(43) + 2.6f, 1, 1, {}, 0);
  // Two dummies before the second wall, three behind it: the first shooting lesson ends at three left.
  for (float x : {30.0f, 34.0f, 52.0f, 56.0f, 60.0f}) b.OnGround("TutorialEnemySpawn", "", x, 1);
  t.ObjectLayer("Zone");
  b.Bounds();
  b.Write(folder);
}

// A pocket arena for quick battle-royale runs (tests, bot matches): eight seats a few metres apart, a short
// match clock and a zone that closes to nothing within seconds, so a whole match is over in well under half
// a minute of game time. It is listed in the map table but in no player's map pool.
void QuickRoyale(const std::string& folder, const MapArt& art) {
  MapPlan plan{"QuickRoyale", 44, 24, 41, [](float x, float y) {
                 if (x < 1.5f || x > 42.5f) return true;
                 float surface = 5 + 0.012f * (x - 22) * (x - 22) + 0.5f * std::sin(x * 0.6f);
                 if (y < surface) return !InEllipse(x, y, 22, 3.2f, 4, 1.6f);
                 return InIsland(x, y, 22, 13.5f, 5, 1.4f);
               }, Ground::Earth, 6};
  Builder b(plan, art);
  Tmj& t = b.tmj();
  BattleRoyaleProperties(t, 2,
                         R"([{"pauseBeforeStart":1,"deadZoneShrinkingSpeedPerSecond":12,"deadZoneRadius":18},)"
                         R"({"pauseBeforeStart":1,"deadZoneShrinkingSpeedPerSecond":6,"deadZoneRadius":0}])",
                         ZonePace{5, 0.5, 0.25});
  t.ObjectLayer("Spawns");
  b.PlayerSpawns({4, 9, 14, 18.5f, 25.5f, 30, 35, 40});
  t.ObjectLayer("Items");
  for (float x : {8.0f, 22.0f, 36.0f}) b.OnGround("CrateSpawn", "", x, 0.5f);
  b.OnGround("PowerUpSpawn", "", 12, 0.6f);
  b.OnGround("PowerUpSpawn", "", 32, 0.6f);
  b.OnGround("WeaponSpawn", "", 6, 0.6f);
  b.OnGround("WeaponSpawn", "", 38, 0.6f);
  t.ObjectLayer("Zone");
  b.Bounds();
  t.Rect("AcidCircle", "AcidCircle", 22, 8, 48, 48);
  b.Write(folder);
}

}  // namespace
}  // namespace mapgen

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bb-mapgen <assets folder>\n");
    return 2;
  }
  try {
    const std::string assets = argv[1], folder = assets + "/maps";
    const mapgen::MapArt art = mapgen::LoadArt(assets);
    mapgen::Tutorial(folder, art);
    mapgen::Meadow(folder, art);
    mapgen::Canyon(folder, art);
    mapgen::Arena(folder, art);
    mapgen::QuickRoyale(folder, art);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bb-mapgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
