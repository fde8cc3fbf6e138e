#pragma once
// The bar along the top of the menus: the player's coins and trophies, each beside its icon. Every frame it
// shows the profile's numbers (when followProfile is set and a profile is in memory) or the last values
// given to SetValues. While trophies fly into it after a match the results view holds the trophy count
// (HoldTrophies) so that it counts up with the arrivals; ReleaseTrophies goes back to the live number.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bb {

class TopBar : public engine::Cloneable<TopBar> {
 public:
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> trophiesText;
  // Where flying trophies land.
  engine::Ref<engine::RectTransform> trophyIcon;
  bool followProfile = true;

  void SetValues(int coins, int trophies);
  void HoldTrophies(int shown);
  void ReleaseTrophies();
  int Coins() const { return coins_; }
  int Trophies() const { return held_.value_or(trophies_); }

  void Update() override;

  static TopBar& Build(engine::GameObject& parent);

 private:
  void Show();
  int coins_ = 0;
  int trophies_ = 0;
  std::optional<int> held_;
};

}  // namespace bb
