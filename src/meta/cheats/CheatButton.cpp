/*
 * Ties a caption and a cheat to a UI button; Setup can run again to swap both, because the click
 * listener is added once and Press looks up the current cheat.
 */
#include "meta/cheats/CheatButton.h"

namespace bb {

void CheatButton::Setup(const std::string& text, std::function<void()> cheat) {
  caption_ = text;
  cheat_ = std::move(cheat);
  if (engine::Text* label = textLabel.get()) label->SetText(text);
  engine::Button* pressable = button.get();
  if (pressable == nullptr || bound_) return;
  bound_ = true;
  engine::Ref<CheatButton> self(this);
  pressable->onClick.AddListener([self] {
    if (CheatButton* cheatButton = self.get()) cheatButton->Press();
  });
}

// The cheat runs first, so listeners see its result.
void CheatButton::Press() {
  if (cheat_) cheat_();
  CheatButtonPressed.Invoke();
}

}  // namespace bb
