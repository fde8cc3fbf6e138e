#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

// A fast, windowless application (60 frames a second on a virtual clock) with a physics world stepping at
// 50 Hz inside it.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ApplicationConfig config;
    config.fast = true;
    config.createWindow = false;
    app = std::make_unique<engine::Application>(config);
    physics = std::make_unique<engine::PhysicsWorld>(app.get());
  }
  void TearDown() override {
    app.reset();
    physics.reset();
    engine::Physics2D::ResetLayerCollisions();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->Step();
  }
  // Frames until the physics world has stepped `count` more times.
  void Steps(long count) {
    long target = physics->stepCount() + count;
    while (physics->stepCount() < target) app->Step();
  }

  engine::GameObject& Box(const std::string& name, engine::Vec2 at, engine::Vec2 size, bool trigger = false) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition({at.x, at.y, 0});
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    return object;
  }

  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::PhysicsWorld> physics;
};

// Writes every contact and trigger callback as "Hook:otherName" into a shared journal.
class ContactJournal : public engine::Cloneable<ContactJournal> {
 public:
  explicit ContactJournal(std::vector<std::string>* journal) : journal_(journal) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Note("CollisionEnter", c.gameObject->name); }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Note("CollisionStay", c.gameObject->name); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Note("CollisionExit", c.gameObject->name); }
  void OnTriggerEnter2D(engine::Collider2D& other) override { Note("TriggerEnter", other.gameObject().name); }
  void OnTriggerStay2D(engine::Collider2D& other) override { Note("TriggerStay", other.gameObject().name); }
  void OnTriggerExit2D(engine::Collider2D& other) override { Note("TriggerExit", other.gameObject().name); }

 private:
  void Note(const char* hook, const std::string& other) { journal_->push_back(std::string(hook) + ":" + other); }
  std::vector<std::string>* journal_;
};

// The journal without repeated neighbours ("TriggerStay:x" x 5 reads as one).
inline std::vector<std::string> Collapsed(const std::vector<std::string>& journal) {
  std::vector<std::string> out;
  for (const auto& line : journal) {
    if (out.empty() || out.back() != line) out.push_back(line);
  }
  return out;
}
