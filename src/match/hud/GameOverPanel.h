#pragma once
// The end of the match: a ribbon with the result (victory, defeat, or a timed match's winner), the sub-text
// under a timed match's winner ("wins the match!", hidden for a draw) and the button back to the menu.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/hud/HudRules.h"

namespace bb {

class GameOverPanel : public engine::Cloneable<GameOverPanel> {
 public:
  engine::Ref<engine::GameObject> victoryLook;
  engine::Ref<engine::GameObject> defeatLook;
  engine::Ref<engine::GameObject> timedLook;
  engine::Ref<engine::Text> winningPlayerText;
  engine::Ref<engine::GameObject> subTextObject;
  engine::Ref<engine::GameObject> returnToMenuButton;
  // The return button was pressed (the match controller leaves the match).
  std::function<void()> onReturnToMenu;

  // Shows the panel with one of its looks.
  void Show(const GameOverLook& look);
  ResultLook shownLook() const { return shown_; }

  static GameOverPanel& Build(engine::GameObject& parent);

 private:
  ResultLook shown_ = ResultLook::Defeat;
};

}  // namespace bb
