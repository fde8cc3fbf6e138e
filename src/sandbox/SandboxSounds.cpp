/*
 * Loads the sandbox's clips from the sounds folder and registers them by name.
 */
#include "sandbox/SandboxSounds.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Sounds.h"
#include "engine/resources/Resources.h"

namespace shooter {

void RegisterSandboxSounds() {
  if (!engine::Audio::IsOpen()) return;
  auto add = [](const char* name, const char* file) {
    // Checked before loading, so a repeated call reads no file twice, while a clip that failed to
    // load is tried again.
    if (engine::Sounds::Exists(name)) return;
    if (auto clip = engine::AudioClip::Load(engine::Resources::PathOf(std::string("sounds/") + file), name))
      engine::Sounds::Register(name, clip);
  };
  add("Jump", "Jump.wav");
  add("Land", "Land.wav");
  add("Dig", "Dig.wav");
  add("Shoot", "ShotRifle.wav");
  add("PowerUp", "PowerUp.wav");
  add("Footstep1", "Footstep1.wav");
  add("Footstep2", "Footstep2.wav");
}

}  // namespace shooter
