/*
 * Builds and drives the bar over a character. Setup fixes the name, colours and visible parts,
 * then SetHealth and SetShield push new values as fractions of their maximum. A loss lowers the
 * health fill at once, and Update later draws the trail down to it, timed by sinceHit_. Setup
 * comes before SetShield, which reads the isLocal_ it stores.
 */
#include "match/hud/OverheadBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiFactory.h"
#include "match/hud/HudStyle.h"

namespace bb {
namespace {

// A max of zero or less gives an empty bar instead of a division by zero, and 150 of 100 is
// clamped to a full one.
float Fraction(int value, int max) {
  return max > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(max), 0.0f, 1.0f) : 0.0f;
}

engine::Image& FilledBar(const std::string& name, engine::GameObject& back, engine::Vec2 size, const std::string& sheet,
                         const engine::Color& fallback) {
  engine::GameObject& node = HudPicture(name, back, {}, size, sheet, {}, fallback);
  auto* image = node.GetComponent<engine::Image>();
  image->type = engine::Image::Type::Filled;
  image->fillMethod = engine::Image::FillMethod::Horizontal;
  return *image;
}

}  // namespace

void OverheadBar::Setup(const std::string& name, bool isLocal) {
  isLocal_ = isLocal;
  if (engine::Text* text = nameText.get()) {
    text->text = name;
    text->color = isLocal ? HudGold : engine::Color::White();
  }
  if (engine::Image* fill = healthFill.get())
    SetHudPicture(*fill, isLocal ? "BarFillGreen" : "BarFillRed", {}, isLocal ? HudHealthOwn : HudHealthOther);
  // Set after the picture, so that fillAmount cuts the image whatever type SetHudPicture leaves
  // behind.
  if (engine::Image* fill = healthFill.get()) fill->type = engine::Image::Type::Filled;
  if (healthBack) healthBack->SetActive(isLocal || showHealth);
  if (AmmoPips* row = pips.get()) row->gameObject().SetActive(isLocal);
}

void OverheadBar::SetHealth(int hp, int maxHealth) {
  engine::Image* fill = healthFill.get();
  if (!fill) return;
  const float value = Fraction(hp, maxHealth);
  // Compared before the fill is overwritten. Only a drop restarts the wait, so quick hits in a row
  // hold the trail until trailDelay after the last one.
  if (value < fill->fillAmount) sinceHit_ = 0;
  fill->fillAmount = value;
  // A heal moves the trail along at once; only losses leave a trail behind.
  if (engine::Image* trail = healthTrail.get(); trail && trail->fillAmount < value) trail->fillAmount = value;
}

void OverheadBar::SetShield(int shield, int maxShield) {
  const float value = Fraction(shield, maxShield);
  if (engine::Image* fill = shieldFill.get()) fill->fillAmount = value;
  if (shieldBack) shieldBack->SetActive(value > 0 && (isLocal_ || showHealth));
}

float OverheadBar::healthShown() const {
  const engine::Image* fill = healthFill.get();
  return fill ? fill->fillAmount : 0;
}

void OverheadBar::Update() {
  engine::Image* trail = healthTrail.get();
  engine::Image* fill = healthFill.get();
  if (!trail || !fill) return;
  sinceHit_ += engine::Time::deltaTime();
  // With the defaults, a fall from 1.0 to 0.4 waits 0.35 s and then closes the gap of 0.6 in 0.5
  // s. The max stops the trail at the fill when a long frame would carry it past.
  if (sinceHit_ >= trailDelay && trail->fillAmount > fill->fillAmount) {
    trail->fillAmount = std::max(fill->fillAmount, trail->fillAmount - trailSpeed * engine::Time::deltaTime());
  }
}

OverheadBar& OverheadBar::Build(engine::GameObject& parent, engine::GameObject& character, engine::Vec2 worldOffset) {
  engine::GameObject& node = engine::UiFactory::Node("OverheadBar", parent, {}, {220, 120});
  auto& follow = node.AddComponent<engine::UiFollowWorld>();
  follow.target = character;
  follow.worldOffset = worldOffset;

  const engine::Vec2 barSize{150, 24};
  engine::GameObject& back =
      HudPicture("HealthBack", node, {0, -38}, barSize, "BarBack", {}, engine::Color::FromBytes(20, 20, 30));
  // Created before the health fill so that it lies behind it and shows only where health was lost.
  engine::Image& trail = FilledBar("Trail", back, barSize, "BarFillGold", engine::Color::FromBytes(255, 240, 200));
  trail.color = engine::Color::FromBytes(255, 244, 220);
  engine::Image& health = FilledBar("Health", back, barSize, "BarFillGreen", HudHealthOwn);

  const engine::Vec2 shieldSize{150, 16};
  engine::GameObject& shieldBack =
      HudPicture("ShieldBack", node, {0, -18}, shieldSize, "BarBack", {}, engine::Color::FromBytes(20, 20, 30));
  engine::Image& shield = FilledBar("Shield", shieldBack, shieldSize, "BarFillBlue", HudShieldBlue);

  engine::GameObject& name = HudLabel("Name", node, {0, 8}, {320, 36}, "", 27);

  auto& bar = node.AddComponent<OverheadBar>();
  bar.nameText = *name.GetComponent<engine::Text>();
  bar.healthFill = health;
  bar.healthTrail = trail;
  bar.healthBack = back;
  bar.shieldFill = shield;
  bar.shieldBack = shieldBack;
  bar.pips = AmmoPips::Build(node, {0, 44});
  shieldBack.SetActive(false);
  // Places the bar over the character now instead of leaving it at its start position until the
  // follower next runs.
  follow.Follow();
  return bar;
}

}  // namespace bb
