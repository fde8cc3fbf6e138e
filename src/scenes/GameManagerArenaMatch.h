#pragma once
// What the match scene's arena objects (grenades, crates, portals, tutorial dummies) ask of their match,
// answered by the scene's match controller: its phase, its damage numbers, the broken crate's power-up, the
// effect pool and the live arena objects. It is also the combat hooks of the grenades' blasts: crate and
// dummy damage goes to the target's ApplyDamage, a character's to its ApplyDamage (the buffered Hurt), and
// every cut, with its shape, through the controller's buffered terrain cut. Only targets of this match's
// room are hurt (tests put several clients' copies of one target into one scene). Sits on the match
// controller's object; frame thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/GameManager.h"
#include "match/arena/ArenaMatch.h"
#include "match/weapons/CombatHooks.h"

namespace bb {

class GameManagerArenaMatch : public engine::Component, public ArenaMatch, public CombatHooks {
 public:
  engine::Ref<GameManager> manager;
  shooter::EffectPool* effects = nullptr;

  // The live crates and dummies of this match (what auto-aim picks among besides the characters).
  std::vector<engine::GameObject*> LiveCrates() const;
  std::vector<engine::GameObject*> LiveDummies() const;

  // ArenaMatch
  MatchContext* Context() const override;
  bool IsGameOver() const override;
  bool DamagePopups() const override;
  engine::GameObject* SpawnPowerUp(engine::Vec3 position) override;
  CombatHooks* Combat() override { return this; }
  shooter::EffectPool* Effects() override { return effects; }
  ArenaObjects& Arena() override { return arena_; }

  // CombatHooks
  void CutTerrain(engine::Vec2 center, engine::Vec2 size, CutShape shape) override;
  void DamageCharacter(engine::GameObject& character, int attackerId, int powerUps, int damage,
                       DamageSource source) override;
  void DamageCrate(engine::GameObject& crate, int damage, int powerUps) override;
  void DamageDummy(engine::GameObject& dummy, int damage, int powerUps) override;
  bool IsProtected(const engine::GameObject& character) const override;
  bool IsDead(const engine::GameObject& character) const override;

 private:
  bool Ours(const engine::GameObject& object) const;
  void DamageTarget(engine::GameObject& target, int damage, int powerUps);

  ArenaObjects arena_;
};

}  // namespace bb
