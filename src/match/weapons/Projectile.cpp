/*
 * Flies one pooled projectile from launch to return. Reset must come first, once the object stands
 * at its start; after that Step moves it, sweeps the path and hands the hits to CheckHit, which
 * picks the effect and the damage. Every ending goes through StartDestruction, which only marks
 * and hides the object; later Steps count down the delay and give it back. Effects show on every
 * copy, while damage and cuts depend on the owner's mine flag.
 */
#include "match/weapons/Projectile.h"

#include <cmath>

#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/weapons/Explosion.h"

namespace bb {

// Rewrites all the flight state, because a pooled object still carries that of its last flight. It
// reads the start point from the transform, so the object must be placed before the call.
void Projectile::Reset(const ProjectileLaunch& launch, const ProjectileWorld& world) {
  launch_ = launch;
  launch_.direction = launch.direction < 0 ? -1 : 1;
  world_ = world;
  curSpeed_ = static_cast<float>(launch_.direction) * launch_.speed;
  curLifetime_ = 0;
  curDistance_ = 0;
  curDestroyDelay_ = destroyDelay;
  destroyNow_ = false;
  maxDistanceReached_ = false;
  returned_ = false;
  lastPos_ = transform().position().xy();
  startPosition_ = lastPos_;
  SetVisible(true);
  engine::Vec3 scale = transform().localScale;
  // The absolute value comes first, so a mirrored scale left by an earlier flight is not flipped
  // back.
  scale.x = std::fabs(scale.x) * static_cast<float>(launch_.direction);
  transform().localScale = scale;
}

void Projectile::Update() { Step(engine::Time::deltaTime()); }

void Projectile::Step(float seconds) {
  if (returned_) return;
  if (destroyNow_) {
    // The countdown starts on the step after the ending, so even with a delay of 0 the object goes
    // back one step later. The returned_ flag keeps it from being given back twice.
    curDestroyDelay_ -= seconds;
    if (curDestroyDelay_ <= 0) {
      returned_ = true;
      if (world_.pool) world_.pool->Return(gameObject());
      else gameObject().SetActive(false);
    }
    return;
  }
  if (launch_.destroyWhenOwnerDies && !launch_.owner.character) {
    StartDestruction();
    return;
  }
  // The step before stopped exactly at the maximum distance: end there, without moving or an effect.
  if (maxDistanceReached_) {
    StartDestruction();
    return;
  }

  float direction = static_cast<float>(launch_.direction);
  curSpeed_ += launch_.acceleration * direction * seconds;
  // Multiplying by the direction gives the speed along the flight, whichever way it faces. Flying
  // left at -10 with an acceleration of -20, the speed reaches 0 after 0.5 s; past that it would
  // turn positive, and the product negative, so it is held at 0.
  if (keepVelocityAboveZero && curSpeed_ * direction < 0) curSpeed_ = 0;

  engine::Vec2 axis = transform().right();
  float signedLength = curSpeed_ * seconds;
  float length = std::fabs(signedLength);
  float sign = signedLength < 0 ? -1.0f : 1.0f;
  if (launch_.maxDistance > 0) {
    // With a maximum of 10 and 9.6 flown, a step of 0.6 is cut to 0.4. The shortened path is still
    // swept, so a hit there counts before the flight ends on the next step. Distance is added up
    // only for flights that have a maximum.
    if (curDistance_ + length >= launch_.maxDistance) {
      length = std::fmax(0.0f, launch_.maxDistance - curDistance_);
      maxDistanceReached_ = true;
    }
    curDistance_ += length;
  }
  engine::Vec2 moveDirection = axis * sign;
  // Each sweep starts where the last one ended, so a fast projectile leaves no untested gap
  // between frames.
  engine::Vec2 from = lastPos_;
  engine::Vec2 to = from + moveDirection * length;
  transform().SetPosition(engine::Vec3(to.x, to.y, transform().position().z));
  if (alwaysFaceMoveDirection && signedLength != 0) {
    engine::Vec3 scale = transform().localScale;
    scale.x = std::fabs(scale.x) * sign;
    transform().localScale = scale;
  }

  curLifetime_ += seconds;
  if (length > 0) {
    for (const auto& hit : engine::Physics2D::CircleCastAll(from, hitRadius, moveDirection, length)) {
      // A hit that doesn't count returns false and the search goes on along the path; one that
      // does has already moved the object back to the point of contact.
      if (CheckHit(hit)) {
        lastPos_ = transform().position().xy();
        return;
      }
    }
  }
  // Checked after the sweep, so a hit in the final step wins over running out of time.
  if (launch_.lifetime > 0 && curLifetime_ >= launch_.lifetime) {
    Show(obstacleHit, to);
    StartDestruction();
    return;
  }
  lastPos_ = to;
  if (OutOfBounds(lastPos_)) StartDestruction();
}

bool Projectile::CheckHit(const engine::RaycastHit2D& hit) {
  engine::GameObject& target = TargetOf(*hit.collider);
  if (IsPartOf(target, launch_.owner.character.get())) return false;
  if (target.CompareTag(combat_tags::Pickup) || target.CompareTag(combat_tags::Portal)) return false;

  // The flight ends where the circle touched: effects and a blast happen there.
  transform().SetPosition(engine::Vec3(hit.centroid.x, hit.centroid.y, transform().position().z));
  bool mine = launch_.owner.mine;
  CombatHooks* hooks = world_.hooks;
  bool terrain = engine::DestructibleTerrain::FromCollider(hit.collider) != nullptr;

  // Tested before the explosion, so an explosive projectile that meets a Destructible cuts it
  // without a blast.
  if (target.CompareTag(combat_tags::Destructible)) {
    Show(obstacleHit, hit.point);
    Cut(hit.point);
  } else if (explosionRadius > 0) {
    Show(explosion, hit.centroid);
    if (mine) Explode();
  } else if (target.CompareTag(combat_tags::Player)) {
    // Each copy asks this for itself to choose between the shield and body effect; without hooks
    // it shows the body hit.
    if (hooks && hooks->IsProtected(target)) {
      Show(shieldHit, hit.point);
    } else {
      if (mine && hooks)
        hooks->DamageCharacter(target, launch_.owner.playerId, launch_.powerUps, launch_.damage,
                               DamageSource::Projectile);
      Show(bodyHit, hit.point);
    }
  } else if (target.CompareTag(combat_tags::Crate)) {
    if (mine && hooks) hooks->DamageCrate(target, launch_.damage, launch_.powerUps);
    Show(crateHit, hit.point);
  } else if (target.CompareTag(combat_tags::TutorialDummy)) {
    if (mine && hooks) hooks->DamageDummy(target, launch_.damage, launch_.powerUps);
    Show(bodyHit, hit.point);
  } else {
    Show(obstacleHit, hit.point);
    // Terrain that lacks the Destructible tag is still recognised by its collider and cut here.
    if (terrain) Cut(hit.point);
  }
  StartDestruction();
  return true;
}

void Projectile::Explode() {
  if (!launch_.owner.mine || explosionRadius <= 0) return;
  engine::Vec2 center = transform().position().xy();
  // The targets are settled before the terrain is cut, so cover removed by this blast still
  // shields what stood behind it. Everything found takes the full damage, whatever its distance
  // from the centre.
  ExplosionTargets targets = FindExplosionTargets(center, explosionRadius);
  CombatHooks* hooks = world_.hooks;
  if (!hooks) return;
  // The blast's centre, not any terrain piece's own position (a piece's position is its top-left corner).
  if (targets.terrain) hooks->CutTerrain(center, launch_.stampSize, CutShape::Round);
  for (auto* crate : targets.crates) hooks->DamageCrate(*crate, launch_.damage, launch_.powerUps);
  for (auto* dummy : targets.dummies) hooks->DamageDummy(*dummy, launch_.damage, launch_.powerUps);
  for (auto* character : targets.characters) {
    if (IsPartOf(*character, launch_.owner.character.get()) && !hooks->AllowHurtingSelf()) continue;
    if (hooks->IsProtected(*character) || hooks->IsDead(*character)) continue;
    hooks->DamageCharacter(*character, launch_.owner.playerId, launch_.powerUps, launch_.damage,
                           DamageSource::Explosion);
  }
}

void Projectile::StartDestruction() {
  // A second call must not restart the delay.
  if (destroyNow_) return;
  destroyNow_ = true;
  curDestroyDelay_ = destroyDelay;
  SetVisible(false);
}

void Projectile::Show(const HitLook& look, engine::Vec2 where) {
  if (!look.effect.empty() && world_.pool) world_.pool->Spawn(look.effect, engine::Vec3(where.x, where.y, 0));
  if (!look.sound.empty()) engine::Sounds::PlayAt(look.sound, where);
}

void Projectile::Cut(engine::Vec2 center) {
  if (launch_.owner.mine && world_.hooks) world_.hooks->CutTerrain(center, launch_.stampSize, CutShape::Round);
}

void Projectile::SetVisible(bool visible) {
  for (auto* renderer : gameObject().GetComponents<engine::Renderer>()) renderer->SetEnabled(visible);
}

bool Projectile::OutOfBounds(engine::Vec2 p) const {
  if (!world_.hasBounds) return false;
  // The bounds are half extents around the offset: with bounds.x = 20 and an offset of 5, x from
  // -15 to 25 is inside, edges included.
  engine::Vec2 d = p - world_.boundOffset;
  return std::fabs(d.x) > world_.bounds.x || std::fabs(d.y) > world_.bounds.y;
}

}  // namespace bb
