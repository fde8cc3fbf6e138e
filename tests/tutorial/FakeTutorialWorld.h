#pragma once
// A tutorial world for the script's tests: the values the script reads are plain fields, and what it asks
// for is recorded. Simulate moves a stand-in character through the tutorial map from one input record: it
// walks, stops at walls that still stand, collects power-ups it walks over, and shoots dummies, refusing
// the shots that the blocks refuse as the character does.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "match/GameMap.h"
#include "tutorial/TutorialPilot.h"
#include "tutorial/TutorialWorld.h"

namespace bb::test {

class FakeTutorialWorld : public TutorialWorld {
 public:
  struct PowerUp {
    engine::Vec2 position;
    bool gone = false;
  };
  struct Dummy {
    engine::Vec2 position;
    int hp = 500;
  };

  bool started = false;
  bool hasPlayer = true;
  engine::Vec2 position;
  shooter::CharacterInput input;
  engine::Joystick* moveStick = nullptr;
  engine::Joystick* aimStick = nullptr;
  std::vector<PowerUp> powerUps;
  std::vector<Dummy> dummies;

  TutorialBlocks blocks;
  std::vector<TutorialBlocks> blockChanges;
  bool leaderboardShown = true;
  int quits = 0;

  // Shots, by how they ended.
  int tapHits = 0, dragHits = 0, refusedShots = 0, missedShots = 0;

  bool MatchStarted() const override { return started; }
  bool HasPlayer() const override { return hasPlayer; }
  engine::Vec2 PlayerPosition() const override { return position; }
  shooter::CharacterInput PlayerInput() const override { return input; }
  engine::Joystick* MoveStick() const override { return moveStick; }
  engine::Joystick* AimStick() const override { return aimStick; }
  int SpawnedPowerUpCount() const override { return static_cast<int>(powerUps.size()); }
  bool PowerUpGone(int index) const override { return powerUps.at(index).gone; }
  engine::Vec2 PowerUpPosition(int index) const override { return powerUps.at(index).position; }
  std::vector<engine::Vec2> DummyPositions() const override {
    std::vector<engine::Vec2> standing;
    for (const Dummy& dummy : dummies) standing.push_back(dummy.position);
    return standing;
  }
  void SetBlocks(const TutorialBlocks& value) override {
    blocks = value;
    blockChanges.push_back(value);
  }
  void ShowLeaderboard(bool visible) override { leaderboardShown = visible; }
  void QuitMatch() override { ++quits; }

  // Keeps only the first `count` dummies standing.
  void KeepDummies(std::size_t count) { dummies.resize(count); }

  // Places the power-ups, dummies and player of `map` (the player at spawn point 0).
  void Populate(const GameMap& map) {
    position = map.playerSpawnPoints.at(0).xy();
    for (const auto& point : map.powerUpSpawnPoints) powerUps.push_back({point.point.xy()});
    for (const auto& point : map.tutorialEnemySpawnPoints) dummies.push_back({point.xy()});
  }

  static constexpr float WalkSpeed = 5;       // world units a second
  static constexpr float PickupReach = 0.4f;  // horizontal
  static constexpr float ShotRange = 16;
  static constexpr int ShotDamage = 100;

  // One fixed step of the stand-in character on `map`.
  void Simulate(const shooter::CharacterInput& record, const GameMap& map, float seconds) {
    input = record;
    if (!blocks.move) Walk(record.walk * WalkSpeed * seconds, map);
    for (PowerUp& powerUp : powerUps)
      if (!powerUp.gone && std::abs(powerUp.position.x - position.x) < PickupReach) powerUp.gone = true;
    if (record.shootPressed) Shoot(record, map);
  }

 private:
  // Whether a wall that still stands lies between the two horizontal positions.
  static bool WallBetween(const GameMap& map, float from, float to) {
    for (const char* name : {"rockwall1", "rockwall2"}) {
      const engine::GameObject* wall = map.FindPiece(name);
      if (!wall || wall->destroyed()) continue;
      const float wx = wall->transform().position().x;
      if ((from < wx && wx < to) || (to < wx && wx < from)) return true;
    }
    return false;
  }

  void Walk(float dx, const GameMap& map) {
    const float target = position.x + dx;
    if (!WallBetween(map, position.x - 0.5f, target + 0.5f)) position.x = target;
  }

  void Shoot(const shooter::CharacterInput& record, const GameMap& map) {
    const bool tap = record.autoAim;
    const bool aimed = record.aim.x != 0 || record.aim.y != 0;
    if (blocks.shoot || (tap && blocks.autoAim) || (!tap && !aimed && blocks.autoAim) || (!tap && blocks.dragAim)) {
      ++refusedShots;
      return;
    }
    Dummy* target = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Dummy& dummy : dummies) {
      // A dummy stands on its point; shots aim at its middle.
      engine::Vec2 to = dummy.position + engine::Vec2{0, bb::TutorialPilot::DummyAimHeight} - position;
      float distance = to.Length();
      if (distance > ShotRange || WallBetween(map, position.x, dummy.position.x)) continue;
      // A dragged shot goes where it is aimed: it hits only a dummy within a few degrees of the aim.
      if (!tap) {
        float cosine = (to.x * record.aim.x + to.y * record.aim.y) / (distance * record.aim.Length());
        if (cosine < std::cos(0.1f)) continue;
      }
      if (distance < best) {
        best = distance;
        target = &dummy;
      }
    }
    if (!target) {
      ++missedShots;
      return;
    }
    (tap ? tapHits : dragHits)++;
    target->hp -= ShotDamage;
    if (target->hp <= 0) dummies.erase(dummies.begin() + (target - dummies.data()));
  }
};

}  // namespace bb::test
