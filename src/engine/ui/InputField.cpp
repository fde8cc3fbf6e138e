/*
 * Edits one line of UTF-8 text while focused. Focus and EndEdit switch SDL text input on and off,
 * Update passes the frame's typing to ApplyTyping, and Refresh copies the result to the text and
 * placeholder nodes.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Skips UTF-8 continuation bytes (10xxxxxx), so the two bytes C3 A9 count as one character.
std::size_t CharacterCount(const std::string& s) {
  std::size_t count = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

// Removes trailing bytes up to and including the lead byte, so no partial character is left.
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

// Neither applies characterLimit nor raises onValueChanged.
void InputField::SetText(std::string value) {
  text_ = std::move(value);
  Refresh();
}

void InputField::Focus() {
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  focusFrame_ = Time::frameCount();
  blink_ = 0;
  SDL_StartTextInput();
  Refresh();
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the event, so an EndEdit called from a listener returns at once.
  focused_ = false;
  SDL_StopTextInput();
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::ApplyTyping(const std::string& typed, bool backspace, bool submit) {
  std::string before = text_;
  if (backspace) PopCharacter(text_);
  for (std::size_t i = 0; i < typed.size();) {
    unsigned char lead = static_cast<unsigned char>(typed[i]);
    // The lead byte gives the length: C3 means 2 bytes and E2 means 3. Whole characters are
    // appended, so the limit never splits one.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    std::string character = typed.substr(i, length);
    i += length;
    if (characterLimit > 0 && CharacterCount(text_) >= static_cast<std::size_t>(characterLimit)) break;
    text_ += character;
  }
  // Compares the final text, so typing into a full field raises no event.
  if (text_ != before) {
    blink_ = 0;
    Refresh();
    onValueChanged.Invoke(text_);
  }
  if (submit) EndEdit();
}

void InputField::OnPointerClick(PointerEventData&) { Focus(); }

void InputField::OnDeselect() { EndEdit(); }

void InputField::Update() {
  if (!focused_) return;
  // The Return that started the edit (keyboard focus) does not end it in the same frame.
  bool submit = Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_KP_ENTER);
  ApplyTyping(Input::TextInput(), Input::GetKeyDown(SDL_SCANCODE_BACKSPACE),
              submit && Time::frameCount() != focusFrame_);
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  blink_ += Time::unscaledDeltaTime();
  // The caret is on for the first half second and off for the next; typing resets blink_ and so
  // shows it.
  if (Text* t = textComponent.get()) t->showCaret = focused_ && static_cast<int>(blink_ / 0.5f) % 2 == 0;
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Without this, SDL text input would stay on after the field is hidden.
  EndEdit();
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) {
    t->text = text_;
    t->showCaret = focused_;
  }
  if (Text* p = placeholder.get()) p->gameObject().SetActive(text_.empty() && !focused_);
}

}  // namespace engine
