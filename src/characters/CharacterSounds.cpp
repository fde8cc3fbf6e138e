/*
 * Loads the characters' wave files and registers them with the sound engine by name.
 * RegisterCharacterSounds runs every look's lists through Add, and footsteps take the look's pitch
 * and the name PitchedFootstep builds, so a player of footsteps has to ask for that same name.
 */
#include "characters/CharacterSounds.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Sounds.h"
#include "engine/resources/Resources.h"

namespace bb {
namespace {

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, const std::string& file) {
  return engine::AudioClip::Load(engine::Resources::PathOf("sounds/" + file + ".wav"), name);
}

void Add(const std::string& name, const std::string& file, float pitch = 1) {
  // The first registration of a name wins, so looks can share a jump sound; a clip that does not
  // load is skipped.
  if (engine::Sounds::Exists(name)) return;
  if (auto clip = Clip(name, file)) {
    engine::Sounds::Settings settings;
    settings.pitch = pitch;
    engine::Sounds::Register(name, clip, settings);
  }
}

}  // namespace

std::string PitchedFootstep(const shooter::CharacterData& look, const std::string& sound) {
  // Within 0.005 of normal pitch the plain name serves. An '@' marks a name that already has its
  // suffix, so a second pass adds none.
  if (std::fabs(look.footstepPitch - 1) < 0.005f || sound.find('@') != std::string::npos) return sound;
  return sound + "@" + look.look;
}

void RegisterCharacterSounds() {
  if (!engine::Audio::IsOpen()) return;
  for (const shooter::CharacterData& look : shooter::LoadCharacterDatas()) {
    for (const std::string& sound : look.footstepSounds) Add(PitchedFootstep(look, sound), sound, look.footstepPitch);
    for (const std::string& sound : look.jumpSounds) Add(sound, sound);
    for (const std::string& sound : look.landingSounds) Add(sound, sound);
  }
  Add("Hurt", "Hurt");
  Add("GrenadeThrow", "GrenadeThrow");
  Add("CollectPowerUp", "PowerUp");
  Add("Dig", "Dig");
  Add("MeleeSwing", "MeleeSwing");
  Add("DryClick", "DryClick");
  Add("ShotRifle", "ShotRifle");
  Add("ShotShotgun", "ShotShotgun");
  Add("ShotSniper", "ShotSniper");
}

}  // namespace bb
