#pragma once
// The sandbox's tuning window (Dear ImGui, F1 shows and hides it): the movement, jump pack and digging
// numbers of the hero, changed live while playing, with the readings that matter when judging the feel.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shooter/CharacterMovement.h"
#include "shooter/sandbox/SandboxHero.h"

namespace shooter {

class SandboxTuner : public engine::Component {
 public:
  engine::Ref<CharacterMovement> movement;
  engine::Ref<SandboxHero> hero;
  bool shownAtStart = true;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Draw();
  int window_ = 0;
};

}  // namespace shooter
