/*
 * Adds to the shared hit-point target what is special to crates: sounds, crack pictures, a place
 * in the match's crate list and the pickup left behind. The base class decides when a crate breaks
 * and calls the hooks here from its own Update, first OnBreak and then, on the driver,
 * OnBrokenByDriver. SpawnCrates places a match's crates at points drawn from a seed.
 */
#include "match/arena/PowerUpCrate.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/audio/Sounds.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "match/arena/ArenaMatch.h"
#include "match/arena/ArenaPrefabs.h"
#include "net/engine/NetworkCalls.h"
#include "platform/MatchContext.h"

namespace bb {
namespace {

constexpr const char* kLog = "Crate";

// Takes out the crate being destroyed and, in the same sweep, empty references and broken crates.
// The empty test comes first because the other two read the crate.
void DropDeadCrates(ArenaObjects& arena, const PowerUpCrate* going) {
  auto& crates = arena.crates;
  crates.erase(std::remove_if(crates.begin(), crates.end(),
                              [&](const engine::Ref<PowerUpCrate>& crate) {
                                return !crate || crate.get() == going || crate->IsDead();
                              }),
               crates.end());
}

}  // namespace

void PowerUpCrate::RegisterCalls() {
  net::NetworkCalls::Register<PowerUpCrate>(HurtCrateCall, &PowerUpCrate::HurtCrate);
  net::NetworkCalls::Register<PowerUpCrate>(UpdateOtherCratesCall, &PowerUpCrate::UpdateOtherCrates);
}

void PowerUpCrate::Start() {
  // Must run first: it links the match that Match() returns from then on.
  HitPointTarget::Start();
  ArenaMatch* match = Match();
  if (!match) return;
  auto& crates = match->Arena().crates;
  if (std::find(crates.begin(), crates.end(), this) == crates.end()) crates.emplace_back(this);
}

void PowerUpCrate::OnDestroy() {
  if (ArenaMatch* match = Match()) DropDeadCrates(match->Arena(), this);
}

void PowerUpCrate::OnHurt(int /*damage*/) {
  if (!hurtSound.empty()) engine::Sounds::PlayAt(hurtSound, transform().position().xy());
}

void PowerUpCrate::Update() {
  HitPointTarget::Update();
  // The crate's picture cracks as it loses its hit points: whole, cracked, nearly broken.
  if (auto* sprite = GetComponent<engine::SpriteRenderer>(); sprite && !sprite->sheet().empty()) {
    const float left = HpFraction();
    // With 3500 hit points, 2334 still shows frame 0, 2333 shows frame 1, and 1166 shows frame 2.
    const int frame = left > 2.0f / 3 ? 0 : (left > 1.0f / 3 ? 1 : 2);
    if (frame != sprite->frame()) sprite->SetSprite(sprite->sheet(), frame);
  }
}

void PowerUpCrate::OnBreak() {
  // The object may outlive its break until the room removes it, so it must stop being seen and hit
  // now.
  for (auto* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true)) renderer->SetEnabled(false);
  for (auto* collider : gameObject().GetComponents<engine::Collider2D>()) collider->SetEnabled(false);
  gameObject().tag = "Untagged";  // what looks for crates by their tag no longer finds it
  if (!breakSound.empty()) engine::Sounds::PlayAt(breakSound, transform().position().xy());
}

void PowerUpCrate::OnBrokenByDriver() {
  if (ArenaMatch* match = Match()) {
    // A refused pickup is only logged; the base class still finishes the break and removes the
    // crate.
    if (!match->SpawnPowerUp(transform().position()))
      engine::Log::Warning(kLog, "the broken crate's power-up was refused");
  }
}

std::vector<engine::GameObject*> SpawnCrates(MatchContext& context, const std::vector<CrateSpawnPoint>& points,
                                             int amount, std::uint32_t seed) {
  std::vector<engine::GameObject*> made;
  if (!context.DrivesRoomObjects()) return made;
  // Without this cap the loop below would read past the end of keyed.
  if (amount > static_cast<int>(points.size())) {
    engine::Log::Warning(kLog, "the map asks for {} crates on {} crate points; one on each point", amount,
                         points.size());
    amount = static_cast<int>(points.size());
  }
  engine::DeterministicRandom random(seed);
  std::vector<std::pair<std::uint32_t, std::size_t>> keyed;
  keyed.reserve(points.size());
  // One key is drawn per point in map order, so the same seed and the same points give the same
  // placement.
  for (std::size_t i = 0; i < points.size(); ++i) keyed.emplace_back(random.NextUInt() >> 1, i);
  // Keys 9, 4 and 7 for points 0, 1 and 2 give the order 1, 2, 0, so an amount of 2 fills points 1
  // and 2. Equal keys keep map order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < amount; ++i) {
    // A crate that could not be made is left out, so the result can be shorter than amount.
    if (engine::GameObject* crate =
            context.InstantiateRoomObject(arena_prefabs::PowerUpCrate, points[keyed[i].second].point))
      made.push_back(crate);
  }
  return made;
}

}  // namespace bb
