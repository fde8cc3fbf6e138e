#pragma once
// A one-line text field: a tap focuses it (typed text goes in, Backspace removes the last character, Return
// or a tap elsewhere ends editing), a blinking caret shows while focused, and the placeholder shows while the
// text is empty. characterLimit 0 means no limit (counted in characters, not bytes).
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Cloneable<InputField, Selectable> {
 public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  int characterLimit = 0;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  bool isFocused() const { return focused_; }
  void Focus();
  void EndEdit();

  // Applies typed text and editing keys of this frame (what Update does while focused).
  void ApplyTyping(const std::string& typed, bool backspace, bool submit);

  void OnPointerClick(PointerEventData& data) override;
  void OnDeselect() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
  long focusFrame_ = -1;
  float blink_ = 0;
};

}  // namespace engine
