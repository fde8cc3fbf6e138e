/*
 * Runs pickups from spawning to collection. A spawner on the client that drives the room objects
 * creates them, spawn data fills in their ids, and a touch by a player leads to Collect. Collect
 * hides the pickup on whichever client notices the touch, but only the driving client sends the
 * call and destroys the object.
 */
#include "shooter/ItemPickups.h"

#include <optional>
#include <type_traits>
#include <variant>

#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "platform/MatchContext.h"

namespace shooter {
namespace {

std::optional<int> AsInt(const net::Value& value) {
  return std::visit(
      [](const auto& v) -> std::optional<int> {
        using T = std::decay_t<decltype(v)>;
        // Floating-point values are cut towards zero, so 2.9 becomes 2; types other than these
        // give nullopt.
        if constexpr (std::is_same_v<T, std::int32_t>) return v;
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return static_cast<int>(v);
        else return std::nullopt;
      },
      value);
}

}  // namespace

// Entry 0 is the item id and entry 1 the spawn point. A missing or non-numeric entry leaves the
// field as it was.
void ItemPickup::Configure(const std::vector<net::Value>& spawnData) {
  if (spawnData.size() > 0) {
    if (auto id = AsInt(spawnData[0])) itemId = *id;
  }
  if (spawnData.size() > 1) {
    if (auto point = AsInt(spawnData[1])) spawnPoint = *point;
  }
}

void ItemPickup::Awake() {
  if (const bb::MatchContext* context = bb::MatchContext::For(gameObject()))
    Configure(context->SpawnDataOf(gameObject()));
}

void ItemPickup::Touch(engine::Collider2D& other) {
  if (collected_) return;
  engine::Rigidbody2D* body = other.attachedRigidbody();
  // The collider may sit on a child, so the character is taken from the body it is attached to;
  // the tag may be on either object.
  engine::GameObject& character = body ? body->gameObject() : other.gameObject();
  if (!character.CompareTag("Player") && !other.gameObject().CompareTag("Player")) return;
  Collect(character);
}

bool ItemPickup::Collect(engine::GameObject& character) {
  if (collected_) return false;
  bb::MatchContext* context = bb::MatchContext::For(gameObject());
  if (context == nullptr) {
    if (!reportedNoContext_)
      engine::Log::Error("Pickups", "'{}' lies in a scene without a match context; it cannot be collected",
                         gameObject().name);
    reportedNoContext_ = true;
    return false;
  }
  // Leaves collected_ unset, so the pickup can still be taken once in a room.
  if (!context->InRoom()) return false;
  // Set before the sound and the callbacks, so a second touch or a listener that calls Collect
  // again gets false.
  collected_ = true;
  if (!sound.empty()) engine::Sounds::PlayAt(sound, transform().position().xy());
  onCollected.Invoke(character);
  gameObject().SetActive(false);
  if (!context->DrivesRoomObjects()) return true;

  context->SendCall(character, CallName(), Target(), {net::Value(itemId), net::Value(spawnPoint)});
  // A pickup without a view id, or one the context declines to destroy, is removed locally
  // instead.
  if (context->ViewIdOf(gameObject()) == 0 || !context->Destroy(gameObject()))
    engine::GameObject::Destroy(gameObject());
  return true;
}

net::CallTarget PowerUpPickup::Target() const { return net::CallTarget::AllBufferedViaServer; }

net::CallTarget WeaponPickup::Target() const { return net::CallTarget::AllViaServer; }

void ItemSpawnerComponent::Step(float deltaTime) {
  timer_ -= deltaTime;
  if (timer_ > 0) return;
  // Restarts even when the last pickup still lies there. With an interval of 10, the next look is
  // 10 seconds later, so a replacement can come up to 10 seconds after the pickup is taken.
  timer_ = interval;
  if (!spawnPowerUp) return;
  const bb::MatchContext* context = bb::MatchContext::For(gameObject());
  if (context == nullptr || !context->DrivesRoomObjects()) {
    timer_ = 0;  // due again next time: a client that becomes the master spawns at once
    return;
  }
  if (engine::GameObject* last = spawned_.get()) {
    auto* pickup = last->GetComponent<Pickup>();
    // Only a pickup that is both active and uncollected holds back the next one.
    if (last->activeInHierarchy() && !(pickup && pickup->collected())) return;
  }
  spawned_ = spawnPowerUp(transform().position());
}

void ItemSpawnerComponent::Update() { Step(engine::Time::deltaTime()); }

}  // namespace shooter
