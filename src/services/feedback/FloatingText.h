#pragma once
// One floating text copy: it rises at `speed` units per second and switches itself off (going back to its
// pool) once `lifeTime` seconds have passed since it was switched on. Its text element is the first UI text
// or world text among its object and children.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {
class Text;
class WorldText;
}  // namespace engine

namespace bb {

class FloatingText : public engine::Cloneable<FloatingText> {
 public:
  float speed = 1.0f;
  float lifeTime = 1.0f;
  float enableTime = 0;
  bool isUnscaledTime = false;

  void SetText(const std::string& text);
  void SetColor(const engine::Color& color);
  // Life and motion in real time from now on, unaffected by the game's time scale.
  void SetUnscaledTime();
  // The text element's layout height (UI units for a UI text, world units for a world text).
  float Height();

  void OnEnable() override;
  void Update() override;

 private:
  void FindText();
  engine::Text* uiText_ = nullptr;
  engine::WorldText* worldText_ = nullptr;
};

}  // namespace bb
