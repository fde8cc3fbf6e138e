/*
 * Switches an ammunition pip between its full picture and a partly filled slider, and flashes it
 * on demand. The state lives in the scene objects themselves: SetFull and SetProgress toggle which
 * one is active, and IsFull and Progress read that back. The flash is a separate image, so it can
 * run in either state.
 */
#include "match/hud/ReloadBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "match/hud/HudStyle.h"

namespace bb {

void ReloadBar::SetProgress(float value) {
  if (fullBar) fullBar->SetActive(false);
  if (engine::Image* slider = bar.get()) {
    slider->gameObject().SetActive(true);
    slider->fillAmount = std::clamp(value, 0.0f, 1.0f);
  }
}

void ReloadBar::SetFull() {
  if (fullBar) fullBar->SetActive(true);
  if (engine::Image* slider = bar.get()) slider->gameObject().SetActive(false);
}

bool ReloadBar::IsFull() const { return fullBar && fullBar->activeSelf(); }

float ReloadBar::Progress() const {
  // Checked first because SetFull leaves the slider's old fillAmount in place, which would report
  // a stale value.
  if (IsFull()) return 1;
  const engine::Image* slider = bar.get();
  return slider ? slider->fillAmount : 0;
}

void ReloadBar::FlashColor() {
  engine::Image* image = flash.get();
  if (!image) return;
  // Ends a flash still under way, so a second one starts from the present colour without two
  // tweens writing to the same image.
  engine::Tweener::Kill(&image->gameObject());
  engine::Ref<ReloadBar> self(*this);
  engine::UiTweens::Color(*image, flashColor, FlashInTime)->OnComplete([self] {
    // The pip may be destroyed during the fade-in, so the callback goes through a Ref and not a
    // plain this.
    if (ReloadBar* pip = self.get()) pip->FadeToTransparent();
  });
}

void ReloadBar::FadeToTransparent() {
  if (engine::Image* image = flash.get()) engine::UiTweens::Color(*image, flashColor.WithAlpha(0), FlashOutTime);
}

ReloadBar& ReloadBar::Build(engine::GameObject& parent, engine::Vec2 size) {
  engine::GameObject& pip = engine::UiFactory::Node("Pip", parent, {}, size);
  HudPicture("Empty", pip, {}, size, "ReloadPip", "Empty", engine::Color::FromBytes(43, 36, 80, 180));
  engine::GameObject& slider = HudPicture("Slider", pip, {}, size, "ReloadPip", "Full", HudGold);
  auto* fill = slider.GetComponent<engine::Image>();
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Vertical;
  fill->fillOrigin = engine::Image::FillOrigin::Start;
  fill->color = fill->color.WithAlpha(0.75f);
  engine::GameObject& full = HudPicture("Full", pip, {}, size, "ReloadPip", "Full", HudGold);
  engine::GameObject& flash = HudPicture("Flash", pip, {}, size, "ReloadPipFlash", {}, engine::Color::White());
  auto* flashImage = flash.GetComponent<engine::Image>();

  auto& bar = pip.AddComponent<ReloadBar>();
  bar.bar = *fill;
  bar.fullBar = full;
  bar.flash = *flashImage;
  // Already the flash colour, only transparent, so the first flash fades in without passing
  // through white.
  flashImage->color = bar.flashColor.WithAlpha(0);
  bar.SetFull();
  return bar;
}

}  // namespace bb
