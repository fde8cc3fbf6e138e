#pragma once
// The lineup before the match: every named player's card (the local player's first, in gold) under a title
// that first says the room is waiting for players, then shows the countdown numbers on a burst, then the
// fight text, after which the whole view hides itself (0.8 s later).
#include <string>
#include <vector>

#include "data/ProtoDataRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "match/hud/PlayerMatchItem.h"

namespace bb {

class SpriteScriptable;

// One character of the match as the lineup shows it. Characters whose record has no name yet are left out.
struct LineupEntry {
  std::string name;
  HeroType heroType = HeroType::ShotGunner;
  bool isLocal = false;
  bool operator==(const LineupEntry&) const = default;
};

// The cards in the order they are shown: the local player first, then the others in the match's order.
std::vector<LineupEntry> LineupOrder(const std::vector<LineupEntry>& characters);

class LineupView : public engine::Cloneable<LineupView> {
 public:
  static constexpr float HideAfterFight = 0.8f;

  engine::Ref<engine::GameObject> playerMatchItemParent;
  engine::Ref<engine::GameObject> timeLeftContainer;
  engine::Ref<engine::Text> timeLeftText;
  engine::Ref<engine::GameObject> waitingForPlayersContainer;
  engine::Ref<engine::GameObject> restContainer;
  engine::Ref<engine::GameObject> fightTextContainer;
  std::vector<engine::Ref<PlayerMatchItem>> existing;
  int currentCount = 0;
  // The picture table for heroes and guns; the shared one when not set.
  const SpriteScriptable* pictures = nullptr;

  void SetWaitingForPlayersVisible();
  void SetTimeLeft(int seconds);
  void SetFightTextVisible();
  // Rebuilds the cards when the number of named characters changed since the last call.
  void Setup(const std::vector<LineupEntry>& characters);

  static LineupView& Build(engine::GameObject& parent);

 private:
  void Show(bool rest, bool waiting, bool timeLeft, bool fight);
  const SpriteScriptable* Pictures();
};

}  // namespace bb
