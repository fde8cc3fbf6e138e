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

namespace shooter {
namespace {

std::optional<int> AsInt(const net::Value& value) {
  return std::visit(
      [](const auto& v) -> std::optional<int> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) return v;
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return static_cast<int>(v);
        else return std::nullopt;
      },
      value);
}

bool IsMaster(const PickupNetwork& network) { return !network.isMasterClient || network.isMasterClient(); }

}  // namespace

PickupNetwork& PickupNetwork::Current() {
  static PickupNetwork network;
  return network;
}

void PickupNetwork::UseRoom(net::RoomService& room, std::function<int(const engine::GameObject&)> viewIds) {
  net::RoomService* service = &room;
  isMasterClient = [service] { return service->IsMasterClient(); };
  viewIdOf = std::move(viewIds);
  sendCall = [service](int viewId, std::string_view method, net::CallTarget target, std::vector<net::Value> args) {
    service->SendCall(viewId, method, target, std::move(args));
  };
  destroyObject = [service](int viewId) { service->DestroyObject(viewId); };
}

void ItemPickup::Configure(const std::vector<net::Value>& spawnData) {
  if (spawnData.size() > 0) {
    if (auto id = AsInt(spawnData[0])) itemId = *id;
  }
  if (spawnData.size() > 1) {
    if (auto point = AsInt(spawnData[1])) spawnPoint = *point;
  }
}

void ItemPickup::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Rigidbody2D* body = other.attachedRigidbody();
  engine::GameObject& character = body ? body->gameObject() : other.gameObject();
  if (!character.CompareTag("Player") && !other.gameObject().CompareTag("Player")) return;
  Collect(character);
}

void ItemPickup::Collect(engine::GameObject& character) {
  if (collected_) return;
  collected_ = true;
  if (!sound.empty()) engine::Sounds::PlayAt(sound, transform().position().xy());
  onCollected.Invoke(character);

  PickupNetwork& network = PickupNetwork::Current();
  if (network.connected() && IsMaster(network)) {
    int characterView = network.viewIdOf ? network.viewIdOf(character) : 0;
    if (characterView == 0) {
      engine::Log::Warning("Pickups", "'{}' has no network view; {} not sent", character.name, CallName());
    } else {
      network.sendCall(characterView, CallName(), Target(), {net::Value(itemId), net::Value(spawnPoint)});
    }
    int ownView = network.viewIdOf ? network.viewIdOf(gameObject()) : 0;
    if (ownView != 0 && network.destroyObject) {
      network.destroyObject(ownView);
      gameObject().SetActive(false);
      return;
    }
  }
  // Off the network the pickup simply goes; on other clients (and for a pickup placed only locally) it
  // hides until the master's removal reaches them.
  if (!network.connected()) engine::GameObject::Destroy(gameObject());
  else gameObject().SetActive(false);
}

net::CallTarget PowerUpPickup::Target() const { return net::CallTarget::AllBufferedViaServer; }

net::CallTarget WeaponPickup::Target() const { return net::CallTarget::AllViaServer; }

void ItemSpawnerComponent::Step(float deltaTime) {
  timer_ -= deltaTime;
  if (timer_ > 0) return;
  timer_ = interval;
  if (!IsMaster(PickupNetwork::Current()) || !spawnPowerUp) return;
  if (engine::GameObject* last = spawned_.get()) {
    auto* pickup = last->GetComponent<Pickup>();
    if (last->activeInHierarchy() && !(pickup && pickup->collected())) return;
  }
  spawned_ = spawnPowerUp(transform().position());
}

void ItemSpawnerComponent::Update() { Step(engine::Time::deltaTime()); }

}  // namespace shooter
