/*
 * Supplies the common ground for the physics tests: a fixture with a box builder, a component that
 * logs callbacks, and a helper that shortens the logs. A test creates objects, attaches journals
 * that write into its own vectors, advances the simulation, and compares the collapsed text.
 */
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
#include "support/PhysicsAppTest.h"

// A fast, windowless application (60 frames a second on a virtual clock) with a physics world stepping at
// 50 Hz inside it.
class PhysicsTest : public PhysicsAppTest {
 protected:
  // Ignored layer pairs are held by Physics2D rather than by the fixture, so they would carry over
  // into the next test without this reset.
  void TearDown() override {
    PhysicsAppTest::TearDown();
    engine::Physics2D::ResetLayerCollisions();
  }

  // Adds a collider but no body, so the box stays fixed until the caller adds a Rigidbody2D. The
  // size is the full extent: {10, 1} at the origin has its top at 0.5.
  engine::GameObject& Box(const std::string& name, engine::Vec2 at, engine::Vec2 size, bool trigger = false) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition({at.x, at.y, 0});
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    return object;
  }

};

// Writes every contact and trigger callback as "Hook:otherName" into a shared journal.
class ContactJournal : public engine::Cloneable<ContactJournal> {
 public:
  // The vector is not owned and must outlive the component.
  explicit ContactJournal(std::vector<std::string>* journal) : journal_(journal) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Note("CollisionEnter", c.gameObject->name); }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Note("CollisionStay", c.gameObject->name); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Note("CollisionExit", c.gameObject->name); }
  void OnTriggerEnter2D(engine::Collider2D& other) override { Note("TriggerEnter", other.gameObject().name); }
  void OnTriggerStay2D(engine::Collider2D& other) override { Note("TriggerStay", other.gameObject().name); }
  void OnTriggerExit2D(engine::Collider2D& other) override { Note("TriggerExit", other.gameObject().name); }

 private:
  // Records only the other object's name, so objects whose entries must be told apart need
  // separate vectors.
  void Note(const char* hook, const std::string& other) { journal_->push_back(std::string(hook) + ":" + other); }
  std::vector<std::string>* journal_;
};

// The journal without repeated neighbours ("TriggerStay:x" x 5 reads as one).
inline std::vector<std::string> Collapsed(const std::vector<std::string>& journal) {
  std::vector<std::string> out;
  for (const auto& line : journal) {
    // Compares with the last kept line only, so order and later repeats survive: Stay, Stay, Exit,
    // Stay becomes Stay, Exit, Stay.
    if (out.empty() || out.back() != line) out.push_back(line);
  }
  return out;
}
