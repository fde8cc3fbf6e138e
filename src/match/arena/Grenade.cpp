/*
 * Carries a grenade from its throw to its removal. The driving client simulates the body and
 * streams its pose, while the others ease towards that pose. When the fuse runs out the driver
 * calls the explosion on all clients: each one plays the effects and hides the grenade, but only
 * the driver cuts, damages and destroys. The driver can change at any time, so Update compares the
 * current role with driving_ and either switches the body over or finishes a removal that was left
 * open.
 */
#include "match/arena/Grenade.h"

#include <algorithm>

#include "engine/audio/Sounds.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/arena/ArenaMatch.h"
#include "match/arena/ArenaPrefabs.h"
#include "match/weapons/CombatHooks.h"
#include "match/weapons/Explosion.h"
#include "net/engine/NetworkCalls.h"
#include "platform/EffectPool.h"
#include "platform/MatchContext.h"

namespace bb {
namespace {

// The last step lands on the target and never passes it: from 0 to 10 by 4 gives 4, 8, 10.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

GrenadePose FollowStream(GrenadePose current, GrenadePose streamed, float seconds) {
  // The position closes a share of the gap, so a copy slows as it gets near. The clamp stops a
  // long frame from overshooting: a product of 0.2 closes 1 of a gap of 5, a product of 3 closes
  // all 5.
  const float t = std::clamp(Grenade::CopyFollowRate * seconds, 0.0f, 1.0f);
  GrenadePose next;
  next.position = current.position + (streamed.position - current.position) * t;
  next.rotation = MoveTowards(current.rotation, streamed.rotation, Grenade::CopyTurnSpeed * seconds);
  return next;
}

engine::GameObject* Grenade::Throw(MatchContext& context, engine::Vec3 at, engine::Vec2 velocity, int throwerId,
                                   int powerUps) {
  // Start reads these three values back by index, so their order and types must stay the same in
  // both places.
  return context.InstantiateRoomObject(arena_prefabs::Grenade, at, 0,
                                       {net::ToValue(velocity), net::Value(throwerId), net::Value(powerUps)});
}

void Grenade::RegisterCalls() {
  net::NetworkCalls::Register<Grenade>(ExplodeCall, &Grenade::ExplodeCalled);
  net::NetworkCalls::Register<Grenade>(CollisionSoundCall, &Grenade::CollisionSound);
}

void Grenade::Start() {
  started_ = true;
  // Until the first stream arrives a copy eases towards this pose, so it has to start as the spawn
  // pose and not as zero.
  moveTo_ = transform().position().xy();
  rotTo_ = transform().rotation();
  MatchContext* context = MatchContext::For(gameObject());
  engine::Vec2 velocity;
  if (context) {
    const std::vector<net::Value> spawn = context->SpawnDataOf(gameObject());
    if (spawn.size() >= 3) {
      velocity = net::FromValue<engine::Vec2>(spawn[0]).value_or(engine::Vec2{});
      throwerId_ = net::FromValue<int>(spawn[1]).value_or(-1);
      playerPowerUps_ = net::FromValue<int>(spawn[2]).value_or(0);
    }
  }
  // Must come before the velocity is set: it decides driving_ and frees the body, and for a copy
  // it clears the velocity.
  Drive(!context || context->Drives(gameObject()));
  if (driving_) {
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity(velocity);
  }
  match_.Reset(ArenaMatch::For(gameObject()));
  if (ArenaMatch* match = Match()) {
    auto& grenades = match->Arena().grenades;
    if (std::find(grenades.begin(), grenades.end(), this) == grenades.end()) grenades.emplace_back(this);
  }
}

void Grenade::Drive(bool driving) {
  driving_ = driving;
  auto* body = GetComponent<engine::Rigidbody2D>();
  if (body) {
    // A copy's body stays dynamic and awake so it still meets triggers, but the stream places it.
    body->SetConstraints(driving ? engine::None : engine::FreezeAll);
    body->SetGravityScale(driving ? 1.0f : 0.0f);
    if (!driving) body->SetVelocity({});
  }
  for (auto* collider : gameObject().GetComponents<engine::Collider2D>()) {
    // The collider already has the right kind, so it needs no refresh. A driver's colliders are
    // solid, a copy's are triggers.
    if (collider->isTrigger == !driving) continue;
    collider->isTrigger = !driving;
    collider->Refresh();
  }
}

void Grenade::Update() {
  if (!started_) return;
  MatchContext* context = MatchContext::For(gameObject());
  const bool driving = !context || !context->InRoom() || context->Drives(gameObject());
  if (exploded_) {
    // A blast whose driver left before removing the grenade: the new driver removes it.
    if (driving && !driving_ && !removed_) {
      // driving_ stays false on this path, so removed_ is what limits the removal to one request.
      removed_ = true;
      if (!context || !context->Destroy(gameObject())) engine::GameObject::Destroy(gameObject());
    }
    return;
  }
  const float dt = engine::Time::deltaTime();
  // The age counts on copies too, so a client that takes over in flight goes on with the same fuse
  // instead of starting a new one.
  age_ += dt;
  if (driving != driving_) Drive(driving);

  if (driving_) {
    auto* body = GetComponent<engine::Rigidbody2D>();
    // The driver keeps its pose in the fields that a copy fills from the stream. OnStreamWrite
    // sends them, and a driver that loses the role eases on from its own last pose.
    moveTo_ = body ? body->position() : transform().position().xy();
    rotTo_ = body ? body->rotation() : transform().rotation();
    if (!fuseDone_ && age_ >= delay) {
      // Set before sending: the call may come back later, and the next frames must not send it
      // again.
      fuseDone_ = true;
      // Without a context, or when the call cannot be sent, the grenade explodes on this client
      // alone.
      if (!context ||
          !context->SendCall(gameObject(), ExplodeCall, net::CallTarget::All, {net::Value(playerPowerUps_)}))
        Explode(playerPowerUps_);
    }
    return;
  }
  const engine::Vec3 at = transform().position();
  const GrenadePose next = FollowStream({at.xy(), transform().rotation()}, {moveTo_, rotTo_}, dt);
  // The stream carries two axes only, so the depth is kept from the current position.
  transform().SetPosition({next.position.x, next.position.y, at.z});
  transform().SetRotation(next.rotation);
}

// Only the driver reports a contact, so one impact makes one sound call and not one per client.
// Touching the local human makes none.
void Grenade::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!driving_ || exploded_ || !collision.collider) return;
  MatchContext* context = MatchContext::For(gameObject());
  if (!context) return;
  if (context->IsLocalHuman(TargetOf(*collision.collider))) return;
  context->SendCall(gameObject(), CollisionSoundCall, net::CallTarget::All, {});
}

void Grenade::CollisionSound() {
  ++collisionSounds_;
  if (!impactSound.empty()) engine::Sounds::PlayAt(impactSound, transform().position().xy());
}

// Checks the sender of a remote call; the fuse's local fallback calls Explode directly and needs
// no check.
void Grenade::ExplodeCalled(int powerUps, const net::CallInfo& info) {
  if (SentByMaster(gameObject(), info)) Explode(powerUps);
}

void Grenade::Explode(int powerUps) {
  // Makes a second explosion call harmless: effects and damage happen once per client.
  if (exploded_) return;
  exploded_ = true;
  const engine::Vec3 at = transform().position();
  ArenaMatch* match = Match();
  if (shooter::EffectPool* effects = match ? match->Effects() : nullptr) {
    if (!explosionEffect.empty()) effects->Spawn(explosionEffect, at);
  }
  if (!explosionSound.empty()) engine::Sounds::PlayAt(explosionSound, at.xy());
  Hide();
  // The object can live on until its removal arrives, so it leaves the match's list now and not
  // just in OnDestroy.
  LeaveArena();
  gameObject().tag = "Untagged";  // what looks for live grenades by their tag no longer finds it
  // Copies stop here, hidden, and wait for the driver to remove the object.
  if (!driving_) return;
  // By now Hide has switched off the grenade's own colliders, so they are out of the way when the
  // blast searches for targets.
  Blast(powerUps);
  removed_ = true;
  MatchContext* context = MatchContext::For(gameObject());
  if (!context || !context->Destroy(gameObject())) engine::GameObject::Destroy(gameObject());
}

void Grenade::Blast(int powerUps) {
  ArenaMatch* match = Match();
  CombatHooks* hooks = match ? match->Combat() : nullptr;
  if (!hooks) return;
  const engine::Vec2 center = transform().position().xy();
  const float side = CutSidePerRadius * radius;
  hooks->CutTerrain(center, {side, side}, CutShape::Square);
  // The hole is open before the blast looks for what it reaches: what stood behind the cut ground is hit.
  engine::DestructibleTerrain::ApplyAllQueuedCuts();
  const ExplosionTargets targets = FindExplosionTargets(center, radius);
  // The cast drops the fraction: 25 damage at a modifier of 0.5 gives 12.
  const int crateDamage = static_cast<int>(static_cast<float>(damage) * crateDmgModifier);
  for (engine::GameObject* crate : targets.crates) hooks->DamageCrate(*crate, crateDamage, powerUps);
  for (engine::GameObject* dummy : targets.dummies) hooks->DamageDummy(*dummy, damage, powerUps);
  for (engine::GameObject* character : targets.characters) {
    if (hooks->IsDead(*character)) continue;
    // The thrower is not left out here; the id only says whose hit it is.
    hooks->DamageCharacter(*character, throwerId_, powerUps, damage, DamageSource::Explosion);
  }
}

void Grenade::Hide() {
  // The flag takes in inactive children as well, so none of them can show up later.
  for (auto* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true)) renderer->SetEnabled(false);
  for (auto* collider : gameObject().GetComponents<engine::Collider2D>()) collider->SetEnabled(false);
  if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    body->SetVelocity({});
    body->SetConstraints(engine::FreezeAll);
  }
}

void Grenade::OnDestroy() { LeaveArena(); }

// Runs after the explosion and again on destruction; the second pass finds nothing of its own and
// only sweeps out dead references.
void Grenade::LeaveArena() {
  ArenaMatch* match = Match();
  if (!match) return;
  auto& grenades = match->Arena().grenades;
  grenades.erase(std::remove_if(grenades.begin(), grenades.end(),
                                [&](const engine::Ref<Grenade>& grenade) { return !grenade || grenade.get() == this; }),
                 grenades.end());
}

// Before Start the link is still empty, so the match is looked up afresh.
ArenaMatch* Grenade::Match() const { return started_ ? match_.Get() : ArenaMatch::For(gameObject()); }

// The order here is the format: OnStreamRead takes the position first and then the rotation.
void Grenade::OnStreamWrite(net::StreamWriter& stream) {
  stream.Send(moveTo_);
  stream.Send(rotTo_);
}

void Grenade::OnStreamRead(net::StreamReader& stream) {
  const engine::Vec2 moveTo = stream.Receive<engine::Vec2>(moveTo_);
  const float rotTo = stream.Receive<float>(rotTo_);
  // Both values are read before either is stored, so a short or broken update leaves the old pose
  // whole.
  if (stream.failed()) return;
  moveTo_ = moveTo;
  rotTo_ = rotTo;
}

}  // namespace bb
