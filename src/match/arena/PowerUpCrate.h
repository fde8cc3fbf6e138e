#pragma once
// A breakable power-up crate (tag "Crate"): a room object the master client places at the start of a
// match, or a scene view the map places. It has 3500 hit points unless the map says otherwise and takes
// hits through ApplyDamage (see HitPointTarget). When it breaks it hides on every client; the master client
// then drops a power-up pickup where it stood, sends the final hit points and removes the crate.
//
// Calls: HurtCrate (int value, int powerUps) and UpdateOtherCrates (int hp), both to all, buffered.
// Stream: the driver's hit points (int).
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "match/GameMapLayout.h"
#include "match/arena/HitPointTarget.h"

namespace bb {

class MatchContext;

class PowerUpCrate : public HitPointTarget {
 public:
  static constexpr const char* HurtCrateCall = "HurtCrate";
  static constexpr const char* UpdateOtherCratesCall = "UpdateOtherCrates";
  static constexpr int DefaultMaxHp = 3500;

  std::string hurtSound = "CrateHit";
  std::string breakSound = "CrateBreak";

  PowerUpCrate() { maxHp = DefaultMaxHp; }

  // Joins the match's list at its start (by then its view, and so its room, is known).
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The calls, as registered.
  void HurtCrate(int value, int powerUps) { Hurt(value, powerUps); }
  void UpdateOtherCrates(int hp, const net::CallInfo& info) { UpdateOthers(hp, info); }
  static void RegisterCalls();

 protected:
  const char* HurtCall() const override { return HurtCrateCall; }
  const char* UpdateCall() const override { return UpdateOtherCratesCall; }
  void OnHurt(int damage) override;
  void OnBreak() override;
  void OnBrokenByDriver() override;
};

// The master's placement of a match's crates: the point indices are shuffled by a random key each from one
// generator seeded with `seed`, and the first `amount` points (all of them when the map asks for more than
// it has) each get a crate room object. Returns the crates made; none on a client that is not the master.
std::vector<engine::GameObject*> SpawnCrates(MatchContext& context, const std::vector<CrateSpawnPoint>& points,
                                             int amount, std::uint32_t seed);

}  // namespace bb
