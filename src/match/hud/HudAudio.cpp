/*
 * Fills in the HUD's clips on waking and plays the one a HudSound names. Countdown and death
 * sounds share mainAus, so the later of the two takes over its clip, while kills change the pitch
 * of killAus alone.
 */
#include "match/hud/HudAudio.h"

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"
#include "services/AudioManager.h"

namespace bb {
namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* file) {
  if (!engine::Audio::IsOpen()) return nullptr;
  return engine::AudioClip::Load(engine::Resources::PathOf(std::string("sounds/") + file + ".wav"), file);
}

}  // namespace

void HudAudio::Awake() { LoadDefaults(); }

void HudAudio::LoadDefaults() {
  // What is already set stays, so clips assigned before Awake win over the defaults.
  if (countDownSFX.empty()) {
    std::shared_ptr<engine::AudioClip> beep = Clip("CountdownBeep");
    // The index is the number shown: 0 gets the go sound, while 1, 2 and 3 share one beep.
    countDownSFX = {Clip("CountdownGo"), beep, beep, beep};
  }
  if (!killSFX) killSFX = Clip("Kill");
  if (!dieSFX) dieSFX = Clip("Die");
}

void HudAudio::Play(const HudSound& sound) {
  if (!AudioManager::EnsureExists().SfxOn()) return;
  switch (sound.kind) {
    case HudSound::Kind::Countdown: {
      if (sound.number < 0 || sound.number >= static_cast<int>(countDownSFX.size())) return;
      const std::shared_ptr<engine::AudioClip>& clip = countDownSFX[static_cast<std::size_t>(sound.number)];
      if (!clip) return;
      mainAus.clip = clip;
      mainAus.Play();
      return;
    }
    case HudSound::Kind::Kill:
      if (!killSFX) return;
      killAus.clip = killSFX;
      killAus.pitch = sound.pitch;
      killAus.Play();
      return;
    case HudSound::Kind::Die:
      if (!dieSFX) return;
      mainAus.clip = dieSFX;
      mainAus.Play();
      return;
  }
}

}  // namespace bb
