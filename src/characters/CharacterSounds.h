#pragma once
// The sounds a character plays, registered by the names its looks and its controller use: jumps, landings,
// the hurt and throw sounds, the pickup sound ("CollectPowerUp"), and every look's footsteps at that
// hero's pitch, each under its own name (PitchedFootstep), since a registered sound has one pitch.
#include <string>

#include "platform/CharacterData.h"

namespace bb {

// The name a look's footstep `sound` is registered under for that look (a name given already stays).
std::string PitchedFootstep(const shooter::CharacterData& look, const std::string& sound);

// Registers them all (nothing without an open audio device; safe to call more than once).
void RegisterCharacterSounds();

}  // namespace bb
