#pragma once
// A physics test with a small effect pool that notes what it shows and combat hooks that note every hit
// and cut, so a test reads what a shot did.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/weapons/CombatHooks.h"
#include "match/weapons/Projectile.h"
#include "platform/EffectPool.h"
#include "support/PhysicsAppTest.h"

// Builds prefabs by name (an object of that name with nothing on it when none is registered) and notes
// every effect it shows.
class NotingPool : public shooter::EffectPool {
 public:
  struct Shown {
    std::string name;
    engine::Vec2 at;
  };
  engine::GameObject* Spawn(const std::string& name, engine::Vec3 position, float rotation = 0) override {
    shown.push_back({name, position.xy()});
    engine::GameObject* object = engine::Prefabs::Has(name) ? engine::Prefabs::Instantiate(name, position, rotation)
                                                            : &engine::GameObject::Create(name);
    object->transform().SetPosition(position);
    object->transform().SetRotation(rotation);
    objects.push_back(object);
    return object;
  }
  engine::GameObject* SpawnDamagePopup(engine::Vec3 position, int) override { return Spawn("DamagePopup", position); }
  void Return(engine::GameObject& object) override {
    ++returned;
    object.SetActive(false);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& s : shown) names.push_back(s.name);
    return names;
  }
  std::vector<Shown> shown;
  std::vector<engine::GameObject*> objects;  // what each Spawn gave, in the order of `shown`
  int returned = 0;
};

class NotingHooks : public bb::CombatHooks {
 public:
  struct Hit {
    std::string target;
    int attackerId;
    int powerUps;
    int damage;
    bb::DamageSource source;
  };
  struct Cut {
    engine::Vec2 center, size;
  };
  void CutTerrain(engine::Vec2 center, engine::Vec2 size, bb::CutShape) override { cuts.push_back({center, size}); }
  void DamageCharacter(engine::GameObject& character, int attackerId, int powerUps, int damage,
                       bb::DamageSource source) override {
    hits.push_back({character.name, attackerId, powerUps, damage, source});
  }
  void DamageCrate(engine::GameObject& crate, int damage, int powerUps) override {
    hits.push_back({crate.name, -1, powerUps, damage, bb::DamageSource::Projectile});
  }
  void DamageDummy(engine::GameObject& dummy, int damage, int powerUps) override {
    hits.push_back({dummy.name, -1, powerUps, damage, bb::DamageSource::Projectile});
  }
  bool IsProtected(const engine::GameObject& character) const override { return character.name == protectedName; }
  bool AllowHurtingSelf() const override { return hurtSelf; }
  std::vector<std::string> Targets() const {
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.target);
    return names;
  }
  std::vector<Hit> hits;
  std::vector<Cut> cuts;
  std::string protectedName;
  bool hurtSelf = false;
};

class WeaponsTest : public PhysicsAppTest {
 protected:
  // A character: a body with a circle, tagged "Player", centred at `at`.
  engine::GameObject& Character(const std::string& name, engine::Vec2 at) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.tag = bb::combat_tags::Player;
    object.transform().SetPosition(at);
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.gravityScale = 0;
    object.AddComponent<engine::CircleCollider2D>().radius = 0.4f;
    return object;
  }

  engine::GameObject& Box(const std::string& name, const char* tag, engine::Vec2 at, engine::Vec2 size,
                          bool trigger = false) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.tag = tag;
    object.transform().SetPosition(at);
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    return object;
  }

  // A solid terrain slab, `width` x `height` pixels at 32 a metre, its top-left corner at `topLeft`.
  engine::DestructibleTerrain& Slab(engine::Vec2 topLeft, int width, int height) {
    engine::GameObject& object = engine::GameObject::Create("Terrain");
    object.tag = bb::combat_tags::Destructible;
    object.transform().SetPosition(topLeft);
    auto& terrain = object.AddComponent<engine::DestructibleTerrain>();
    terrain.SetPixels(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255));
    return terrain;
  }

  // A projectile at `at` flying along `degrees`.
  bb::Projectile& Shot(engine::Vec2 at, float degrees, const bb::ProjectileLaunch& launch) {
    engine::GameObject& object = engine::GameObject::Create("Projectile");
    object.transform().SetPosition(at);
    object.transform().SetRotation(degrees);
    auto& projectile = object.AddComponent<bb::Projectile>();
    projectile.Reset(launch, World());
    return projectile;
  }

  bb::ProjectileWorld World() {
    bb::ProjectileWorld world;
    world.pool = &pool_;
    world.hooks = &hooks_;
    return world;
  }

  NotingPool pool_;
  NotingHooks hooks_;
};
