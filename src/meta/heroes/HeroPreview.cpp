/*
 * Draws a hero from three stacked images, placing each sprite sheet so that its pivot lands on a
 * point of the idle sheet. Show looks up the idle and gun sheets, restarts the animation, places
 * body and gun, then leaves the hat to Wear; after that Update advances the body's frames. Wear
 * can also be called alone to change the hat, but it relies on the idle sheet and the unlocked
 * flag stored by the last Show. Lists that fail to load are logged, and the parts that need them
 * stay blank.
 */
#include "meta/heroes/HeroPreview.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteSheets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "meta/SpriteScriptable.h"
#include "meta/ui/MetaUi.h"
#include "platform/HatDatabase.h"
#include "platform/WeaponData.h"

namespace bb {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color Silhouette = Color::FromBytes(34, 26, 60);

const std::vector<shooter::WeaponData>& Weapons() {
  // Loaded once, on first use. The exception is caught inside the initialiser, so after a failure
  // the empty list is kept and the load is not tried again.
  static const std::vector<shooter::WeaponData> weapons = [] {
    try {
      return shooter::LoadWeaponDatas();
    } catch (const std::exception& e) {
      engine::Log::Error("Heroes", "no weapon list for the hero preview: {}", e.what());
      return std::vector<shooter::WeaponData>{};
    }
  }();
  return weapons;
}

// A failure is not remembered here: the next call asks for the instance again, and logs again if
// that throws.
const shooter::HatDatabase* Hats() {
  try {
    return &shooter::HatDatabase::Instance();
  } catch (const std::exception& e) {
    engine::Log::Error("Heroes", "no hat list for the hero preview: {}", e.what());
    return nullptr;
  }
}

engine::Image& Layer(const char* name, GameObject& parent) {
  GameObject& object = engine::UiFactory::Image(name, parent, {}, {0, 0}, Color::Clear());
  auto* image = object.GetComponent<engine::Image>();
  image->raycastTarget = false;
  return *image;
}

}  // namespace

HeroPreview& HeroPreview::Build(GameObject& parent, Vec2 feet, float scale) {
  GameObject& root = engine::UiFactory::Node("HeroPreview", parent, feet, {0, 0});
  auto& preview = root.AddComponent<HeroPreview>();
  preview.scale = scale;
  // Drawn in this order: the gun and the hat over the body, as in a match.
  preview.body = Layer("Body", root);
  preview.gun = Layer("Gun", root);
  preview.hat = Layer("Hat", root);
  return preview;
}

Vec2 HeroPreview::PointOnBody(const std::string& point, Vec2 fallbackPixels) const {
  const engine::SpriteSheetInfo* info = engine::SpriteSheets::Info(idleSheet_);
  const Vec2 fallback{fallbackPixels.x * scale, fallbackPixels.y * scale};
  if (!info) return fallback;
  auto found = info->points.find(point);
  if (found == info->points.end()) return fallback;
  // Pixels from the frame's top left, y down, to canvas units from the body's pivot, y up.
  const Vec2 at = found->second;
  // With the pivot at (32, 60), a point at (40, 30) and scale 3 this gives (24, 90): to the right
  // of the feet and above them.
  return {(at.x - info->pivotPixels.x) * scale, (info->pivotPixels.y - at.y) * scale};
}

void HeroPreview::Place(engine::Image& image, const std::string& sheet, Vec2 pivotAt) const {
  auto* rect = image.gameObject().GetComponent<engine::RectTransform>();
  const engine::SpriteSheetInfo* info = engine::SpriteSheets::Info(sheet);
  if (!info) {
    // Without sheet information the image shrinks to nothing, so no picture of an earlier size
    // stays behind.
    rect->sizeDelta = {0, 0};
    return;
  }
  // For a 64 by 64 frame with its pivot at (32, 60), scale 3 and a target of (0, 0), the centre
  // goes to (0, 84), as (60 - 32) * 3 = 84.
  const float w = static_cast<float>(info->frameWidth), h = static_cast<float>(info->frameHeight);
  rect->sizeDelta = {w * scale, h * scale};
  // The rectangle's centre, from where the sheet's pivot must land.
  rect->anchoredPosition = {pivotAt.x + (w / 2 - info->pivotPixels.x) * scale,
                            pivotAt.y + (info->pivotPixels.y - h / 2) * scale};
}

void HeroPreview::Show(HeroType heroType, int hatIndex, bool unlocked) {
  hero = heroType;
  unlocked_ = unlocked;
  std::string gunSheet;
  try {
    const SpriteScriptable& pictures = SpriteScriptable::Instance();
    if (const shooter::CharacterData* look =
            shooter::FindCharacterData(pictures.characterDatas, static_cast<int>(heroType))) {
      idleSheet_ = look->look + "_Idle";
      if (const shooter::WeaponData* weapon = shooter::FindWeaponData(Weapons(), look->startingWeapon))
        gunSheet = weapon->sprite;
    }
  } catch (const std::exception& e) {
    engine::Log::Error("Heroes", "no hero looks for the preview: {}", e.what());
    idleSheet_.clear();
  }
  // No frame has the number -1, so Animate(0) below sets the picture and colour at once instead of
  // skipping them as unchanged.
  frame_ = -1;
  clock_ = 0;
  if (body) {
    Place(*body, idleSheet_, {0, 0});
    Animate(0);
  }
  if (gun) {
    Place(*gun, gunSheet, PointOnBody("gun", {16, 30}));
    const bool drawn = !gunSheet.empty() && metaui::SetPicture(*gun, gunSheet);
    gun->color = !drawn ? Color::Clear() : unlocked ? Color::White() : Silhouette;
  }
  Wear(hatIndex);
}

void HeroPreview::Wear(int hatIndex) {
  const shooter::HatDatabase* hats = Hats();
  const shooter::CosmeticItem* item = unlocked_ && hats ? hats->HatAt(hatIndex) : nullptr;
  // Recorded before the image is checked, so wornHat() answers correctly even on a preview without
  // a hat layer.
  wornHat_ = item ? hatIndex : -1;
  if (!hat) return;
  hat->gameObject().SetActive(item != nullptr);
  if (!item) return;
  Place(*hat, item->visualSheet, PointOnBody("hat", {3, 77}));
  if (!metaui::SetPicture(*hat, item->visualSheet, item->visualFrame)) hat->color = Color::Clear();
}

void HeroPreview::Update() { Animate(engine::Time::unscaledDeltaTime()); }

void HeroPreview::Animate(float seconds) {
  const engine::SpriteSheetInfo* info = engine::SpriteSheets::Info(idleSheet_);
  if (!info || !body) return;
  clock_ += seconds;
  const int count = std::max(1, info->frameCount);
  // The clock keeps growing and the remainder loops it: 1.25 s at 10 frames per second is frame
  // 12, which on an 8-frame sheet shows frame 4.
  const int frame = static_cast<int>(std::floor(clock_ * info->fps)) % count;
  if (frame == frame_) return;
  frame_ = frame;
  if (!metaui::SetPicture(*body, idleSheet_, frame)) {
    body->color = Color::Clear();
    return;
  }
  body->color = unlocked_ ? Color::White() : Silhouette;
}

}  // namespace bb
