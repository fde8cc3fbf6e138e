#pragma once
// The sandbox's tuning window (Dear ImGui, F1 shows and hides it): the movement, jump pack and digging
// numbers of the hero, changed live while playing, with the readings that matter when judging the feel.
// Move speed and jump force are the look's own values in the template's character data (the entries the
// hero switches between), so a tuned look keeps its numbers when the hero switches away and back.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shooter/CharacterMovement.h"
#include "sandbox/SandboxHero.h"

namespace shooter {

class SandboxTuner : public engine::Component {
 public:
  engine::Ref<CharacterMovement> movement;
  engine::Ref<SandboxHero> hero;
  bool shownAtStart = true;

  // The character data entry of the look the hero wears now, or nullptr.
  CharacterData* TunedLook() const;
  // Hands the tuned look's numbers to the hero and its movement.
  void ApplyLook();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Draw();
  int window_ = 0;
};

}  // namespace shooter
