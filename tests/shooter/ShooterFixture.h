#pragma once
// The physics fixture with builders for the pieces the template's tests stand on: static boxes and ramps,
// terrain slabs, and a character like the sandbox's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "shooter/CharacterMovement.h"
#include "support/PhysicsAppTest.h"

class ShooterTest : public PhysicsAppTest {
 protected:
  static constexpr float BodyHeight = 1.5f;

  void TearDown() override {
    PhysicsAppTest::TearDown();
    engine::Physics2D::SetGravity({0, -9.81f});
  }

  engine::GameObject& Box(const std::string& name, engine::Vec2 center, engine::Vec2 size, float degrees = 0,
                          bool trigger = false) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(center);
    object.transform().SetRotation(degrees);
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    box.friction = 0.6f;
    return object;
  }

  // A solid slab of terrain `width` x `height` pixels at 32 px a metre in 64-pixel chunks, its top-left
  // corner at `topLeft`: a 256-pixel slab spans four chunks side by side.
  engine::DestructibleTerrain& Slab(engine::Vec2 topLeft, int width, int height) {
    engine::GameObject& object = engine::GameObject::Create("Terrain");
    object.tag = "Dest";
    object.transform().SetPosition(topLeft);
    auto& terrain = object.AddComponent<engine::DestructibleTerrain>();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    terrain.SetPixels(width, height, std::move(rgba));
    return terrain;
  }

  // A character whose body centre starts at `center` (its feet BodyHeight / 2 lower).
  shooter::CharacterMovement& Character(engine::Vec2 center) {
    engine::GameObject& object = engine::GameObject::Create("Hero");
    object.tag = "Player";
    object.transform().SetPosition(center);
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.SetConstraints(engine::FreezeRotation);
    auto& capsule = object.AddComponent<engine::CapsuleCollider2D>();
    capsule.size = {0.8f, BodyHeight};
    capsule.friction = 0;
    return object.AddComponent<shooter::CharacterMovement>();
  }

};
