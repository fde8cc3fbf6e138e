#pragma once
// A stand-in for the player controller, for tests of the match flow: a box on its seat's spawn point that
// stands still, loses a share of its hit points each zone tick while it is in the acid, and dies there.
// Its driver (the owner for a human, the master for a bot) decides the death and tells every client with
// the call PlaceholderDied, so every client's match controller hears SomeoneDied. It plays the record that
// its creation names: the owner's actor number for a human (spawn data [0, hat]), the bot's id for a bot
// (spawn data [bot]).
#include <string>

#include "match/MatchCharacter.h"

namespace bb {

class PlaceholderCharacter : public MatchCharacter {
 public:
  static constexpr const char* PrefabName = "MatchCharacter";
  static constexpr const char* DiedCall = "PlaceholderDied";
  static constexpr float Width = 0.8f;
  static constexpr float Height = 1.5f;
  static constexpr int StartingHp = 1000;

  // Registers the prefab under PrefabName (the scene registers the call).
  static void RegisterPrefab();

  int PlayerId() const override { return playerId_; }
  bool IsBot() const override { return isBot_; }
  bool IsDead() const override { return dead_; }
  int Hp() const override { return hp_; }
  int MaxHp() const override { return StartingHp; }
  void Die(int killer) override;
  void SpawnAt(engine::Vec3 feet) override;

  // The remote call of a death, run on every client.
  void PlaceholderDied(int killer);

  void Start() override;
  void Update() override;

 private:
  void Identify();

  int playerId_ = 0;
  bool isBot_ = false;
  bool identified_ = false;
  bool dead_ = false;
  int hp_ = StartingHp;
  float zoneTimer_ = 0;
};

}  // namespace bb
