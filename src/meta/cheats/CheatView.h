#pragma once
// The testers' cheat panel of development builds: a grid of buttons that change the player profile directly
// (heroes unlocked, trophies, coins and tokens added or taken, a new name, the whole store cleared). After
// every cheat the profile's claimable trophy-road milestones are brought up to date, the profile is saved and
// OnCheated is raised, where the menu redraws the main menu. Frame thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "meta/cheats/CheatButton.h"

namespace bb {

class CheatView : public engine::Cloneable<CheatView> {
 public:
  static constexpr int Columns = 2;

  engine::Ref<engine::GameObject> buttonParent;
  engine::UiEvent<> OnCheated;
  // What the panel asks of the menu: the naming view opened, the menu scene loaded again.
  std::function<void()> openSetNameView;
  std::function<void()> reloadMenu;

  // Adds one button under buttonParent, in the next cell of the grid.
  CheatButton& AddCheat(const std::string& label, std::function<void()> cheatAction);
  // The game's cheats, in the order the panel lists them.
  void AddGameCheats();
  // Bound to the close button.
  void Close();
  const std::vector<engine::Ref<CheatButton>>& Buttons() const { return buttons_; }
  // The button with that caption, or nullptr.
  CheatButton* Find(const std::string& label) const;

  // Erases every key of the store, flushes it and forgets the profile in memory.
  static void ClearStore();

  // Builds the hidden panel, with its cheats, under `parent`.
  static CheatView& Build(engine::GameObject& parent);

 private:
  void AfterCheat();
  std::vector<engine::Ref<CheatButton>> buttons_;
};

}  // namespace bb
