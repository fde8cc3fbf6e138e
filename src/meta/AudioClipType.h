#pragma once
// The sound effects of the menus and the match that MetaAudioManager plays. The numbers are the game's and
// must not change; data files name the types ("UIClick").
#include <optional>
#include <string_view>

namespace bb {

enum class AudioClipType : int {
  Bling = 0,
  Dig = 1,
  CollectPowerUp = 2,
  UIClick = 3,
  UICollect = 4,
  UINewCharacter = 5,
  UIBoop = 6,
  UIFloaterArrive = 7,
};

inline constexpr AudioClipType AllAudioClipTypes[] = {
    AudioClipType::Bling,          AudioClipType::Dig,
    AudioClipType::CollectPowerUp, AudioClipType::UIClick,
    AudioClipType::UICollect,      AudioClipType::UINewCharacter,
    AudioClipType::UIBoop,         AudioClipType::UIFloaterArrive,
};

std::string_view AudioClipTypeName(AudioClipType type);
// The type of that name, or none.
std::optional<AudioClipType> AudioClipTypeFromName(std::string_view name);

}  // namespace bb
