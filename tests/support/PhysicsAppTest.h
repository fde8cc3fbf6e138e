#pragma once
// A fast, windowless application with a physics world stepping at 50 Hz inside it.
#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "support/FastAppTest.h"

class PhysicsAppTest : public FastAppTest {
 protected:
  void SetUp() override {
    FastAppTest::SetUp();
    physics = std::make_unique<engine::PhysicsWorld>(app.get());
  }
  void TearDown() override {
    FastAppTest::TearDown();
    physics.reset();
  }
  // Frames until the physics world has stepped `count` more times.
  void Steps(long count) {
    long target = physics->stepCount() + count;
    while (physics->stepCount() < target) app->Step();
  }
  std::unique_ptr<engine::PhysicsWorld> physics;
};
