#pragma once
// The player's profile: everything kept from one run to the next, one JSON record under "PM" in the store.
// In memory it is one PlayerModel reached through Instance(); whoever changes it calls Save, which writes the
// whole record and flushes the store. Frame thread only.
//
// The stored text is compact JSON with the members in a fixed order (see ToJson). Reading starts from an
// empty model: missing members keep their values, a hero without "Level" gets 1, unknown members are
// ignored. A stored text that cannot be read as the record is never lost: Load copies it under
// "PM.unreadable.<UTC date and time>", logs an error and starts from a fresh profile.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ProtoDataRecords.h"

namespace bb {

class ProtoData;

class PlayerModel {
 public:
  struct HeroModel {
    bb::HeroType HeroType = bb::HeroType::ShotGunner;
    std::int32_t Level = 1;
    std::int32_t Tokens = 0;
    bool Unlocked = false;
    bool Selected = false;
    bool Seen = false;
    bool operator==(const HeroModel&) const = default;
  };

  static constexpr const char* StoreKey = "PM";

  bool TutorialDone = false;
  std::int32_t Trophies = 0;
  std::int32_t Coins = 0;
  std::int32_t MatchesPlayed = 0;
  std::vector<HeroModel> HeroModels;
  std::vector<std::int32_t> CollectedTrophyRoadMilestones;
  std::vector<std::int32_t> CollectableTrophyRoadMilestones;
  std::optional<std::string> PlayerName;
  // The hat worn into matches: an index of the hat list, -1 for none. Records written before hats were
  // kept have no such member and read as -1.
  std::int32_t ChosenHat = -1;

  bool operator==(const PlayerModel&) const = default;

  // The profile in memory, loading it first when there is none.
  static PlayerModel& Instance();
  // Replaces the profile in memory with the stored one, or with a fresh profile when nothing is stored.
  // Never writes the store (except to keep an unreadable record, see above).
  static PlayerModel& Load();
  // Writes the profile in memory under "PM" and flushes the store; nothing without a profile in memory.
  static void Save();
  static void ClearInstance();
  static bool HasInstance();

  // A new-player profile: ShotGunner unlocked, selected and seen; Sniper and Rifler locked; all at level 1.
  static PlayerModel Fresh();
  // The stored text: no whitespace, members in declaration order, every member written. Bytes of the name
  // that are not UTF-8 are written as U+FFFD, so a strange name never stops the profile from saving.
  std::string ToJson() const;
  // Reads a stored text onto an empty model. Throws std::runtime_error when it is not the record.
  static PlayerModel FromJson(std::string_view text);

  // Applies one reward, amount unchecked; values outside the reward types count as coins. Does not save.
  void GiveRewards(RewardType reward, std::int32_t amount);
  // Appends every trophy-road milestone the trophy count has reached and that is not yet collected, in table
  // order (an already collectable one again). Does not save. Uses the current game data.
  void SetCollectableMileStones();
  void SetCollectableMileStones(const ProtoData& data);

  // The first record of that hero type, or nullptr.
  HeroModel* FindHero(HeroType type);

 private:
  HeroModel& HeroForTokens(HeroType type);
  static std::unique_ptr<PlayerModel>& Current();
};

}  // namespace bb
