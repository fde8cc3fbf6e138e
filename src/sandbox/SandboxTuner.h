#pragma once
// The sandbox's tuning window (Dear ImGui, F1 shows and hides it): the movement, jump pack and digging
// numbers of the practice character, changed live while playing, with the readings that matter when
// judging the feel. Move speed and jump force are the look's own values (the character's entry for its
// hero), which a restart of the character hands to its movement again.
#include "characters/PracticeMatch.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/character/PlayerController.h"
#include "shooter/CharacterMovement.h"

namespace shooter {

class SandboxTuner : public engine::Component {
 public:
  engine::Ref<bb::PracticeMatch> match;
  bool shownAtStart = true;

  // The practice character alive now and its movement, or nullptr.
  bb::PlayerController* hero() const;
  CharacterMovement* movement() const;
  // The look's data the character wears now, or nullptr.
  CharacterData* TunedLook() const;
  // Hands the tuned look's numbers to the character's movement.
  void ApplyLook();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Draw();
  int window_ = 0;
};

}  // namespace shooter
