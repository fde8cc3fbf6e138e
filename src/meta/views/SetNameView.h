#pragma once
// The naming view: a one-line name field with its hint while empty, a button that fills in a generated name,
// a confirm button and an error line. Confirming checks the field with validateName: an error shows in the
// error line and the view stays open; a valid name clears the line, raises OnNameChosen with the name
// without its leading and trailing whitespace (the menu stores it, sets the nickname and saves) and fades
// the view out over 0.4 s. The naming rules plug in through validateName and generateName. Frame thread only.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace bb {

class SetNameView : public engine::Cloneable<SetNameView> {
 public:
  static constexpr float FadeTime = 0.4f;
  static constexpr int NameCharacterLimit = 20;
  // How many drawn names GenerateName tries before it leaves the field as it is.
  static constexpr int GenerateAttempts = 100;
  static constexpr const char* EmptyError = "Name cannot be empty!";
  static constexpr const char* WhitespaceError = "Name cannot be only whitespace!";
  static constexpr const char* ProfanityError = "Profanity detected! Bad words not allowed!";

  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Text> errorText;
  engine::Ref<engine::GameObject> placeholder;
  engine::Ref<engine::Button> generateButton;
  engine::Ref<engine::Button> confirmButton;

  // The error for a name as typed, empty when it may be used. NameError by default (without a bad-word check).
  std::function<std::string(const std::string&)> validateName;
  // Draws one name; the generate button does nothing without it.
  std::function<std::string()> generateName;
  engine::UiEvent<const std::string&> OnNameChosen;

  // Empty, then only whitespace, then (with a check) a bad word, in that order; empty when none applies.
  static std::string NameError(const std::string& name,
                               const std::function<bool(const std::string&)>& containsBadWord = {});
  static std::string Trim(const std::string& name);

  // Shows the view with the current name in the field (empty for none) and no error.
  void Show(const std::optional<std::string>& currentName);
  // Puts a drawn name in the field that passes validateName and differs from what the field holds.
  void GenerateName();
  void SetNameButtonClicked();

  void Update() override;

  static SetNameView& Build(engine::GameObject& parent);

 private:
  std::string ErrorFor(const std::string& name) const;
  bool closing_ = false;
};

}  // namespace bb
