#pragma once
// The HUD's sounds: a beep as the countdown passes each number and another for the fight (countDownSFX,
// entry n for the number n), the kill sound of the local human's kills on a source of its own whose pitch
// rises with a multi-kill chain, and the sound of the local human's death. Nothing plays while the player
// has sound effects switched off. Frame thread only.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "match/hud/MatchHud.h"

namespace bb {

class HudAudio : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> countDownSFX;
  std::shared_ptr<engine::AudioClip> killSFX;
  std::shared_ptr<engine::AudioClip> dieSFX;
  engine::AudioSource mainAus;
  engine::AudioSource killAus;

  // Loads the shipped sounds; clips stay empty without an open audio device.
  void LoadDefaults();
  // Plays what the HUD asks for: a countdown number without an entry plays nothing.
  void Play(const HudSound& sound);

  void Awake() override;
};

}  // namespace bb
