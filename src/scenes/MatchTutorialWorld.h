#pragma once
// The tutorial's view of the real match: the local character of the match controller (its position, the
// record it acted on last, the blocks it applies), the active control set's sticks, the map's spawned
// power-ups, the standing dummies of the match's arena, the HUD's leaderboard and leaving the match.
// Sits in the match scene next to the controller; frame thread only.
#include <vector>

#include "engine/core/Ref.h"
#include "match/GameManager.h"
#include "tutorial/TutorialWorld.h"

namespace bb {

class PlayerController;

class MatchTutorialWorld : public TutorialWorld {
 public:
  engine::Ref<GameManager> manager;

  bool MatchStarted() const override;
  bool HasPlayer() const override;
  engine::Vec2 PlayerPosition() const override;
  shooter::CharacterInput PlayerInput() const override;
  engine::Joystick* MoveStick() const override;
  engine::Joystick* AimStick() const override;
  // A power-up is gone once its object is destroyed or hidden, or its pickup has been collected.
  int SpawnedPowerUpCount() const override;
  bool PowerUpGone(int index) const override;
  engine::Vec2 PowerUpPosition(int index) const override;
  // The dummies of the match's arena that are neither dead nor destroyed; none while the scene has no arena.
  std::vector<engine::Vec2> DummyPositions() const override;
  // Applied to the local character at once and, every frame, to whichever character is the local one
  // (a respawned character gets them too).
  void SetBlocks(const TutorialBlocks& blocks) override;
  void ShowLeaderboard(bool visible) override;
  void QuitMatch() override;

  const TutorialBlocks& blocks() const { return blocks_; }
  bool leaderboardShown() const { return leaderboardShown_; }

  void Update() override;

 private:
  PlayerController* Ours() const;
  void ApplyBlocks() const;
  TutorialBlocks blocks_;
  bool leaderboardShown_ = true;
};

}  // namespace bb
