/*
 * Keeps switches as PlayerPrefs ints; a key holding a float or string reads as false, not
 * `defaultValue`, since GetInt then returns 0.
 */
#include "engine/storage/PlayerPrefsBool.h"

#include "engine/storage/PlayerPrefs.h"

namespace engine {

bool PlayerPrefsBool::Get(std::string_view key, bool defaultValue) {
  if (!PlayerPrefs::HasKey(key)) return defaultValue;
  return PlayerPrefs::GetInt(key, 0) > 0;
}

void PlayerPrefsBool::Set(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

}  // namespace engine
