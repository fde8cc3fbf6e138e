/*
 * Leaves a decided match on behalf of an unattended player. Awake records the component in a
 * static reference, which EnsureExists checks before making another, and Update watches whichever
 * match is current.
 */
#include "meta/AutoplayDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "match/GameManager.h"

namespace bb {

namespace {
engine::Ref<AutoplayDriver>& Remembered() {
  static engine::Ref<AutoplayDriver> remembered;
  return remembered;
}
}  // namespace

AutoplayDriver& AutoplayDriver::EnsureExists() {
  if (AutoplayDriver* live = Remembered().get(); live && !live->destroyed()) return *live;
  return engine::GameObject::Create("AutoplayDriver").AddComponent<AutoplayDriver>();
}

void AutoplayDriver::Awake() {
  Remembered() = engine::Ref<AutoplayDriver>(this);
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void AutoplayDriver::Update() {
  GameManager* match = GameManager::Instance();
  // The tutorial ends by its own script (played by its pilot), even when a death has fixed a rank there.
  const bool tutorial = match && match->Rules() && match->Rules()->MapType() == GameMapType::Tutorial;
  // A rank of 0 or less counts as undecided. Each of these conditions restarts the rest, so the
  // two seconds must pass without a break.
  if (match == nullptr || match == match_ || tutorial || match->FinishingPosition() <= 0) {
    rest_ = 0;
    return;
  }
  rest_ += engine::Time::deltaTime();
  if (rest_ < RestSeconds) return;
  // Recorded before QuitMatch, so that further frames of this match take the early return above.
  match_ = engine::Ref<GameManager>(match);
  engine::Log::Info("Autoplay", "rank {} decided: leaving the match", match->FinishingPosition());
  match->QuitMatch();
}

}  // namespace bb
