#pragma once
// The tutorial's text panel: one plate across the top of the screen with the current instruction, large
// enough to read on a phone held at arm's length.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace bb {

class TutorialPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  // Shows the panel with `message`.
  void Show(const std::string& message);
  // Shows the panel with the text it has.
  void Show();
  void Hide();
  bool shown() const;
  const std::string& message() const { return message_; }

  // The panel on `canvas` (a 1920 x 1080 reference canvas), hidden.
  static TutorialPanel& Build(engine::GameObject& canvas);

 private:
  std::string message_;
};

}  // namespace bb
