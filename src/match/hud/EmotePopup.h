#pragma once
// The speech bubble with an emote picture over a character, on every client. Show pops it up with picture
// `emoteID` for `duration` seconds, then it closes (shrinks away); while it cools down (`coolDown` seconds after
// a show) emotes that arrive are dropped. The bubble stands at the owner's position plus followOffset (its x
// turned with the bubble); other players' bubbles point inward, away from the screen edge they are near,
// with the picture kept readable. A world object of its own, not a child of the character, so the
// character's turning never mirrors it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "match/hud/EmoteTimer.h"

namespace bb {

class EmotePopup : public engine::Cloneable<EmotePopup> {
 public:
  static constexpr float OpenTime = 0.25f;
  static constexpr float CloseTime = 0.18f;

  // Frames of this sheet are the emote pictures, by emote id.
  std::string emotes = "EmotePictures";
  engine::Vec2 followOffset{0.3f, 2.85f};  // above the bar over the head
  // Screen pixels kept clear at the right edge when deciding which way another player's bubble points.
  engine::Vec2 screenBound{0, 0};
  float scale = 0.65f;  // the bubble's size against its authored one
  engine::Ref<engine::GameObject> rootFlipper;
  engine::Ref<engine::SpriteRenderer> emoteRend;
  engine::Ref<engine::GameObject> owner;
  bool isOurOwn = false;
  EmoteTimer timer;

  bool isReady() const { return timer.isReady(); }
  // Shows the picture at once (restarting the pop) and starts the cool-down.
  void Show(int emoteID);
  // What a character does with an emote that arrives: shows it when ready, drops it otherwise.
  bool Emote(int emoteID);
  void Hide();
  // Starts the closing animation, after which the bubble hides.
  void DoneShow();
  bool shown() const;
  int shownEmote() const { return shownEmote_; }
  // +1 or -1: which way the bubble points.
  float facing() const;

  void Update() override;

  // A hidden bubble for `character`; `isLocal` for the local human's own character.
  static EmotePopup& Build(engine::GameObject& character, bool isLocal);

 private:
  void Follow();
  // Which way the bubble should point now: the authored way for the local human's own, inward for others.
  float DesiredFacing() const;
  int shownEmote_ = -1;
};

}  // namespace bb
