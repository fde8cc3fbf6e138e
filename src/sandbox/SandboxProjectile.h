#pragma once
// The sandbox gun's shot: a pooled bullet that flies straight, sweeps its path each frame, passes through
// its shooter and triggers, and on reaching terrain cuts a hole and ends with a spark.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"

namespace shooter {

class SandboxProjectile : public engine::Cloneable<SandboxProjectile> {
 public:
  float radius = 0.08f;
  float maxDistance = 30;
  engine::Vec2 cutSize{1.2f, 1.2f};

  // Starts a flight from the object's position.
  void Launch(engine::Vec2 direction, float speed, engine::GameObject* shooter);
  float travelled() const { return travelled_; }

  // Moves by `deltaTime` seconds of flight; false once the shot has ended.
  bool Step(float deltaTime);
  void Update() override;

 private:
  engine::Vec2 direction_{1, 0};
  float speed_ = 0;
  float travelled_ = 0;
  engine::Ref<engine::GameObject> shooter_;
};

}  // namespace shooter
