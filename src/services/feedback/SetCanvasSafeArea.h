#pragma once
// Keeps a UI panel inside the screen's safe area (notches, rounded corners): its anchors follow the safe
// rectangle, re-applied whenever the area, the screen size or the orientation changes. ConformX / ConformY
// switch the following off per axis (the panel then spans the whole screen on that axis).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "services/feedback/SafeArea.h"

namespace bb {

class SetCanvasSafeArea : public engine::Cloneable<SetCanvasSafeArea> {
 public:
  engine::Ref<engine::RectTransform> Panel;
  SafeRect LastSafeArea{0, 0, 0, 0};
  int LastScreenSize[2] = {0, 0};
  engine::ScreenOrientation LastOrientation = engine::ScreenOrientation::AutoRotation;
  bool ConformX = true;
  bool ConformY = true;
  bool Logging = false;

  // The simulated device for desktop development runs; None uses the reported area.
  static SimDevice Sim;

  void Refresh();
  SafeRect GetSafeArea() const;
  void ApplySafeArea(SafeRect r);

  void Awake() override;
  void Update() override { Refresh(); }
};

}  // namespace bb
