#pragma once
// The match's record of one participant, human or bot, and the small records that travel with it. Plain
// values: the match controller fills them from the room and hands them to the match rules.
#include <optional>
#include <string>

#include "data/ProtoDataRecords.h"

namespace bb {

struct Cosmetics {
  int hat = -1;       // index into the hat list; -1 for none
  int backpack = -1;  // always -1 in a match
  bool operator==(const Cosmetics&) const = default;
};

// One row of the multi-kill table: row n is used for a chain of n + 1 kills; row 0 never gives a bonus.
struct KillData {
  bool notify = true;
  std::string message;
  int bonusScore = 0;
  bool operator==(const KillData&) const = default;
};

// The three score numbers a human publishes as player properties. A key is absent when it is not written.
struct StatsUpload {
  std::optional<int> kills;
  std::optional<int> deaths;
  std::optional<int> otherScore;
  bool Empty() const { return !kills && !deaths && !otherScore; }
  bool operator==(const StatsUpload&) const = default;
};

// Where a record's scores go when they are uploaded. The match controller implements it over the room.
class StatsSink {
 public:
  virtual ~StatsSink() = default;
  // Only the master client uploads; on any other client an upload does nothing.
  virtual bool IsMasterClient() const = 0;
  // Publishes every bot's scores at once (the room's "botScores").
  virtual void UpdateBotStats() = 0;
  // Writes the given keys, in one player-property update, on the room player with that actor number.
  virtual void WritePlayerStats(int actorNumber, const StatsUpload& stats) = 0;
};

struct PlayerInstance {
  int playerID = 0;  // a human's actor number; room seat count + i for bot i
  std::string playerName;
  std::optional<int> roomActorNumber;  // the room player of a human; none for a bot
  Cosmetics cosmeticItems;
  bool isBot = false;
  bool isMine = false;  // the local human
  HeroType heroType = HeroType::ShotGunner;
  int level = 1;
  int aiProfileId = -1;  // -1 for humans
  int kills = 0;
  int deaths = 0;
  int otherScore = 0;

  // The score the timed ranking and the battle-royale tie-break use.
  int Score() const { return kills + otherScore; }

  // Overwrites / adds to the three numbers; with a sink, then uploads them (see UploadStats).
  void SetStats(int newKills, int newDeaths, int newOtherScore, StatsSink* upload = nullptr);
  void AddStats(int addKills, int addDeaths, int addOtherScore, StatsSink* upload = nullptr);

  // Master client only (nothing elsewhere). A bot publishes all bot scores; a human writes its non-zero
  // numbers, and also a number that has just gone back to 0 from `before`, so the others do not keep a
  // stale value.
  void UploadStats(StatsSink& sink, const PlayerInstance& before) const;
  void UploadStats(StatsSink& sink) const { UploadStats(sink, *this); }

  bool operator==(const PlayerInstance&) const = default;
};

// The player-property update of a human whose numbers were `before` and now are `now`: each key whose value
// is not 0, or whose value went from non-zero to 0.
StatsUpload HumanStatsUpload(const PlayerInstance& now, const PlayerInstance& before);

}  // namespace bb
