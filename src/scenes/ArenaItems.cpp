/*
 * Puts a map's power-ups and weapons into a match and gives the networked pickups their look.
 * PlaceMapItems makes a spawner at each power-up point, and on the master it also creates the
 * pickups, whose kind Choose packs into the spawn data as an item id and a spawn point. When a
 * pickup starts, ArenaPickupLook turns those two numbers back into a kind through KindOf, so
 * Choose and KindOf must keep the same encoding. The prefabs have to be registered before pickups
 * are placed.
 */
#include "scenes/ArenaItems.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "match/GameManager.h"
#include "match/GameMap.h"
#include "net/engine/ValueConvert.h"
#include "platform/MatchContext.h"
#include "shooter/ItemPickups.h"
#include "shooter/PickupLook.h"

namespace bb {
namespace {

constexpr const char* kLog = "Items";

// With spawnPoint -1, itemId indexes the map's spawnable list; with a spawnPoint of 0 or more, the
// point decides the kind and itemId is not looked at.
struct ItemChoice {
  int itemId = 0;
  int spawnPoint = -1;
};

// A point's item: its own (id 0 at that point), else a draw from the map's list.
ItemChoice Choose(const ItemSpawnPoint& point, int pointIndex, std::size_t spawnable) {
  if (!point.onlySpawnThisHere.empty()) return {0, pointIndex};
  // An empty list still gives a choice: the pickup is created, KindOf finds no name for it, and
  // its Start logs a warning.
  if (spawnable == 0) return {0, -1};
  return {engine::Random::Range(0, static_cast<int>(spawnable)), -1};
}

// The kind the map names for a pickup's item id and spawn point; empty when it names none.
std::string KindOf(const std::vector<ItemSpawnPoint>& points, const std::vector<std::string>& spawnable, int itemId,
                   int spawnPoint) {
  // A spawn point past the end yields an empty kind and does not fall back to the item id, which
  // would name an unrelated item.
  if (spawnPoint >= 0) {
    if (spawnPoint < static_cast<int>(points.size())) return points[static_cast<std::size_t>(spawnPoint)].onlySpawnThisHere;
    return {};
  }
  if (itemId >= 0 && itemId < static_cast<int>(spawnable.size())) return spawnable[static_cast<std::size_t>(itemId)];
  return {};
}

std::optional<int> IntAt(const std::vector<net::Value>& values, std::size_t i) {
  if (i >= values.size()) return std::nullopt;
  return net::FromValue<int>(values[i]);
}

// Gives a networked pickup the picture of its kind on every client, and hands a power-up lying on a map
// point to that point's spawner here, so a client that becomes the master does not put a second one down.
class ArenaPickupLook : public engine::Component {
 public:
  // Set by the weapon prefab after the component is added, so it is read in Start and not on
  // construction.
  bool weapon = false;

  void Start() override {
    MatchContext* context = MatchContext::For(gameObject());
    GameManager* manager = GameManager::For(context);
    const GameMap* map = manager ? manager->CurrentMap() : nullptr;
    auto* pickup = GetComponent<shooter::ItemPickup>();
    if (!map || !pickup) return;
    const std::string kind =
        weapon ? KindOf(map->weaponSpawnPoints, map->spawnableWeapons, pickup->itemId, pickup->spawnPoint)
               : KindOf(map->powerUpSpawnPoints, map->spawnablePowerUps, pickup->itemId, pickup->spawnPoint);
    if (kind.empty())
      engine::Log::Warning(kLog, "map '{}' names no {} for item {} at point {}", map->mapName,
                           weapon ? "weapon" : "power-up", pickup->itemId, pickup->spawnPoint);
    const std::string sheet = weapon ? shooter::WeaponPickupSheet(kind) : shooter::PowerUpPickupSheet(kind);
    // With no sheet for the kind, the pickup keeps the picture its prefab built.
    if (!sheet.empty()) shooter::SetPickupLook(gameObject(), sheet);
    gameObject().name = weapon ? "Weapon " + kind : "PowerUp " + kind;
    if (weapon || !context) return;
    // The third spawn value is the point index plus one: 3 means the spawner named "PowerUpSpawner
    // 2", while 0 marks a drop that belongs to no spawner.
    const std::optional<int> liesAt = IntAt(context->SpawnDataOf(gameObject()), 2);
    if (!liesAt || *liesAt <= 0) return;
    // Spawners are matched by name and by parent, so one with the same name under another map is
    // not handed this pickup.
    for (shooter::ItemSpawnerComponent* spawner : engine::GameObject::FindObjectsOfType<shooter::ItemSpawnerComponent>()) {
      if (spawner->gameObject().name == SpawnerName(*liesAt - 1) && spawner->transform().parent() == &map->transform())
        spawner->AdoptPickup(gameObject());
    }
  }

  // PlaceMapItems names the spawners with this and Start finds them by it, so both must go on
  // using the one function.
  static std::string SpawnerName(int point) { return "PowerUpSpawner " + std::to_string(point); }
};

// The index must be a valid power-up point, as it is not checked here. The item is chosen anew on
// each call, so an open point can offer another kind after a respawn.
engine::GameObject* SpawnPowerUpAt(MatchContext& context, const GameMap& map, int pointIndex) {
  const ItemSpawnPoint& point = map.powerUpSpawnPoints[static_cast<std::size_t>(pointIndex)];
  const ItemChoice choice = Choose(point, pointIndex, map.spawnablePowerUps.size());
  const engine::Vec2 at = shooter::PickupPosition(point.point.xy());
  return context.InstantiateRoomObject(arena_items::PowerUpPickup, {at.x, at.y, 0}, 0,
                                       {net::Value(choice.itemId), net::Value(choice.spawnPoint),
                                        net::Value(pointIndex + 1)});
}

}  // namespace

void RegisterArenaPickupPrefabs() {
  engine::Prefabs::Register(arena_items::PowerUpPickup, [](engine::GameObject& object) {
    shooter::BuildPowerUpPickup(object);
    object.AddComponent<ArenaPickupLook>();
  });
  engine::Prefabs::Register(arena_items::WeaponPickup, [](engine::GameObject& object) {
    shooter::BuildWeaponPickup(object);
    object.AddComponent<ArenaPickupLook>().weapon = true;
  });
}

void PlaceMapItems(GameMap& map, MatchContext& context) {
  engine::Ref<MatchContext> contextRef(&context);
  engine::Ref<GameMap> mapRef(&map);
  // Read once: a client that becomes the master later supplies the points through its spawners,
  // not through this loop.
  const bool master = context.DrivesRoomObjects();
  for (std::size_t i = 0; i < map.powerUpSpawnPoints.size(); ++i) {
    const int index = static_cast<int>(i);
    engine::GameObject& object = engine::GameObject::Create(ArenaPickupLook::SpawnerName(index));
    object.transform().SetParent(&map.transform(), false);
    object.transform().SetPosition(map.powerUpSpawnPoints[i].point);
    auto& spawner = object.AddComponent<shooter::ItemSpawnerComponent>();
    spawner.interval = arena_items::PowerUpRespawnSeconds;
    // The position passed in is ignored, since the point index already gives the place. The
    // references are checked because the callback may run after the map or the context is gone.
    spawner.spawnPowerUp = [contextRef, mapRef, index](engine::Vec3) -> engine::GameObject* {
      if (!contextRef || !mapRef) return nullptr;
      return SpawnPowerUpAt(*contextRef, *mapRef, index);
    };
    if (!master) continue;
    if (engine::GameObject* pickup = SpawnPowerUpAt(context, map, index)) {
      // Without this the spawner would not know that its point is already taken.
      spawner.AdoptPickup(*pickup);
      map.spawnedPowerUps.emplace_back(pickup);
    }
  }
  // Weapon points get no spawner, so their pickups are placed once, by the master.
  if (!master) return;
  for (std::size_t i = 0; i < map.weaponSpawnPoints.size(); ++i) {
    const ItemSpawnPoint& point = map.weaponSpawnPoints[i];
    const ItemChoice choice = Choose(point, static_cast<int>(i), map.spawnableWeapons.size());
    const engine::Vec2 at = shooter::PickupPosition(point.point.xy());
    context.InstantiateRoomObject(arena_items::WeaponPickup, {at.x, at.y, 0}, 0,
                                  {net::Value(choice.itemId), net::Value(choice.spawnPoint), net::Value(0)});
  }
}

}  // namespace bb
