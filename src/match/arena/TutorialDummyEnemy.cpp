/*
 * Builds the tutorial's dummies from map points, keeps them in the arena's shared list and plays a
 * random sound when one is hurt. PlaceAll creates the objects and their network views; each dummy
 * then adds itself to the list in Start and is swept out of it in OnDestroy. Hits and hit point
 * updates arrive through the two registered calls, which pass them on to the base class.
 */
#include "match/arena/TutorialDummyEnemy.h"

#include <algorithm>

#include "engine/audio/Sounds.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "match/arena/ArenaMatch.h"
#include "match/arena/ArenaPrefabs.h"
#include "net/engine/NetworkCalls.h"
#include "platform/MatchContext.h"

namespace bb {

void TutorialDummyEnemy::RegisterCalls() {
  net::NetworkCalls::Register<TutorialDummyEnemy>(HurtTutorialDummyCall, &TutorialDummyEnemy::HurtTutorialDummy);
  net::NetworkCalls::Register<TutorialDummyEnemy>(UpdateOtherDummiesCall, &TutorialDummyEnemy::UpdateOtherDummies);
}

void TutorialDummyEnemy::Start() {
  HitPointTarget::Start();
  ArenaMatch* match = Match();
  if (!match) return;
  auto& dummies = match->Arena().dummies;
  // The search keeps each dummy listed once, as a second entry would inflate the list.
  if (std::find(dummies.begin(), dummies.end(), this) == dummies.end()) dummies.emplace_back(this);
}

void TutorialDummyEnemy::OnDestroy() {
  ArenaMatch* match = Match();
  if (!match) return;
  auto& dummies = match->Arena().dummies;
  // Dead dummies and empty references go in the same sweep, so the list holds no leftovers
  // whichever dummy is destroyed first.
  dummies.erase(std::remove_if(dummies.begin(), dummies.end(),
                               [&](const engine::Ref<TutorialDummyEnemy>& dummy) {
                                 return !dummy || dummy.get() == this || dummy->IsDead();
                               }),
                dummies.end());
}

void TutorialDummyEnemy::OnHurt(int /*damage*/) {
  if (hurtSounds.empty()) return;
  const auto& sound =
      hurtSounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(hurtSounds.size())))];
  engine::Sounds::PlayAt(sound, transform().position().xy());
}

std::vector<engine::GameObject*> TutorialDummyEnemy::PlaceAll(MatchContext* context,
                                                              const std::vector<engine::Vec3>& points) {
  std::vector<engine::GameObject*> placed;
  // The index picks the view id, so a prefab that fails leaves a gap rather than shifting the
  // rest: if point 1 fails, point 2 still gets index 2. Points past the limit get no dummy.
  for (std::size_t i = 0; i < points.size() && static_cast<int>(i) < net::SceneViewIds::MaxTutorialDummies; ++i) {
    engine::GameObject* dummy = engine::Prefabs::Instantiate(arena_prefabs::TutorialDummyEnemy, points[i]);
    if (!dummy) continue;
    dummy->name = "TutorialDummy " + std::to_string(i);
    if (context) context->AddSceneView(*dummy, net::SceneViewIds::TutorialDummy(static_cast<int>(i)));
    placed.push_back(dummy);
  }
  return placed;
}

}  // namespace bb
