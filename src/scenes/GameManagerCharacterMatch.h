#pragma once
// What the match scene's characters ask of their match, answered by the scene's match controller: its
// phase, records and scores, its buffered terrain cuts, its map and its poison zone, the active control
// set of the controller, the scene's follow camera and effect pool. It also keeps one floating bar over
// every character that has started (name and health; the local human's with its ammunition pips, which
// flash on a dry shot), shows the power-up texts where a power-up is taken, and tells bots which pickups
// are power-ups. The HUD's emote buttons and keys send the local human's emotes through the controller;
// every character gets a bubble that shows them.
// Sits on the match controller's object; frame thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "match/GameManager.h"
#include "match/character/CharacterMatch.h"
#include "match/hud/EmotePopup.h"
#include "match/hud/OverheadBar.h"
#include "scenes/GameManagerArenaMatch.h"

namespace bb {

class GameManagerCharacterMatch : public CharacterMatch {
 public:
  engine::Ref<GameManager> manager;
  // The match's arena objects: the crates and dummies auto-aim picks among, and where shots hurt them.
  engine::Ref<GameManagerArenaMatch> arena;
  shooter::MatchCamera* camera = nullptr;
  shooter::EffectPool* effects = nullptr;
  std::vector<KillData> multiKillMessages;
  // Unattended runs: the bot brain drives the local human too, with this profile.
  bool autopilot = false;
  int autopilotProfile = 3;
  // A scripted player for the local human (the tutorial's pilot): when set, it drives the local human
  // instead of the control set, and instead of the bot brain on autopilot.
  engine::Ref<shooter::InputSource> localHumanInput;

  MatchContext* context() const override;
  bool GameStarted() const override;
  bool IsGameOver() const override;
  float InvulnerabilityDuration() const override;
  const std::vector<KillData>& MultiKillMessages() const override { return multiKillMessages; }
  bool DamagePopups() const override;
  PlayerInstance* GetPlayerInstance(int playerId) override;
  void AddScore(PlayerInstance& player, int kills, int deaths, int others) override;
  void SomeoneDied(int dying, int killer) override;
  // The controller marks its human dead from SomeoneDied, which every client hears.
  void SetLocalPlayerDead() override {}
  void OwnerDestructibleHit(engine::Vec3 position, engine::Vec2 size, CutShape shape) override;
  engine::GameObject* SpawnPowerUp(engine::Vec3 position) override;
  const GameMapLayout* Map() const override;
  // The zone counts only while it is shown (from the start of the match until it is over).
  bool IsInAcid(engine::Vec2 position) const override;
  std::optional<BotZone> Zone() const override;
  // The room's name, hashed: the same on every client of one room, another for the next room.
  std::uint64_t MatchSeed() const override;
  bool DisableAi() const override;
  shooter::ControlSet* Controls() const override;
  shooter::MatchCamera* Camera() const override { return camera; }
  shooter::EffectPool* Effects() const override { return effects; }
  std::vector<engine::GameObject*> Crates() const override;
  std::vector<engine::GameObject*> TutorialDummies() const override;
  void DamageCrate(engine::GameObject& crate, int damage, int powerUps) override;
  void DamageDummy(engine::GameObject& dummy, int damage, int powerUps) override;
  void OnCharacterStarted(PlayerController& character) override;
  void OnLocalHumanHurt() override;
  void OnPowerUpCollected(PlayerController& character) override;
  // Shows the emote over that character when its bubble is ready and the id names an emote picture.
  void ShowEmote(PlayerController& character, int emote) override;

  void Update() override;

  // The floating bar over that character, or nullptr.
  OverheadBar* BarOf(const PlayerController& character) const;

 private:
  struct Bar {
    engine::Ref<PlayerController> character;
    engine::Ref<OverheadBar> bar;
    engine::Ref<EmotePopup> emote;
  };
  std::vector<Bar> bars_;
};

}  // namespace bb
