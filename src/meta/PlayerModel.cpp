/*
 * Holds one profile in a function-local static and moves it between memory and the preferences
 * store as JSON. Load hands the stored text to FromJson, which throws on a member of the wrong
 * type, and falls back to Fresh; Save goes the other way through ToJson. The small readers below
 * each fill a target that already holds its default, so an absent member leaves it alone. Rewards
 * and milestones change memory only, until Save runs. Load and ClearInstance destroy the previous
 * object, so a reference obtained earlier must not be used after either.
 */
#include "meta/PlayerModel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/ProtoData.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace bb {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The exact key, else the first equal to it without regard to letter case.
const json* Member(const json& object, std::string_view key) {
  // The exact key is tried first, so a record holding both "coins" and "Coins" reads the properly
  // spelled one. The fallback scan meets keys in sorted order, not in the order of the text.
  if (auto exact = object.find(key); exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& name = it.key();
    // The size test must come first: std::equal gets no end for the second range and would read
    // past a shorter key. The casts matter too, since tolower is undefined for a negative char.
    if (name.size() == key.size() && std::equal(name.begin(), name.end(), key.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return &*it;
    }
  }
  return nullptr;
}

[[noreturn]] void Fail(const std::string& where, const char* expected) {
  throw std::runtime_error("The profile record does not read: " + where + " is not " + expected);
}

// Null counts as a present value of the wrong type here and throws, unlike in the lists and the
// player name, where null means absent.
void ReadBool(const json& object, const char* key, bool& target, const std::string& where) {
  const json* value = Member(object, key);
  if (!value) return;
  if (!value->is_boolean()) Fail(where + key, "a boolean");
  target = value->get<bool>();
}

// The parser keeps non-negative integers as unsigned, so each kind is fetched as its own type
// before the range test: 18446744073709551615 fetched as signed would become -1 and pass.
// 3000000000 fails as above 2147483647, and 5.0 fails earlier because it is stored as a float.
std::int32_t AsInt32(const json& value, const std::string& where) {
  if (!value.is_number_integer()) Fail(where, "an integer");
  auto number = value.is_number_unsigned() ? static_cast<long double>(value.get<std::uint64_t>())
                                           : static_cast<long double>(value.get<std::int64_t>());
  if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
    Fail(where, "a 32-bit integer");
  }
  return static_cast<std::int32_t>(number);
}

void ReadInt(const json& object, const char* key, std::int32_t& target, const std::string& where) {
  const json* value = Member(object, key);
  if (value) target = AsInt32(*value, where + key);
}

// Accepts the enumerator's name or its number; ToJson writes the number. Both paths are checked
// against the enum's description, so the cast cannot produce a value without an enumerator.
HeroType ReadHeroType(const json& value, const std::string& where) {
  if (value.is_string()) {
    auto member = EnumTraits<HeroType>::Describe().FromName(value.get<std::string>());
    if (!member) Fail(where, "a hero type");
    return static_cast<HeroType>(*member);
  }
  std::int32_t number = AsInt32(value, where);
  if (!EnumTraits<HeroType>::Describe().NameOf(number)) Fail(where, "a hero type");
  return static_cast<HeroType>(number);
}

void ReadIntList(const json& object, const char* key, std::vector<std::int32_t>& target, const std::string& where) {
  const json* value = Member(object, key);
  if (!value || value->is_null()) return;
  if (!value->is_array()) Fail(where + key, "a list");
  // The stored list replaces the target's contents. If a later element throws, the half-filled
  // list goes away with the model FromJson was building.
  target.clear();
  for (std::size_t i = 0; i < value->size(); ++i) {
    target.push_back(AsInt32((*value)[i], where + key + "[" + std::to_string(i) + "]"));
  }
}

// Starts from a default hero, so an empty object reads as a locked ShotGunner at level 1. Two
// records of one type are both kept, and FindHero then returns the first.
PlayerModel::HeroModel ReadHero(const json& object, const std::string& where) {
  if (!object.is_object()) Fail(where, "an object");
  PlayerModel::HeroModel hero;
  std::string at = where + ".";
  if (const json* type = Member(object, "HeroType")) hero.HeroType = ReadHeroType(*type, at + "HeroType");
  ReadInt(object, "Level", hero.Level, at);
  ReadInt(object, "Tokens", hero.Tokens, at);
  ReadBool(object, "Unlocked", hero.Unlocked, at);
  ReadBool(object, "Selected", hero.Selected, at);
  ReadBool(object, "Seen", hero.Seen, at);
  return hero;
}

std::string UtcStamp() {
  // A date for the name of a kept record, not a timer: the wall clock is the right one here.
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The stamp takes 16 characters and a terminator, so it fits with room to spare.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Amounts are applied unchecked; a sum past the int32 range wraps around instead of being undefined.
void Add(std::int32_t& target, std::int32_t amount) {
  // Unsigned arithmetic wraps by definition where signed overflow would be undefined: 2147483647
  // plus 1 becomes -2147483648.
  target = static_cast<std::int32_t>(static_cast<std::uint32_t>(target) + static_cast<std::uint32_t>(amount));
}

}  // namespace

// Returns the owning pointer by reference so that Load can replace the profile and ClearInstance
// can reset it. The static is created empty on the first call, whatever the order of other static
// initialisers.
std::unique_ptr<PlayerModel>& PlayerModel::Current() {
  static std::unique_ptr<PlayerModel> current;
  return current;
}

PlayerModel& PlayerModel::Instance() {
  if (!Current()) return Load();
  return *Current();
}

bool PlayerModel::HasInstance() { return Current() != nullptr; }

void PlayerModel::ClearInstance() { Current().reset(); }

PlayerModel PlayerModel::Fresh() {
  PlayerModel model;
  // The values follow the field order of HeroModel: type, level, tokens, unlocked, selected, seen.
  // Reordering those fields would silently change what these rows mean.
  model.HeroModels = {
      HeroModel{HeroType::ShotGunner, 1, 0, true, true, true},
      HeroModel{HeroType::Sniper, 1, 0, false, false, false},
      HeroModel{HeroType::Rifler, 1, 0, false, false, false},
  };
  return model;
}

PlayerModel& PlayerModel::Load() {
  // Tests for the key rather than for empty text: a stored empty string is not JSON and takes the
  // unreadable path below.
  if (!engine::PlayerPrefs::HasKey(StoreKey)) {
    Current() = std::make_unique<PlayerModel>(Fresh());
    return *Current();
  }
  std::string text = engine::PlayerPrefs::GetString(StoreKey);
  try {
    Current() = std::make_unique<PlayerModel>(FromJson(text));
  } catch (const std::exception& error) {
    std::string keptKey = std::string(StoreKey) + ".unreadable." + UtcStamp();
    // Stops at a key that is free or already holds this same text, so loading one broken record
    // twice within a second keeps one copy. A different text under that key moves on to "-2", then
    // "-3", with the time taken anew each round.
    for (int n = 2; engine::PlayerPrefs::HasKey(keptKey) && engine::PlayerPrefs::GetString(keptKey) != text; ++n) {
      keptKey = std::string(StoreKey) + ".unreadable." + UtcStamp() + "-" + std::to_string(n);
    }
    // The copy is flushed before a new profile starts, because the next Save overwrites the text
    // under StoreKey.
    engine::PlayerPrefs::SetString(keptKey, text);
    engine::PlayerPrefs::Save();
    engine::Log::Error("Profile",
                       "the stored profile cannot be read ({}); it is kept under \"{}\" and a new profile starts",
                       error.what(), keptKey);
    Current() = std::make_unique<PlayerModel>(Fresh());
  }
  return *Current();
}

void PlayerModel::Save() {
  if (!Current()) return;
  engine::PlayerPrefs::SetString(StoreKey, Current()->ToJson());
  engine::PlayerPrefs::Save();
}

std::string PlayerModel::ToJson() const {
  // ordered_json keeps the members in insertion order; plain json would sort them by key and break
  // the fixed order of the stored text.
  ordered_json heroes = ordered_json::array();
  for (const HeroModel& hero : HeroModels) {
    ordered_json h = ordered_json::object();
    h["HeroType"] = static_cast<std::int32_t>(hero.HeroType);
    h["Level"] = hero.Level;
    h["Tokens"] = hero.Tokens;
    h["Unlocked"] = hero.Unlocked;
    h["Selected"] = hero.Selected;
    h["Seen"] = hero.Seen;
    heroes.push_back(std::move(h));
  }
  ordered_json record = ordered_json::object();
  record["TutorialDone"] = TutorialDone;
  record["Trophies"] = Trophies;
  record["Coins"] = Coins;
  record["MatchesPlayed"] = MatchesPlayed;
  record["HeroModels"] = std::move(heroes);
  record["CollectedTrophyRoadMilestones"] = CollectedTrophyRoadMilestones;
  record["CollectableTrophyRoadMilestones"] = CollectableTrophyRoadMilestones;
  // Null stands for no name and reads back as nullopt, so it stays distinct from an empty name.
  record["PlayerName"] = PlayerName ? ordered_json(*PlayerName) : ordered_json(nullptr);
  record["ChosenHat"] = ChosenHat;
  // A name with bytes that are not UTF-8 (pasted, or from an old build) is written with U+FFFD in their
  // place: a strict writer would throw and the whole profile would never be saved again.
  return record.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

PlayerModel PlayerModel::FromJson(std::string_view text) {
  // The false argument makes a syntax error yield a discarded value instead of a parser exception,
  // so the next line can raise the documented std::runtime_error.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) throw std::runtime_error("The profile record is not JSON");
  if (!document.is_object()) Fail("the record", "an object");
  // Begins with an empty model, not Fresh: the record "{}" is valid and gives a profile without
  // heroes. HeroForTokens adds a hero later if a reward needs one.
  PlayerModel model;
  ReadBool(document, "TutorialDone", model.TutorialDone, "");
  ReadInt(document, "Trophies", model.Trophies, "");
  ReadInt(document, "Coins", model.Coins, "");
  ReadInt(document, "MatchesPlayed", model.MatchesPlayed, "");
  if (const json* heroes = Member(document, "HeroModels"); heroes && !heroes->is_null()) {
    if (!heroes->is_array()) Fail("HeroModels", "a list");
    for (std::size_t i = 0; i < heroes->size(); ++i) {
      model.HeroModels.push_back(ReadHero((*heroes)[i], "HeroModels[" + std::to_string(i) + "]"));
    }
  }
  ReadIntList(document, "CollectedTrophyRoadMilestones", model.CollectedTrophyRoadMilestones, "");
  ReadIntList(document, "CollectableTrophyRoadMilestones", model.CollectableTrophyRoadMilestones, "");
  if (const json* name = Member(document, "PlayerName"); name && !name->is_null()) {
    if (!name->is_string()) Fail("PlayerName", "a string");
    model.PlayerName = name->get<std::string>();
  }
  ReadInt(document, "ChosenHat", model.ChosenHat, "");
  return model;
}

// The pointer leads into HeroModels, so adding a hero, as GiveRewards may do, can invalidate it.
PlayerModel::HeroModel* PlayerModel::FindHero(HeroType type) {
  auto found =
      std::find_if(HeroModels.begin(), HeroModels.end(), [type](const HeroModel& h) { return h.HeroType == type; });
  return found == HeroModels.end() ? nullptr : &*found;
}

// Finds the hero or appends a locked one at level 1 without tokens. The reference holds only until
// HeroModels grows again, so callers use it at once.
PlayerModel::HeroModel& PlayerModel::HeroForTokens(HeroType type) {
  if (HeroModel* hero = FindHero(type)) return *hero;
  HeroModel added;
  added.HeroType = type;
  HeroModels.push_back(added);
  return HeroModels.back();
}

void PlayerModel::GiveRewards(RewardType reward, std::int32_t amount) {
  switch (reward) {
    case RewardType::RiflerToken: Add(HeroForTokens(HeroType::Rifler).Tokens, amount); return;
    case RewardType::SniperToken: Add(HeroForTokens(HeroType::Sniper).Tokens, amount); return;
    case RewardType::ShotgunnerToken: Add(HeroForTokens(HeroType::ShotGunner).Tokens, amount); return;
    case RewardType::Trophy:
      // The trophies must be added before the scan, which compares the new total: going from 95 to
      // 105 makes an uncollected milestone of 100 collectable.
      Add(Trophies, amount);
      SetCollectableMileStones();
      return;
    // Every profile Load builds has all three records; one edited outside the game may not, and an unlock
    // then adds the record it needs rather than fail.
    case RewardType::RiflerUnlock: HeroForTokens(HeroType::Rifler).Unlocked = true; return;
    case RewardType::SniperUnlock: HeroForTokens(HeroType::Sniper).Unlocked = true; return;
    case RewardType::ShotgunnerUnlock: HeroForTokens(HeroType::ShotGunner).Unlocked = true; return;
    case RewardType::Coin:
    default: Add(Coins, amount); return;
  }
}

void PlayerModel::SetCollectableMileStones() {
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  // Skipping loses nothing for good, since a later call scans the whole table against the trophy
  // count of that time.
  if (!data) {
    engine::Log::Warning("Profile", "no game data yet: trophy-road milestones are not updated");
    return;
  }
  SetCollectableMileStones(*data);
}

void PlayerModel::SetCollectableMileStones(const ProtoData& data) {
  if (!data.TrophyRoadDatas) return;
  // With 250 trophies, rows 100, 200 and 300, and 100 already collected, this appends 200. Nothing
  // is removed when the trophy count falls.
  for (const TrophyRoadData& row : *data.TrophyRoadDatas) {
    if (Trophies < row.Milestone) continue;
    bool collected = std::find(CollectedTrophyRoadMilestones.begin(), CollectedTrophyRoadMilestones.end(),
                               row.Milestone) != CollectedTrophyRoadMilestones.end();
    if (!collected) CollectableTrophyRoadMilestones.push_back(row.Milestone);
  }
}

}  // namespace bb
