#pragma once
// A stationary target of the tutorial match (tag "TutorialDummy", 500 hit points unless set otherwise):
// a scene view with a fixed id (SceneViewIds::TutorialDummy(i) for the map's i-th dummy point), driven by
// the master client. It takes hits through ApplyDamage (see HitPointTarget) and plays one of its hurt
// sounds on each hit. At 0 hit points it dies once on every client; the driver sends the final hit points
// to all, buffered, so a late joiner replays the death, and every client removes its dummy. The match's
// list of dummies drops it then, so the tutorial's count of remaining dummies falls as they go.
//
// Calls: HurtTutorialDummy (int value, int powerUps) and UpdateOtherDummies (int hp), both to all, buffered.
// Stream: the driver's hit points (int).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "match/arena/HitPointTarget.h"

namespace bb {

class MatchContext;

class TutorialDummyEnemy : public HitPointTarget {
 public:
  static constexpr const char* HurtTutorialDummyCall = "HurtTutorialDummy";
  static constexpr const char* UpdateOtherDummiesCall = "UpdateOtherDummies";
  static constexpr int DefaultMaxHp = 500;

  std::vector<std::string> hurtSounds{"Hurt"};

  TutorialDummyEnemy() { maxHp = DefaultMaxHp; }

  // Joins the match's list at its start (by then its view, and so its room, is known).
  void Start() override;
  void OnDestroy() override;

  void HurtTutorialDummy(int value, int powerUps) { Hurt(value, powerUps); }
  void UpdateOtherDummies(int hp, const net::CallInfo& info) { UpdateOthers(hp, info); }
  static void RegisterCalls();

  // Builds one dummy per point from the prefab, each with its scene view (when a context is given), the
  // same on every client. Returns them in point order.
  static std::vector<engine::GameObject*> PlaceAll(MatchContext* context, const std::vector<engine::Vec3>& points);

 protected:
  const char* HurtCall() const override { return HurtTutorialDummyCall; }
  const char* UpdateCall() const override { return UpdateOtherDummiesCall; }
  void OnHurt(int damage) override;
};

}  // namespace bb
