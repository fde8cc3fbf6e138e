#pragma once
// The weapons range's screen: the hero panel at the top left (portrait, name, level, gun, clip and reload,
// and the counts of the current gun), the hero and level buttons at the top right, the hero's bar over its
// head (name, health, ammunition pips that shake on a dry shot), and a line of key hints. Each frame it
// reads the keys (1, 2, 3 pick the hero; + and - the level, on the main keys or the keypad) and shows the
// range's numbers.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bb {
class OverheadBar;
}

namespace shooter {

class WeaponsRangeMatch;

class WeaponsRangeHud : public engine::Component {
 public:
  engine::Ref<WeaponsRangeMatch> match;
  engine::Ref<engine::Image> portrait;
  engine::Ref<engine::Image> gunIcon;
  engine::Ref<engine::Text> heroName;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> gunText;
  engine::Ref<engine::Text> clipText;
  engine::Ref<engine::Text> statsText;
  engine::Ref<engine::Text> levelButtonText;
  std::array<engine::Ref<engine::Image>, 3> heroButtons;
  // A full-screen node the hero's bar is made under.
  engine::Ref<engine::GameObject> floating;

  // What the panel's lines say now (for tests and the log).
  std::string ClipLine() const;
  std::string StatsLine() const;

  // Picks a hero (0..2) at the current level, or moves the level by `step` for the current hero.
  void PickHero(int heroType);
  void StepLevel(int step);

  void Update() override;

  // The screen on `canvas` for `range`.
  static WeaponsRangeHud& Build(engine::GameObject& canvas, WeaponsRangeMatch& range);

 private:
  void ReadKeys();
  void FollowHero();
  void Show();

  engine::Ref<engine::GameObject> barCharacter_;
  engine::Ref<bb::OverheadBar> bar_;
  int shownHero_ = -1;
  std::string shownGun_;
};

}  // namespace shooter
