/*
 * Flies reward icons across the menu, from a start point to a target, and tells the caller as they
 * land. FlyRewards works out each icon's times and scatter point in advance and queues the flight
 * in pending_. Update moves queued flights to flights_, and Advance places each icon by the time
 * elapsed: it grows and scatters, then flies to the target and lands. A flight is dropped once all
 * its icons have arrived.
 */
#include "meta/views/FloaterManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiFactory.h"
#include "meta/AudioClipType.h"
#include "meta/SpriteScriptable.h"
#include "meta/views/MenuStyle.h"

namespace bb {

using namespace engine;

namespace {

// Holds the one manager that Instance returns; with several, the last to wake is the one found.
Ref<FloaterManager>& Current() {
  static Ref<FloaterManager> current;
  return current;
}

// The square root spreads points evenly over the area; without it they would crowd the centre. A
// random 0.25 gives half the radius, and the inner half of the radius covers a quarter of the
// disc.
Vec2 RandomInDisc(float radius) {
  float angle = Random::value() * 2.0f * std::numbers::pi_v<float>;
  float distance = radius * std::sqrt(Random::value());
  return {distance * std::cos(angle), distance * std::sin(angle)};
}

// A duration of zero counts as finished, which also avoids dividing by zero.
float Progress(float elapsed, float duration) { return duration <= 0 ? 1 : std::clamp(elapsed / duration, 0.0f, 1.0f); }

}  // namespace

FloaterManager* FloaterManager::Instance() { return Current().get(); }

void FloaterManager::Awake() { Current().Reset(this); }

void FloaterManager::OnDestroy() {
  // Clears the entry only if it is still this one, so an old manager going away does not remove a
  // newer one.
  if (Current().get() == this) Current().Reset(nullptr);
}

void FloaterManager::FlyRewards(RewardType rewardType, Vec2 startPosition, Vec2 targetPosition, int amount,
                                std::function<void()> floaterArrived, std::function<void()> allFloatersArrived) {
  // Nothing to fly still counts as finished: the final callback runs at once, inside this call,
  // and floaterArrived does not run.
  if (amount <= 0) {
    if (allFloatersArrived) allFloatersArrived();
    return;
  }
  Flight flight;
  const SpriteScriptable* pictures = menu::Pictures();
  flight.picture = pictures ? pictures->GetRewardIcon(rewardType) : std::string("Trophy");
  flight.start = startPosition;
  flight.target = targetPosition;
  bool alone = amount == 1;
  flight.peakScale = alone ? 1.3f : 1.0f;
  flight.growTime = alone ? 0.5f : 0.1f;
  float radius = alone ? 200.0f : 150.0f;
  // The first launch waits for the whole spawn phase. With 3 icons they spawn at 0, 1 and 2 spawn
  // intervals and the first leaves at 3, the others one launch interval apart. A single icon waits
  // 0.5 s longer, the time it needs to grow.
  float spawnPhase = static_cast<float>(amount) * SpawnInterval + (alone ? 0.5f : 0.0f);
  for (int i = 0; i < amount; ++i) {
    Icon icon;
    icon.spawnAt = static_cast<float>(i) * SpawnInterval;
    icon.launchAt = spawnPhase + static_cast<float>(i) * LaunchInterval;
    icon.scatterTo = startPosition + RandomInDisc(radius);
    flight.icons.push_back(icon);
  }
  flight.floaterArrived = std::move(floaterArrived);
  flight.allFloatersArrived = std::move(allFloatersArrived);
  // Taken up by the next Update: an arrival callback may start a flight while flights_ is being walked.
  pending_.push_back(std::move(flight));
}

// Goes through canvas space to turn the centre of any node into this manager's local space, in
// which FlyRewards places its icons.
Vec2 FloaterManager::PositionOf(const RectTransform& node) const {
  const auto* mine = GetComponent<RectTransform>();
  Vec2 canvas = node.LocalToCanvas(node.rect().center());
  return mine ? mine->CanvasToLocal(canvas) : canvas;
}

// Counts icons that have not appeared yet as well. Queued flights count in full, since none of
// their icons can have landed.
int FloaterManager::FlyingCount() const {
  int count = 0;
  for (const Flight& flight : flights_)
    for (const Icon& icon : flight.icons)
      if (!icon.landed) ++count;
  for (const Flight& flight : pending_) count += static_cast<int>(flight.icons.size());
  return count;
}

void FloaterManager::Update() {
  // Unscaled time keeps the icons moving while game time is slowed or stopped.
  float step = Time::unscaledDeltaTime();
  for (Flight& flight : pending_) flights_.push_back(std::move(flight));
  pending_.clear();
  for (Flight& flight : flights_) {
    flight.elapsed += step;
    Advance(flight);
  }
  // Finished flights go only after the walk, as erasing inside the loop would break it.
  std::erase_if(flights_, [](const Flight& f) { return f.arrived >= static_cast<int>(f.icons.size()); });
}

void FloaterManager::Advance(Flight& flight) {
  const float t = flight.elapsed;
  for (Icon& icon : flight.icons) {
    if (icon.landed) continue;
    if (!icon.spawned && t >= icon.spawnAt) {
      GameObject& object = menu::Picture("Floater", gameObject(), flight.start, {IconSize, IconSize}, flight.picture);
      object.transform().localScale = {0, 0, 1};
      icon.object = object;
      icon.spawned = true;
    }
    // Null if the icon's object was destroyed elsewhere. The timing goes on without it, so the
    // arrivals are still counted and the callbacks still come.
    GameObject* object = icon.object.get();
    if (!icon.spawned) continue;
    float sinceSpawn = t - icon.spawnAt;
    float grow = Progress(sinceSpawn, flight.growTime);
    // Growth is fast at first and then slows: halfway through, the scale is 1 - 0.5 * 0.5 = 0.75
    // of the peak, or 0.975 for a single icon with its peak of 1.3.
    float scale = flight.peakScale * (1 - (1 - grow) * (1 - grow));
    Vec2 position;
    if (t < icon.launchAt) {
      position = Lerp(flight.start, icon.scatterTo, Progress(sinceSpawn, ScatterTime));
    } else {
      // The start is taken at launchAt, not at the current time, so a long frame does not shift
      // the path.
      if (!icon.launched) {
        // The flight starts from wherever the scatter has got to.
        icon.flightFrom = Lerp(flight.start, icon.scatterTo, Progress(icon.launchAt - icon.spawnAt, ScatterTime));
        icon.launched = true;
      }
      position = Lerp(icon.flightFrom, flight.target, Progress(t - icon.launchAt, FlightTime));
    }
    if (object) {
      object->transform().localScale = {scale, scale, 1};
      if (auto* rect = object->GetComponent<RectTransform>()) rect->SetLocalPosition(position);
    }
    if (icon.launched && t - icon.launchAt >= FlightTime) {
      // Marked and counted before the callbacks, so FlyingCount called from one no longer includes
      // this icon. The last icon runs floaterArrived first and then allFloatersArrived, which
      // happens once per flight.
      icon.landed = true;
      ++flight.arrived;
      if (object) GameObject::Destroy(*object);
      menu::PlaySfx(AudioClipType::UIFloaterArrive);
      if (flight.floaterArrived) flight.floaterArrived();
      if (flight.arrived == static_cast<int>(flight.icons.size()) && flight.allFloatersArrived) {
        flight.allFloatersArrived();
      }
    }
  }
}

FloaterManager& FloaterManager::Build(GameObject& parent) {
  GameObject& root = UiFactory::Node("FloaterManager", parent);
  // Fills the parent, so the manager's local space covers the same area as the parent's.
  root.GetComponent<RectTransform>()->StretchToParent();
  return root.AddComponent<FloaterManager>();
}

}  // namespace bb
