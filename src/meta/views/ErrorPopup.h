#pragma once
// The connection-error popup of the menus: a title, a message and one button over a dimmed screen. Setup
// sets the texts; Show brings it up at full opacity; its button (or Close) fades it out over 0.3 s, hides
// it and then raises OnClosing once. Frame thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace bb {

class ErrorPopup : public engine::Cloneable<ErrorPopup> {
 public:
  static constexpr float CloseFadeTime = 0.3f;

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Button> closeButton;
  engine::UiEvent<> OnClosing;

  void Setup(const std::string& title, const std::string& message);
  void Show();
  // Bound to the popup's button. A second press while the fade runs does nothing more.
  void Close();
  bool IsClosing() const { return closing_; }

  // Builds a hidden popup under `parent` (the menu canvas's safe panel).
  static ErrorPopup& Build(engine::GameObject& parent);

 private:
  bool closing_ = false;
};

}  // namespace bb
