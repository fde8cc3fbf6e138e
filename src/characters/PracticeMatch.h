#pragma once
// The match of the practice scene: one map, always running, never over, with the real character spawned
// through the room. Its records are the room's players (hero, level and hat from the practice's settings
// for this client's player, from the "heroType" and "level" properties for others), its terrain cuts go to
// the room buffered like a match's (DestructibleHitRpc on the scene's match-controller view) and cut this
// match's own map. The local human, when it dies, comes back at its spawn point after respawnSeconds.
//
// With spawnOnJoin the match spawns the character itself once its room is joined, or as a local object
// (no network view, driven here) when there is no room to be had (no room client, or `offline` says so).
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "match/GameMap.h"
#include "match/character/CharacterMatch.h"

namespace bb {

class PracticeMatch : public CharacterMatch {
 public:
  static constexpr const char* DestructibleHitCall = "DestructibleHitRpc";

  engine::Ref<MatchContext> matchContext;
  engine::Ref<GameMap> map;
  engine::Ref<shooter::ControlSet> controls;
  shooter::MatchCamera* camera = nullptr;
  shooter::EffectPool* effects = nullptr;
  int heroType = 1;
  int level = 1;
  int hat = -1;
  float respawnSeconds = 2;
  float invulnerabilityDuration = 3;
  std::vector<KillData> multiKillMessages;
  bool spawnOnJoin = false;
  engine::Vec2 spawnFeet;
  std::function<bool()> offline;
  // Told of every character this match spawns, once it is built.
  std::function<void(engine::GameObject&)> onCharacter;

  // The practice's character of this client, spawned through the room at `feet` (its feet there).
  // nullptr while the room refuses (not joined yet).
  engine::GameObject* SpawnCharacter(engine::Vec2 feet);
  // The same character as a local object of this client only.
  engine::GameObject* SpawnLocalCharacter(engine::Vec2 feet);
  engine::GameObject* character() const { return character_.get(); }
  int cuts() const { return cuts_; }
  // A record besides the room's players (a bot's, by its player id).
  void AddRecord(const PlayerInstance& record) { records_[record.playerID] = record; }

  // The buffered cut every client runs.
  void DestructibleHitRpc(engine::Vec3 hitPos, engine::Vec2 hitSize, int shape);
  static void RegisterCalls();

  // CharacterMatch
  MatchContext* context() const override { return matchContext.get(); }
  bool GameStarted() const override { return true; }
  bool IsGameOver() const override { return false; }
  float InvulnerabilityDuration() const override { return invulnerabilityDuration; }
  const std::vector<KillData>& MultiKillMessages() const override { return multiKillMessages; }
  PlayerInstance* GetPlayerInstance(int playerId) override;
  void AddScore(PlayerInstance& player, int kills, int deaths, int others) override;
  void SomeoneDied(int dying, int killer) override;
  void SetLocalPlayerDead() override;
  void OwnerDestructibleHit(engine::Vec3 position, engine::Vec2 size, CutShape shape) override;
  engine::GameObject* SpawnPowerUp(engine::Vec3 position) override;
  const GameMapLayout* Map() const override { return map.get(); }
  shooter::ControlSet* Controls() const override { return controls.get(); }
  shooter::MatchCamera* Camera() const override { return camera; }
  shooter::EffectPool* Effects() const override { return effects; }

  void Update() override;

 private:
  std::map<int, PlayerInstance> records_;
  engine::Ref<engine::GameObject> character_;
  engine::Vec2 spawnFeet_;
  float respawnIn_ = -1;
  int cuts_ = 0;
};

}  // namespace bb
