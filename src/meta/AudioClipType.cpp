/*
 * Converts sound types to their data-file names and back; the reverse lookup walks
 * AllAudioClipTypes through the switch, so a new type needs an entry in both.
 */
#include "meta/AudioClipType.h"

namespace bb {

std::string_view AudioClipTypeName(AudioClipType type) {
  switch (type) {
    case AudioClipType::Bling: return "Bling";
    case AudioClipType::Dig: return "Dig";
    case AudioClipType::CollectPowerUp: return "CollectPowerUp";
    case AudioClipType::UIClick: return "UIClick";
    case AudioClipType::UICollect: return "UICollect";
    case AudioClipType::UINewCharacter: return "UINewCharacter";
    case AudioClipType::UIBoop: return "UIBoop";
    case AudioClipType::UIFloaterArrive: return "UIFloaterArrive";
  }
  // Reached only by a number outside the enumerators, which gets an empty view.
  return {};
}

std::optional<AudioClipType> AudioClipTypeFromName(std::string_view name) {
  for (AudioClipType type : AllAudioClipTypes) {
    if (AudioClipTypeName(type) == name) return type;
  }
  return std::nullopt;
}

}  // namespace bb
