#pragma once
// What the match controller tells the match HUD. The HUD implements it and registers with the controller
// (GameManager::hud); with none registered the controller's messages go to the log only.
#include <string>

#include "match/PlayerInstance.h"

namespace bb {

enum class HudMessageType { Info, LeftTheGame };

class MatchHud {
 public:
  virtual ~MatchHud() = default;
  // The zone's hint ("Safe area shrinking in 9 seconds…", "Safe area shrinking...").
  virtual void SetHint(const std::string& text) = 0;
  virtual void ShowHint(bool visible) = 0;
  virtual void ShowMessage(const std::string& text, HudMessageType type) = 0;
  // `killer` is null when the killer's record is unknown.
  virtual void SomeoneKilledSomeone(const PlayerInstance& dying, const PlayerInstance* killer) = 0;
  // Scores changed: the boards show them again.
  virtual void UpdateBoards() = 0;
};

}  // namespace bb
