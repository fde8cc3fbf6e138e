#pragma once
// The weapons range's match: the practice match (one character of this client, always running, respawned
// at its spawn point) that is also the arena match of its targets. Its targets are training dummies and
// power-up crates at fixed points; each is a room object of the range's own room (a local object when
// there is no room), and a target that breaks comes back at its point respawnSeconds later. The hero can
// be switched at any time (hero and level): the character is replaced by one of that hero, with a fresh
// gun, at the spawn point.
//
// It counts what the current gun does: the shots fired by the character, the hits its shots and blasts
// land on the targets, and the damage those hits deal (with the power-up bonus, as the damage numbers show
// it). The counts start again with every switch.
#include <string>
#include <vector>

#include "characters/PracticeMatch.h"
#include "match/arena/ArenaMatch.h"
#include "match/weapons/CombatHooks.h"

namespace bb {
class PlayerController;
}

namespace shooter {

enum class RangeTargetKind { Dummy, Crate };

// One of the range's target points and what stands on it now.
struct RangeTarget {
  RangeTargetKind kind = RangeTargetKind::Dummy;
  engine::Vec3 position;  // a dummy's feet, a crate's centre
  engine::Ref<engine::GameObject> object;
  float respawnIn = -1;  // seconds until a broken target comes back; < 0 while it stands
  engine::Ref<engine::GameObject> drop;  // the pickup a broken crate left here, until it is taken
};

// What the current gun has done since the last switch.
struct RangeStats {
  int shots = 0;
  int hits = 0;
  int damage = 0;
};

class WeaponsRangeMatch : public bb::PracticeMatch, public bb::ArenaMatch, public bb::CombatHooks {
 public:
  float targetRespawnSeconds = 3;
  int dummyHp = 500;
  int crateHp = 900;
  std::vector<RangeTarget> targets;

  // Adds a target point; its target is placed on the next update (once the room lets the range in).
  void AddTarget(RangeTargetKind kind, engine::Vec3 position);
  // The highest level a hero can be raised to (from the upgrade costs; 10 without game data).
  static int MaxLevel();
  // Replaces the character with one of that hero (0..2) at that level (1..MaxLevel, clamped), at the spawn
  // point, and clears the counts. Asking for what is already there changes nothing.
  void SwitchHero(int newHeroType, int newLevel);
  bb::PlayerController* Hero() const;
  const RangeStats& Stats() const { return stats_; }
  // A target point's live target, or nullptr while it is broken or not yet placed.
  engine::GameObject* TargetAt(std::size_t index) const;

  void Update() override;

  // CharacterMatch and ArenaMatch
  bool IsGameOver() const override { return false; }
  bool DamagePopups() const override { return true; }
  bool AllowHurtingSelf() const override { return false; }
  engine::GameObject* SpawnPowerUp(engine::Vec3 position) override;
  shooter::EffectPool* Effects() const override { return effects; }
  shooter::EffectPool* Effects() override { return effects; }
  std::vector<engine::GameObject*> Crates() const override;
  std::vector<engine::GameObject*> TutorialDummies() const override;
  void DamageCrate(engine::GameObject& crate, int damage, int powerUps) override;
  void DamageDummy(engine::GameObject& dummy, int damage, int powerUps) override;

  // ArenaMatch
  bb::MatchContext* Context() const override { return context(); }
  bb::CombatHooks* Combat() override { return this; }
  bb::ArenaObjects& Arena() override { return arena_; }

  // CombatHooks: the blasts of the character's grenades.
  void CutTerrain(engine::Vec2 center, engine::Vec2 size, bb::CutShape shape) override;
  void DamageCharacter(engine::GameObject& character, int attackerId, int powerUps, int damage,
                       bb::DamageSource source) override;
  bool IsProtected(const engine::GameObject& character) const override;
  bool IsDead(const engine::GameObject& character) const override;

 private:
  void PlaceTarget(RangeTarget& target);
  void HitTarget(engine::GameObject& object, int damage, int powerUps);
  void CountShots();

  bb::ArenaObjects arena_;
  RangeStats stats_;
  engine::Ref<engine::GameObject> countedCharacter_;
  int countedShots_ = 0;
};

}  // namespace shooter
