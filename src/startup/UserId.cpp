/*
 * Creates the player's id once and reads it back; Get never creates one, so Initialize has to run
 * first.
 */
#include "startup/UserId.h"

#include "engine/platform_info/Guid.h"
#include "engine/storage/PlayerPrefs.h"

namespace bb {

void UserId::Initialize() {
  if (engine::PlayerPrefs::HasKey(Key)) return;
  engine::PlayerPrefs::SetString(Key, engine::NewGuidText());
  engine::PlayerPrefs::Save();
}

std::string UserId::Get() { return engine::PlayerPrefs::GetString(Key, engine::EmptyGuidText); }

}  // namespace bb
