#pragma once
// The poison zone of a battle-royale map: a square safe window of `side` metres around a fixed centre, and
// four acid panels that cover everything outside it, 1000 metres deep on each side, so a player sees where
// safety ends. The match controller shrinks the side step by step (SetAcidHoleSize); characters ask
// IsInAcid to know whether the zone hurts them. Hidden until the match time runs out.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec.h"
#include "engine/render/Color.h"

namespace bb {

class AcidCircle : public engine::Cloneable<AcidCircle> {
 public:
  static constexpr float PanelDepth = 1000;
  static constexpr int SortingLayer = 15;  // above the terrain and characters, below the foreground
  engine::Color acidColor = engine::Color::FromBytes(90, 200, 40, 120);
  engine::Color edgeColor = engine::Color::FromBytes(170, 255, 90, 220);

  // Builds the zone's object under `parent` (the scene root when null) centred at `center` with the
  // starting side; it starts hidden.
  static AcidCircle& Create(engine::Vec3 center, float side, engine::GameObject* parent = nullptr);

  // Takes the current size as the starting one and lays the panels out for it.
  void Setup();
  // The safe window becomes size.x wide and size.y high (the match passes the same side for both); the
  // panels move to frame it.
  void SetAcidHoleSize(engine::Vec3 size);
  // The side of the safe window (its width), in metres.
  float GetSideSize() const { return circleSize.x; }
  engine::Vec3 circleSize;
  // Outside the safe window (on its edge counts as safe).
  bool IsInAcid(engine::Vec3 position) const;
  // Shows or hides the panels and the edge.
  void SetVisible(bool visible);
  bool IsVisible() const;

 private:
  void Layout();
};

}  // namespace bb
