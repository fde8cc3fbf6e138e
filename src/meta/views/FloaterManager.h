#pragma once
// Flies reward icons across the menu: FlyRewards puts `amount` icons of a reward's picture at a start point,
// scatters them around it and then sends them one after another to a target point, playing
// UIFloaterArrive and calling floaterArrived as each lands and allFloatersArrived once after the last. One
// icon comes alone, larger (scale 1.3) and scattered wider (200 units) than a group (150 units). Icons
// appear 0.025 s apart (a lone icon waits 0.5 s more), launch 0.05 s apart and fly for 0.5 s; everything
// runs in unscaled time. Points are canvas units in the frame of this manager's node, which spans the
// canvas (PositionOf converts a node's centre). Any number of flights may run at once; each icon is removed
// when it lands. Frame thread only.
#include <functional>
#include <vector>

#include "data/ProtoDataRecords.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/ui/RectTransform.h"

namespace bb {

class FloaterManager : public engine::Cloneable<FloaterManager> {
 public:
  static constexpr float SpawnInterval = 0.025f;
  static constexpr float LaunchInterval = 0.05f;
  static constexpr float FlightTime = 0.5f;
  static constexpr float ScatterTime = 1.0f;
  static constexpr float IconSize = 96.0f;

  static FloaterManager* Instance();

  // Starts a flight. With an amount of 0 or less no icon flies and allFloatersArrived is called at once.
  void FlyRewards(RewardType rewardType, engine::Vec2 startPosition, engine::Vec2 targetPosition, int amount,
                  std::function<void()> floaterArrived, std::function<void()> allFloatersArrived);
  // The centre of a node in this manager's frame.
  engine::Vec2 PositionOf(const engine::RectTransform& node) const;
  // Icons not yet landed, over all flights.
  int FlyingCount() const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // A manager on a node spanning `parent`, drawn above the views made before it.
  static FloaterManager& Build(engine::GameObject& parent);

 private:
  struct Icon {
    engine::Ref<engine::GameObject> object;
    float spawnAt = 0;
    float launchAt = 0;
    engine::Vec2 scatterTo;
    engine::Vec2 flightFrom;
    bool spawned = false;
    bool launched = false;
    bool landed = false;
  };
  struct Flight {
    std::string picture;
    engine::Vec2 start;
    engine::Vec2 target;
    float peakScale = 1;
    float growTime = 0.1f;
    float elapsed = 0;
    int arrived = 0;
    std::vector<Icon> icons;
    std::function<void()> floaterArrived;
    std::function<void()> allFloatersArrived;
  };
  void Advance(Flight& flight);
  std::vector<Flight> flights_;
  std::vector<Flight> pending_;
};

}  // namespace bb
