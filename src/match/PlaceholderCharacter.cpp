/*
 * Gives the match flow a character that never moves but can be hurt, killed and spawned again. On
 * the client that drives it, Update turns time under a visible acid circle into damage ticks, and
 * the last one calls Die. Die sends the death to all clients, and PlaceholderDied marks it there
 * and tells the match controller. SpawnAt brings the character back with full hit points.
 */
#include "match/PlaceholderCharacter.h"

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "match/AcidCircle.h"
#include "match/GameManager.h"
#include "platform/MatchContext.h"

namespace bb {

void PlaceholderCharacter::RegisterPrefab() {
  engine::Prefabs::Register(PrefabName, [](engine::GameObject& object) {
    object.tag = "Player";
    auto& shape = object.AddComponent<engine::ShapeRenderer>();
    shape.size = {Width, Height};
    shape.color = engine::Color::FromBytes(230, 230, 230);
    object.AddComponent<PlaceholderCharacter>();
  });
}

// Start and Update both call this, because the room may not know the object yet; until it does,
// playerId_ stays 0.
void PlaceholderCharacter::Identify() {
  if (identified_) return;
  MatchContext* context = MatchContext::For(gameObject());
  if (context == nullptr || context->room() == nullptr) return;
  const int viewId = context->ViewIdOf(gameObject());
  const net::ObjectInfo* info = viewId ? context->room()->FindObject(viewId) : nullptr;
  if (info == nullptr) return;
  const std::vector<net::Value> data = context->SpawnDataOf(gameObject());
  isBot_ = info->owner == 0;
  if (isBot_) {
    // Empty spawn data, or a first value of another type, gives bot id 0.
    const auto* bot = data.empty() ? nullptr : std::get_if<std::int32_t>(&data.front());
    playerId_ = bot ? *bot : 0;
  } else {
    playerId_ = info->owner;
  }
  identified_ = true;
  if (auto* shape = gameObject().GetComponent<engine::ShapeRenderer>()) {
    shape->color = isBot_ ? engine::Color::FromBytes(200, 120, 60)
                          : (context->IsLocalHuman(gameObject()) ? engine::Color::FromBytes(60, 140, 230)
                                                                 : engine::Color::FromBytes(90, 200, 120));
  }
}

void PlaceholderCharacter::Start() {
  Identify();
  if (GameManager* manager = GameManager::For(MatchContext::For(gameObject()))) manager->AddCharacter(*this);
}

void PlaceholderCharacter::SpawnAt(engine::Vec3 feet) {
  dead_ = false;
  hp_ = StartingHp;
  zoneTimer_ = 0;
  // The box is placed by its centre: feet at y 2 put it at 2.75.
  transform().SetPosition({feet.x, feet.y + Height / 2, feet.z});
  gameObject().SetActive(true);
}

void PlaceholderCharacter::Update() {
  Identify();
  if (dead_) return;
  MatchContext* context = MatchContext::For(gameObject());
  if (context == nullptr || !context->Drives(gameObject())) return;
  GameManager* manager = GameManager::For(context);
  GameMap* map = manager ? manager->CurrentMap() : nullptr;
  AcidCircle* acid = map ? map->acidCircle.get() : nullptr;
  if (acid == nullptr || !map->deadZone || !acid->IsVisible()) {
    zoneTimer_ = 0;
    return;
  }
  zoneTimer_ += engine::Time::deltaTime();
  // The fallback keeps the loop below finite, since subtracting 0 would never bring the timer
  // under the tick.
  const float tick = map->deadZoneTickRateSeconds > 0 ? map->deadZoneTickRateSeconds : 1.0f;
  // A long frame pays for several ticks: 2.5 seconds at a tick of 1 runs twice and carries 0.5
  // over.
  while (zoneTimer_ >= tick && !dead_) {
    zoneTimer_ -= tick;
    // The tick is already spent here, so ticks outside the acid cost nothing and are not saved up.
    if (!acid->IsInAcid(transform().position())) continue;
    // The share is of full health: 0.05 takes 50 of 1000, and a tiny share still takes 1.
    hp_ -= std::max(1, static_cast<int>(std::lround(map->deadZoneDamageFromMaxHealth * MaxHp())));
    if (hp_ <= 0) Die(playerId_);
  }
}

// Leaves dead_ alone, because PlaceholderDied returns at once when it is already set.
void PlaceholderCharacter::Die(int killer) {
  if (dead_) return;
  MatchContext* context = MatchContext::For(gameObject());
  if (context && !context->Drives(gameObject())) return;
  hp_ = 0;
  if (context == nullptr || !context->SendCall(gameObject(), DiedCall, net::CallTarget::All, {std::int32_t{killer}}))
    PlaceholderDied(killer);
}

void PlaceholderCharacter::PlaceholderDied(int killer) {
  if (dead_) return;
  Identify();
  dead_ = true;
  hp_ = 0;
  if (auto* shape = gameObject().GetComponent<engine::ShapeRenderer>()) shape->color = shape->color.WithAlpha(0.25f);
  if (GameManager* manager = GameManager::For(MatchContext::For(gameObject()))) manager->SomeoneDied(playerId_, killer);
}

}  // namespace bb
