/*
 * Builds the naming view and takes a name from typing or generation through checking to its
 * listeners. The confirm path reads the field, asks ErrorFor, and on success raises OnNameChosen
 * and starts the fade that ends by deactivating the view. closing_ marks the time from an accepted
 * name to the next Show, which must be called to make the view usable again. Build wires both
 * buttons and returns the view inactive.
 */
#include "meta/views/SetNameView.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiFader.h"
#include "meta/views/MenuStyle.h"

namespace bb {

using namespace engine;

namespace {

// Lists the ASCII whitespace itself instead of asking the locale. The bytes of a multibyte UTF-8
// character do not match, so trimming cannot cut one in half.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string SetNameView::Trim(const std::string& name) {
  std::size_t first = 0;
  std::size_t last = name.size();
  while (first < last && IsSpace(name[first])) ++first;
  while (last > first && IsSpace(name[last - 1])) --last;
  // For "  Bo \t" first stops at 2 and last at 4, which gives "Bo". With whitespace alone the two
  // meet and the result is empty.
  return name.substr(first, last - first);
}

std::string SetNameView::NameError(const std::string& name,
                                   const std::function<bool(const std::string&)>& containsBadWord) {
  // Tested before trimming, so that an empty field and a field of blanks get different messages.
  if (name.empty()) return EmptyError;
  if (Trim(name).empty()) return WhitespaceError;
  if (containsBadWord && containsBadWord(name)) return ProfanityError;
  return {};
}

std::string SetNameView::ErrorFor(const std::string& name) const {
  // validateName replaces NameError rather than adding to it, so a custom rule has to reject empty
  // and blank names itself.
  return validateName ? validateName(name) : NameError(name);
}

void SetNameView::Show(const std::optional<std::string>& currentName) {
  // An accepted name leaves this set; without the reset the confirm button would ignore clicks
  // when the view is shown again.
  closing_ = false;
  gameObject().SetActive(true);
  if (auto* group = GetComponent<CanvasGroup>()) group->alpha = 1;
  if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = {0, 0};
  if (InputField* field = inputField.get()) field->SetText(currentName.value_or(""));
  if (Text* error = errorText.get()) error->SetText("");
}

void SetNameView::GenerateName() {
  InputField* field = inputField.get();
  if (!field || !generateName) return;
  // The bound keeps a generator that yields nothing but refused or unchanged names from hanging
  // the frame.
  for (int attempt = 0; attempt < GenerateAttempts; ++attempt) {
    std::string name = generateName();
    if (name != field->text() && ErrorFor(name).empty()) {
      field->SetText(name);
      return;
    }
  }
}

void SetNameView::SetNameButtonClicked() {
  InputField* field = inputField.get();
  // closing_ blocks a second click during the fade, so one showing raises OnNameChosen once.
  if (!field || closing_) return;
  std::string typed = field->text();
  std::string error = ErrorFor(typed);
  // Written even when there is no error, which clears the message of an earlier attempt.
  if (Text* line = errorText.get()) line->SetText(error);
  if (!error.empty()) return;
  closing_ = true;
  field->EndEdit();
  // The rules saw the text as typed; listeners get it trimmed.
  OnNameChosen.Invoke(Trim(typed));
  Ref<SetNameView> self(this);
  UiFader::FadeOut(gameObject(), FadeTime)->OnComplete([self] {
    if (SetNameView* view = self.get()) view->gameObject().SetActive(false);
  });
}

void SetNameView::Update() {
  // Polled each frame, so the hint also follows text set by Show and GenerateName.
  if (GameObject* hint = placeholder.get(); hint && inputField) hint->SetActive(inputField->text().empty());
}

SetNameView& SetNameView::Build(GameObject& parent) {
  GameObject& root = menu::ViewRoot("SetNameView", parent);
  menu::Blocker("Dim", root);
  GameObject& window = menu::Panel("Window", root, {0, 40}, {1180, 660});
  GameObject& banner = menu::Panel("Banner", window, {0, 300}, {820, 130}, true);
  menu::Label("Title", banner, {}, {760, 110}, "CHOOSE YOUR NAME", 60, menu::Gold);
  menu::InkLabel("Hint", window, {0, 160}, {1000, 80}, "This is the name other players see.", 38);

  GameObject& fieldObject = UiFactory::InputField("NameField", window, {-150, 40}, {700, 130}, "Enter your name");
  menu::SetPicture(fieldObject, "Slot", Color::FromBytes(250, 250, 250));
  menu::ImageOf(fieldObject).outlineWidth = 0;
  auto& field = *fieldObject.GetComponent<InputField>();
  field.characterLimit = NameCharacterLimit;
  for (const char* part : {"Text", "Placeholder"}) {
    auto& text = menu::TextOf(fieldObject.transform().Find(part)->gameObject());
    text.fontSize = 56;
    // The conversion to std::string makes this compare the characters, not two pointers.
    text.bold = std::string(part) == "Text";
    text.raycastTarget = false;
    text.gameObject().GetComponent<RectTransform>()->sizeDelta = {-60, 0};
  }
  GameObject& generate =
      menu::Button("GenerateButton", window, {365, 40}, {290, 130}, "RANDOM", menu::ButtonStyle::Purple, 40);
  GameObject& error = menu::Label("ErrorText", window, {0, -80}, {1040, 70}, "", 42, menu::ErrorRed);
  menu::TextOf(error).outlineWidth = 0;
  GameObject& confirm =
      menu::Button("ConfirmButton", window, {0, -220}, {480, 150}, "CONFIRM", menu::ButtonStyle::Green, 62);

  auto& view = root.AddComponent<SetNameView>();
  view.inputField = field;
  view.errorText = menu::TextOf(error);
  view.placeholder = fieldObject.transform().Find("Placeholder")->gameObject();
  view.generateButton = *generate.GetComponent<engine::Button>();
  view.confirmButton = *confirm.GetComponent<engine::Button>();
  Ref<SetNameView> self(view);
  generate.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (SetNameView* v = self.get()) v->GenerateName();
  });
  confirm.GetComponent<engine::Button>()->onClick.AddListener([self] {
    if (SetNameView* v = self.get()) v->SetNameButtonClicked();
  });
  root.SetActive(false);
  return view;
}

}  // namespace bb
