#pragma once
// A hero as it looks in a match, drawn by the menu: its idle animation playing, its starting gun in hand and
// a hat on its head. The gun and the hat sit on the points the art names on the idle sheet ("gun", "hat"),
// with their own pivots there, as a match mounts them, so the menu shows what other players will see. A
// locked hero is a dark silhouette with nothing worn. Frame thread only.
#include <string>

#include "data/ProtoDataRecords.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/ui/Image.h"

namespace bb {

class HeroPreview : public engine::Cloneable<HeroPreview> {
 public:
  engine::Ref<engine::Image> body, gun, hat;
  HeroType hero = HeroType::ShotGunner;
  // Canvas units per art pixel. The points' fallbacks, for art without them, are art pixels from the
  // body's pivot (its feet), y up.
  float scale = 3;

  // A preview under `parent` whose hero stands with its feet on `feet`.
  static HeroPreview& Build(engine::GameObject& parent, engine::Vec2 feet, float scale);

  // Shows the hero wearing hat `hatIndex` (an index of the hat list; -1, or one the list does not have,
  // wears nothing). A locked hero is drawn dark and wears nothing.
  void Show(HeroType heroType, int hatIndex, bool unlocked);
  void Wear(int hatIndex);
  // The hat on show: its index, or -1 when none is.
  int wornHat() const { return wornHat_; }

  void Update() override;

 private:
  void Animate(float seconds);
  void Place(engine::Image& image, const std::string& sheet, engine::Vec2 pivotAt) const;
  engine::Vec2 PointOnBody(const std::string& point, engine::Vec2 fallbackPixels) const;

  std::string idleSheet_;
  int frame_ = -1;
  float clock_ = 0;
  bool unlocked_ = true;
  int wornHat_ = -1;
};

}  // namespace bb
