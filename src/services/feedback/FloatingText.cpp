/*
 * Drives one pooled text: it climbs each frame and deactivates its object when its time is up.
 * Enabling restarts the life and puts it back on game time, so whoever wants real time must ask
 * again after each activation. The setters and the height look the text element up on demand,
 * which lets them work before the first enabling.
 */
#include "services/feedback/FloatingText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/WorldText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bb {

void FloatingText::FindText() {
  uiText_ = gameObject().GetComponentInChildren<engine::Text>(true);
  // Searched only when there is no UI text, so at most one of the two pointers is set.
  worldText_ = uiText_ ? nullptr : gameObject().GetComponentInChildren<engine::WorldText>(true);
}

void FloatingText::SetText(const std::string& text) {
  if (!uiText_ && !worldText_) FindText();
  if (uiText_) uiText_->text = text;
  if (worldText_) worldText_->text = text;
}

void FloatingText::SetColor(const engine::Color& color) {
  if (!uiText_ && !worldText_) FindText();
  if (uiText_) uiText_->color = color;
  if (worldText_) worldText_->color = color;
}

void FloatingText::SetUnscaledTime() {
  isUnscaledTime = true;
  // The life is measured on the clock the text now runs on.
  enableTime = engine::Time::unscaledTime();
}

float FloatingText::Height() {
  if (!uiText_ && !worldText_) FindText();
  if (uiText_) return uiText_->PreferredSize().y;
  if (worldText_) return worldText_->Height();
  return 0;
}

void FloatingText::OnEnable() {
  enableTime = engine::Time::time();
  FindText();
  isUnscaledTime = false;
}

void FloatingText::Update() {
  float dt = isUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition.y += speed * dt;
  } else {
    transform().localPosition.y += speed * dt;
  }
  float now = isUnscaledTime ? engine::Time::unscaledTime() : engine::Time::time();
  // Enabled at 12 with a lifeTime of 1, the text goes on the first frame later than 13.
  if (now > enableTime + lifeTime) gameObject().SetActive(false);
}

}  // namespace bb
