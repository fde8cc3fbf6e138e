#pragma once
// The items a match map offers: its pickup prefabs and what the map places at its item points.
//
// A pickup's spawn data is [item id, spawn point, lies at]: the first two as the pickups read them (spawn
// point -1: the id indexes the map's spawnable list, else the kind fixed to that point), the third 1 + the
// index of the power-up point it lies on, 0 for a drop (a broken crate's, a dead character's). Each client
// shows the kind the map names for those values.
#include "engine/core/GameObject.h"

namespace bb {

class GameMap;
class MatchContext;

namespace arena_items {
inline constexpr const char* PowerUpPickup = "PowerUpPickup";
inline constexpr const char* WeaponPickup = "WeaponPickup";
// Seconds between a power-up being taken and the next one lying at its point.
inline constexpr float PowerUpRespawnSeconds = 10;
}  // namespace arena_items

// Registers the two pickup prefabs (safe to call more than once).
void RegisterArenaPickupPrefabs();

// Call on every client right after the map is built. Every client gets a spawner at each power-up point,
// so whoever is the master keeps the point supplied; the master places a power-up pickup at each power-up
// point (into map.spawnedPowerUps, in spawn order) and a weapon pickup at each weapon point. A point open
// to any item draws one of the map's spawnable list; a point with its own item offers that one.
void PlaceMapItems(GameMap& map, MatchContext& context);

}  // namespace bb
