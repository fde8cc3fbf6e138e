#pragma once
// The template's pickups and item spawner. A pickup needs a trigger collider on its object; the character
// that touches it is the object of the touching collider's body (or the collider's own object), tagged
// "Player". Collection happens once, on every client that sees the touch while its match context is in a
// room: the pickup hides, plays its sound and raises onCollected; the master client alone sends the
// character's remote call and removes the pickup from the room (a pickup without a network view, which
// only this client has, it simply destroys). Other clients keep it hidden until the removal reaches them.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "platform/Pickups.h"
#include "platform/RoomService.h"

namespace shooter {

class ItemPickup : public Pickup {
 public:
  int itemId = 0;
  int spawnPoint = -1;
  std::string sound = "PowerUp";

  // Takes the item id and spawn point from the first two spawn-data values (ints, or numbers cut to ints);
  // missing values keep the defaults. A networked pickup does this with its view's spawn data on waking.
  void Configure(const std::vector<net::Value>& spawnData);
  void Awake() override;
  bool collected() const override { return collected_; }
  // Collects the pickup for that character (what touching it does); false when it was not collected now
  // (already collected, or inert: no context or no room).
  bool Collect(engine::GameObject& character);

  void OnTriggerEnter2D(engine::Collider2D& other) override { Touch(other); }
  // Also while staying: a character standing on it when the room comes up collects it then.
  void OnTriggerStay2D(engine::Collider2D& other) override { Touch(other); }

 protected:
  virtual std::string_view CallName() const = 0;
  virtual net::CallTarget Target() const = 0;

 private:
  void Touch(engine::Collider2D& other);
  bool collected_ = false;
  bool reportedNoContext_ = false;
};

class PowerUpPickup : public engine::Cloneable<PowerUpPickup, ItemPickup> {
 protected:
  std::string_view CallName() const override { return ReceivePowerUpCall; }
  net::CallTarget Target() const override;
};

class WeaponPickup : public engine::Cloneable<WeaponPickup, ItemPickup> {
 protected:
  std::string_view CallName() const override { return GrabWeaponCall; }
  net::CallTarget Target() const override;
};

class ItemSpawnerComponent : public engine::Cloneable<ItemSpawnerComponent, ItemSpawner> {
 public:
  // Seconds until the next try (the first comes after one interval).
  float timeLeft() const { return timer_; }
  // Counts `pickup` as the one lying at the point (one the map placed), so no other joins it while it lies.
  void AdoptPickup(engine::GameObject& pickup) { spawned_ = &pickup; }
  // Advances by `deltaTime`: when due on the master client and the last spawned pickup is gone or
  // collected, spawns a new one at this object's position.
  void Step(float deltaTime);
  void Start() override { timer_ = spawnAtStart ? 0 : interval; }
  void Update() override;

 private:
  float timer_ = 0;
  engine::Ref<engine::GameObject> spawned_;
};

}  // namespace shooter
