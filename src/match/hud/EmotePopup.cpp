/*
 * Runs one character's emote bubble as a holder object with a Bubble child, and it is the child
 * that gets hidden, scaled and mirrored. Emote asks the timer whether the cool-down is over and
 * calls Show; Update then follows the owner and calls DoneShow when the timer runs out, and the
 * end of that closing tween calls Hide. The bubble's direction is stored only as the sign of the
 * root's x scale, so the tweens here must carry that sign.
 */
#include "match/hud/EmotePopup.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteSheets.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/UiTweens.h"
#include "match/hud/HudRules.h"

namespace bb {

bool EmotePopup::shown() const { return rootFlipper && rootFlipper->activeSelf(); }

float EmotePopup::facing() const { return rootFlipper && rootFlipper->transform().localScale.x < 0 ? -1.0f : 1.0f; }

void EmotePopup::Show(int emoteID) {
  engine::GameObject* root = rootFlipper.get();
  if (!root) return;
  // Hidden and shown again, so the pop starts over even when a bubble is still open.
  root->SetActive(false);
  root->SetActive(true);
  shownEmote_ = emoteID;
  if (engine::SpriteRenderer* picture = emoteRend.get()) picture->SetSprite(emotes, emoteID);
  timer.Show();
  // A closing tween may still be running when a new emote arrives; left alone it would go on
  // shrinking the bubble and then hide it.
  engine::UiTweens::Kill(*root);
  const float sign = DesiredFacing();
  // Both ends of the pop have the same sign, so x never crosses zero. Pointing left at scale 0.65,
  // it grows from (-0.13, 0.13) to (-0.65, 0.65).
  root->transform().localScale = {0.2f * sign * scale, 0.2f * scale, 1};
  engine::UiTweens::Scale(*root, {sign * scale, scale, 1}, OpenTime)->SetEase(engine::Ease::OutBack);
  // Places the bubble at once instead of at the next Update. The scale already has the desired
  // sign, so Follow does not cut the new pop short.
  Follow();
}

bool EmotePopup::Emote(int emoteID) {
  if (!isReady()) return false;
  Show(emoteID);
  return true;
}

void EmotePopup::Hide() {
  if (engine::GameObject* root = rootFlipper.get()) {
    engine::UiTweens::Kill(*root);
    root->SetActive(false);
  }
  shownEmote_ = -1;
}

void EmotePopup::DoneShow() {
  engine::GameObject* root = rootFlipper.get();
  if (!root) return;
  engine::UiTweens::Kill(*root);
  const float sign = facing();
  // The tween ends after this call has returned, when the popup may be gone, so the callback holds
  // a Ref and checks it.
  engine::Ref<EmotePopup> self(*this);
  engine::UiTweens::Scale(*root, {0.05f * sign * scale, 0.05f * scale, 1}, CloseTime)
      ->SetEase(engine::Ease::InBack)
      .OnComplete([self] {
        if (EmotePopup* popup = self.get()) popup->Hide();
      });
}

float EmotePopup::DesiredFacing() const {
  const engine::GameObject* followed = owner.get();
  engine::Camera* camera = engine::Camera::main();
  // With no owner or camera to judge by, the bubble keeps its present direction. For the local
  // human's own, that is the unmirrored one from Build.
  if (isOurOwn || !followed || !camera) return facing();
  const engine::Vec2 screen = camera->WorldToScreen(followed->transform().position().xy());
  return static_cast<float>(BubbleFacing(screen.x, static_cast<float>(engine::Screen::width()), screenBound.x));
}

void EmotePopup::Follow() {
  engine::GameObject* root = rootFlipper.get();
  engine::GameObject* followed = owner.get();
  if (!root || !followed) return;
  const float sign = DesiredFacing();
  if (sign != facing()) {
    // Turning mid-pop: finish the pop first, or it would turn the bubble back.
    engine::UiTweens::Kill(*root, true);
    root->transform().localScale.x = -root->transform().localScale.x;
  }
  // The root's mirror would turn the picture too: turn it back so faces read the same either way.
  if (engine::SpriteRenderer* picture = emoteRend.get(); picture && !isOurOwn) picture->flipX = sign < 0;
  const engine::Vec3 at = followed->transform().position();
  // The x offset turns with the bubble: for an owner at x 10, it stands at 10.3 facing right and
  // 9.7 facing left.
  root->transform().SetPosition({at.x + followOffset.x * sign, at.y + followOffset.y, at.z - 0.5f});
}

void EmotePopup::Update() {
  // The bubble is not a child of the owner, so it has to be hidden here once the owner is gone.
  if (!owner) {
    if (shown()) Hide();
    return;
  }
  if (shown()) Follow();
  // Advances even while the bubble is hidden, otherwise the cool-down would stop when it closes.
  if (timer.Advance(engine::Time::deltaTime())) DoneShow();
}

EmotePopup& EmotePopup::Build(engine::GameObject& character, bool isLocal) {
  engine::GameObject& holder = engine::GameObject::Create("EmotePopup");
  engine::GameObject& root = engine::GameObject::Create("Bubble");
  root.transform().SetParent(&holder.transform(), false);
  auto& bubble = root.AddComponent<engine::SpriteRenderer>();
  bubble.SetSprite("EmoteBubble");
  bubble.sortingOrder = 30;

  engine::GameObject& picture = engine::GameObject::Create("Picture");
  picture.transform().SetParent(&root.transform(), false);
  // The bubble's "picture" point, in world units from its pivot (64 px a metre, y up).
  engine::Vec2 point{(64 - 14) / 64.0f, (122 - 55) / 64.0f};
  if (const engine::SpriteSheetInfo* info = engine::SpriteSheets::Info("EmoteBubble")) {
    auto it = info->points.find("picture");
    if (it != info->points.end() && info->pixelsPerUnit > 0) {
      // Sheet pixels count y downward, so the y difference is taken the other way round: 67 px
      // above the pivot at 64 px per unit gives about 1.05.
      point = {(it->second.x - info->pivotPixels.x) / info->pixelsPerUnit,
               (info->pivotPixels.y - it->second.y) / info->pixelsPerUnit};
    }
  }
  picture.transform().localPosition = {point.x, point.y, -0.01f};
  picture.transform().localScale = {0.8f, 0.8f, 1};
  auto& face = picture.AddComponent<engine::SpriteRenderer>();
  face.sortingOrder = 31;

  auto& popup = holder.AddComponent<EmotePopup>();
  popup.rootFlipper = root;
  popup.emoteRend = face;
  popup.owner = character;
  popup.isOurOwn = isLocal;
  root.SetActive(false);
  return popup;
}

}  // namespace bb
