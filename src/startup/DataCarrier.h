#pragma once
// Values that survive scene loads: the menu's choice going into a match and the match's outcome coming
// back. Frame thread only.
#include <string>
#include <vector>

#include "data/ProtoDataRecords.h"
#include "platform/CharacterData.h"

namespace bb {

class DataCarrier {
 public:
  static inline bool disconnected = false;
  static inline std::string message;  // shown by the menu
  static inline std::string sceneToLoad;
  static inline HeroType chosenCharacter = HeroType::ShotGunner;
  static inline int chosenCharacterLevel = 1;
  static inline std::vector<shooter::CharacterData> characters;
  static inline bool comingFromMatch = false;
  static inline int matchPosition = -1;  // finishing rank, 1 for the winner; -1 while not decided
  static inline int trophyAmount = 0;    // trophies gained in the last match
  static inline int chosenHat = -1;      // hat index; -1 for none

  // Remembers the name in sceneToLoad and loads that scene at the end of the frame.
  static void LoadScene(const std::string& sceneName);
};

}  // namespace bb
