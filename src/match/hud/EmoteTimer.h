#pragma once
// When an emote bubble may show and when it closes. A bubble that shows starts a cool-down (2 s by default)
// during which further emotes are dropped, and closes `duration` seconds (3 s) after its latest show: an emote
// that replaces one still open gets its whole time, it is not cut short by the earlier one's close.
namespace bb {

class EmoteTimer {
 public:
  float coolDown = 2.0f;
  float duration = 3.0f;
  float curCD = 0;  // seconds of cool-down left

  bool isReady() const { return curCD <= 0; }
  bool showing() const { return showing_; }
  // Starts a show whether or not the cool-down has run out (the bubble's own Show).
  void Show();
  // Shows when ready; false (and nothing changes) during the cool-down.
  bool TryShow();
  // One frame; true in the frame the bubble is to close.
  bool Advance(float deltaTime);

 private:
  bool showing_ = false;
  float shownFor_ = 0;
};

}  // namespace bb
