/*
 * Shows a text at a world position, raises it and switches its node off again. Show starts a tween
 * sequence that changes only offset_, while Place, called from Show and then from each LateUpdate,
 * turns the world position and that offset into a place on the canvas. Set worldPosition before
 * Show, which places the text at once.
 */
#include "match/hud/PowerUpTextPopup.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "match/hud/HudStyle.h"

namespace bb {

void PowerUpTextPopup::Show(const std::string& text, float delay) {
  gameObject().SetActive(true);
  // A popup shown again before its last run ended would otherwise have two sequences writing
  // offset_, and the older one would switch it off early.
  if (sequence_) sequence_->Kill();
  if (engine::Text* label = powerUpText.get()) {
    label->text = text;
    label->gameObject().SetActive(delay < 0);
  }
  offset_ = 0;
  Place();

  engine::Ref<PowerUpTextPopup> self(*this);
  auto sequence = engine::Tweener::CreateSequence();
  // A delay of zero also takes this path: the label starts hidden and the callback shows it.
  if (delay >= 0) {
    sequence->AppendInterval(delay).AppendCallback([self] {
      if (PowerUpTextPopup* popup = self.get(); popup && popup->powerUpText)
        popup->powerUpText->gameObject().SetActive(true);
    });
  }
  auto move = engine::Tweener::To<float>([self] { return self ? self->offset_ : 0.0f; },
                                         [self](const float& v) {
                                           if (PowerUpTextPopup* p = self.get()) p->offset_ = v;
                                         },
                                         rise, RiseTime);
  move->SetEase(engine::Ease::OutQuad);
  // With a delay of 0.2 the text appears at 0.2 s, stops rising at 0.5 s and is switched off at
  // 0.8 s.
  sequence->Append(move).AppendInterval(StayTime).AppendCallback([self] {
    if (PowerUpTextPopup* popup = self.get()) popup->gameObject().SetActive(false);
  });
  sequence->SetTarget(&gameObject()).SetLink(gameObject().lifeToken());
  sequence_ = sequence;
}

bool PowerUpTextPopup::textShown() const {
  return gameObject().activeInHierarchy() && powerUpText && powerUpText->gameObject().activeSelf();
}

void PowerUpTextPopup::Place() {
  auto* rect = GetComponent<engine::RectTransform>();
  engine::Camera* camera = engine::Camera::main();
  engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  if (!rect || !camera || !canvas) return;
  engine::Vec2 point = canvas->ScreenToCanvas(camera->WorldToScreen(worldPosition));
  if (engine::RectTransform* parent = rect->parentRect()) point = parent->CanvasToLocal(point);
  // The offset is added after the conversion, so the rise is measured in canvas units and not in
  // world units.
  rect->SetLocalPosition(point + engine::Vec2{0, offset_});
}

void PowerUpTextPopup::LateUpdate() { Place(); }

PowerUpTextPopup& PowerUpTextPopup::Build(engine::GameObject& parent) {
  engine::GameObject& node = engine::UiFactory::Node("PowerUpText", parent, {}, {360, 60});
  engine::GameObject& label = HudLabel("Text", node, {}, {360, 60}, "", 40, engine::Color::FromBytes(255, 226, 77));
  auto& popup = node.AddComponent<PowerUpTextPopup>();
  popup.powerUpText = *label.GetComponent<engine::Text>();
  node.SetActive(false);
  return popup;
}

}  // namespace bb
