#pragma once
// The steps of the tutorial script, in the order the player goes through them.
namespace bb {

enum class TutorialState {
  Start = 0,
  FirstPowerUp = 1,
  MorePowerUps = 2,
  MoveToEnemies = 3,
  AutoAim = 4,
  ReloadAndMoveToNext = 5,
  ShootWithStick = 6,
  Finish = 7,
};

const char* ToString(TutorialState state);

}  // namespace bb
