#pragma once
// One ammunition pip: an empty pip with a slider (a vertical fill) for the round being reloaded, a full pip
// over it, and a white flash image on top that a dry shot tints. SetProgress shows the slider at a value
// (0..1) and hides the full pip; SetFull does the opposite.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"

namespace bb {

class ReloadBar : public engine::Cloneable<ReloadBar> {
 public:
  engine::Ref<engine::Image> bar;
  engine::Ref<engine::GameObject> fullBar;
  engine::Ref<engine::Image> flash;
  engine::Color flashColor = engine::Color::FromBytes(255, 64, 64);

  static constexpr float FlashInTime = 0.3f;
  static constexpr float FlashOutTime = 0.1f;

  void SetProgress(float value);
  void SetFull();
  // Tints the flash image to flashColor over 0.3 s, then fades it out.
  void FlashColor();
  // Tints the flash to flashColor with alpha 0 over 0.1 s.
  void FadeToTransparent();

  bool IsFull() const;
  float Progress() const;

  // A pip of `size` canvas units under `parent`.
  static ReloadBar& Build(engine::GameObject& parent, engine::Vec2 size);
};

}  // namespace bb
