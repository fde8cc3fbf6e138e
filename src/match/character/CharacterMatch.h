#pragma once
// What a character asks of the match it fights in: the phase (started, over, the menu open), the match's
// numbers (spawn protection, the multi-kill table and window), the player records and scoring, the
// buffered terrain cut, the power-up a dead character leaves, the map, the local controls, the effects
// and the HUD's reactions. The match controller implements it (the practice scene has one of its own);
// a character finds the one serving its room through For. It also keeps the list of enabled characters.
// Frame thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "match/GameMapLayout.h"
#include "match/PlayerInstance.h"
#include "match/bots/BotSenses.h"
#include "match/weapons/CombatHooks.h"
#include "platform/ControlSet.h"
#include "platform/EffectPool.h"
#include "platform/MatchCamera.h"
#include "platform/MatchContext.h"

namespace bb {

class PlayerController;

class CharacterMatch : public engine::Component {
 public:
  // The room context this match serves (its characters are among that context's networked objects).
  virtual MatchContext* context() const = 0;

  // Phase. Damage, jumps and input count only while the match has started and is not over.
  virtual bool GameStarted() const = 0;
  virtual bool IsGameOver() const = 0;
  virtual bool MenuOpen() const { return false; }

  virtual float InvulnerabilityDuration() const { return 3; }
  virtual float MultikillDuration() const { return 3; }
  virtual const std::vector<KillData>& MultiKillMessages() const = 0;
  virtual bool DamagePopups() const { return true; }
  virtual bool AllowHurtingSelf() const { return false; }

  // The record of that player id (humans first, then bots), or nullptr.
  virtual PlayerInstance* GetPlayerInstance(int playerId) = 0;
  // Adds to a record's numbers and uploads them (master client only).
  virtual void AddScore(PlayerInstance& player, int kills, int deaths, int others) = 0;
  // Called on every client when a character dies.
  virtual void SomeoneDied(int dying, int killer) = 0;
  // The local human died (the match's `dead`).
  virtual void SetLocalPlayerDead() = 0;

  // A terrain cut of that shape for every client of the room, buffered for late joiners.
  virtual void OwnerDestructibleHit(engine::Vec3 position, engine::Vec2 size, CutShape shape) = 0;
  // A power-up pickup where a character died; nullptr when none could be made.
  virtual engine::GameObject* SpawnPowerUp(engine::Vec3 position) = 0;

  // The map being played (spawnable lists, item points, the dead zone), or nullptr.
  virtual const GameMapLayout* Map() const = 0;
  // Whether a point stands in the poison zone, and the zone as bots see it (none by default).
  virtual bool IsInAcid(engine::Vec2 /*position*/) const { return false; }
  virtual std::optional<BotZone> Zone() const { return std::nullopt; }

  // Bots: the seed their chances start from, and the room's switch that keeps them standing.
  virtual std::uint64_t MatchSeed() const { return 0; }
  virtual bool DisableAi() const { return false; }

  // The local human's active control set (its view side), or nullptr.
  virtual shooter::ControlSet* Controls() const = 0;
  virtual shooter::MatchCamera* Camera() const { return nullptr; }
  virtual shooter::EffectPool* Effects() const = 0;

  // Auto-aim's other targets; none by default (crates and tutorial dummies join when the match has them).
  virtual std::vector<engine::GameObject*> Crates() const { return {}; }
  virtual std::vector<engine::GameObject*> TutorialDummies() const { return {}; }
  virtual void DamageCrate(engine::GameObject& /*crate*/, int /*damage*/, int /*powerUps*/) {}
  virtual void DamageDummy(engine::GameObject& /*dummy*/, int /*damage*/, int /*powerUps*/) {}

  // HUD reactions: a character has started (its floating health bar and emote popup are made now); the
  // local human was hurt; a character's bar shows healing; an emote pops up (the id as sent: check it).
  virtual void OnCharacterStarted(PlayerController& /*character*/) {}
  virtual void OnLocalHumanHurt() {}
  virtual void OnHealed(PlayerController& /*character*/) {}
  virtual void ShowEmote(PlayerController& /*character*/, int /*emote*/) {}
  // The character took a power-up that makes it stronger (every client).
  virtual void OnPowerUpCollected(PlayerController& /*character*/) {}

  // The enabled characters (playerControllers), in the order they were enabled.
  void Join(PlayerController& character);
  void Leave(PlayerController& character);
  std::vector<PlayerController*> Characters() const;
  // The first character whose record has that id, or nullptr.
  PlayerController* CharacterOf(int playerId) const;

  // The match serving `object`'s room (whose context is MatchContext::For(object)), else the first one.
  static CharacterMatch* For(const engine::GameObject& object);

 private:
  std::vector<engine::Ref<PlayerController>> characters_;
};

}  // namespace bb
