#pragma once
// One button of the cheat panel: a caption and the cheat it runs when pressed, after which it raises
// CheatButtonPressed. Frame thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace bb {

class CheatButton : public engine::Cloneable<CheatButton> {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> textLabel;
  engine::UiEvent<> CheatButtonPressed;

  // Sets the caption; a press then runs `cheat` and raises CheatButtonPressed.
  void Setup(const std::string& text, std::function<void()> cheat);
  // What a press does.
  void Press();
  const std::string& Caption() const { return caption_; }

 private:
  std::function<void()> cheat_;
  std::string caption_;
  bool bound_ = false;
};

}  // namespace bb
