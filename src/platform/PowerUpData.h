#pragma once
// One kind of pickup a map can spawn: what it restores and whether it counts as a power-up (each collected
// power-up makes its collector tougher and its shots harder).
#include <string>
#include <vector>

namespace shooter {

struct PowerUpData {
  std::string name;     // the name maps list in spawnablePowerUps
  std::string sprite;   // sprite sheet of its pickup
  int addedHealth = 0;
  bool fullHealth = false;
  int addedShield = 0;
  bool fullShield = false;
  bool fullAmmo = false;
  bool powerUp = false;
};

// Every entry of the resource "PowerUps" (assets/data/PowerUps.json), in file order; raises
// std::runtime_error naming the entry at fault.
std::vector<PowerUpData> LoadPowerUpDatas();
const PowerUpData* FindPowerUpData(const std::vector<PowerUpData>& datas, const std::string& name);

}  // namespace shooter
