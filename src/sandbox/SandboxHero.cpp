/*
 * Drives the sandbox character from input records. FixedUpdate takes one record per physics step,
 * passes the walk to CharacterMovement and starts jumps, shots and thrust. It leaves the record in
 * last_, which Update reads on each frame to set facing, gun angle, flame, animation and
 * footsteps, and which TryDig reads to choose where to cut. Start has to find the
 * CharacterMovement first: without it FixedUpdate does nothing and Update only runs the timers and
 * the refill.
 */
#include "sandbox/SandboxHero.h"

#include <cmath>
#include <numbers>

#include "engine/audio/Sounds.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "net/engine/NetworkCalls.h"
#include "platform/Pickups.h"
#include "platform/WeaponData.h"
#include "sandbox/SandboxProjectile.h"
#include "shooter/Effects.h"
#include "shooter/HeroLook.h"

namespace shooter {
namespace {

constexpr float Degrees = 180.0f / std::numbers::pi_v<float>;
// A landing softer than this raises no dust.
constexpr float DustFallSpeed = 4.0f;

}  // namespace

// The centre lies 0.3 along the direction and is then raised, more for a level dig: (1, 0) gives
// an offset of (0.3, 0.458), while (0, -1) gives (0, 0.04).
engine::Vec2 SandboxHero::DigCenter(engine::Vec2 position, engine::Vec2 direction) {
  float raise = std::fabs(direction.y) < 0.001f ? 0.458f : 0.34f;
  return position + direction.Normalized() * 0.3f + engine::Vec2{0, raise};
}

void SandboxHero::Start() {
  movement_ = GetComponent<CharacterMovement>();
  fuel_ = jetpackFuelCapacity;
  if (auto* m = movement_.get()) {
    // The listener holds a Ref and tests it, because the landing event can fire after this hero is
    // gone.
    engine::Ref<SandboxHero> self(this);
    m->onLanded.AddListener([self](float fallSpeed) {
      if (!self || fallSpeed < DustFallSpeed) return;
      engine::Vec2 feet = self->transform().position().xy() - engine::Vec2{0, 0.75f};
      EffectsManager::Instance().Spawn("LandDust", feet);
      engine::Sounds::PlayAt("Land", feet);
    });
  }
}

void SandboxHero::Jump() {
  CharacterMovement* m = movement_.get();
  if (m && m->jumpAllowed()) {
    m->Jump();
    engine::Sounds::PlayAt("Jump", transform().position().xy());
  }
}

// Fills the tank at once, without waiting for the reload delay; the ids are only logged.
void SandboxHero::ReceivePowerUp(int itemId, int spawnPoint) {
  ++powerUps_;
  fuel_ = jetpackFuelCapacity;
  engine::Log::Info("Sandbox", "power-up {} (point {}) received: jump pack refilled", itemId, spawnPoint);
}

void SandboxHero::GrabWeapon(int itemId, int spawnPoint) {
  ++weapons_;
  engine::Log::Info("Sandbox", "weapon {} (point {}) grabbed", itemId, spawnPoint);
}

void SandboxHero::RegisterCalls() {
  net::NetworkCalls::Register<SandboxHero>(std::string(ReceivePowerUpCall), &SandboxHero::ReceivePowerUp);
  net::NetworkCalls::Register<SandboxHero>(std::string(GrabWeaponCall), &SandboxHero::GrabWeapon);
}

std::string SandboxHero::GunSheet(const std::string& weapon) {
  // Loaded on the first call and kept for the rest of the run, so later changes to the weapon data
  // are not seen. An unknown weapon gives an empty sheet name.
  static const std::vector<WeaponData> weapons = LoadWeaponDatas();
  const WeaponData* data = FindWeaponData(weapons, weapon);
  return data ? data->sprite : std::string();
}

// Replaces the look and takes the gun from the new one, so the old gun reference is not kept.
// Speed and jump force are set only once Start has found the movement; a switch before that
// changes the look and current alone.
void SandboxHero::SwitchHero(const CharacterData& data) {
  if (auto* old = look.get()) engine::GameObject::Destroy(*old);
  HeroLookParts parts = BuildHeroLook(gameObject(), data, hat, GunSheet(data.startingWeapon), feetOffset);
  look = parts.look;
  gun = parts.gun;
  current = data;
  if (auto* m = movement_.get()) {
    m->moveSpeed = data.moveSpeed;
    m->jumpForce = data.jumpForce;
  }
  engine::Log::Info("Sandbox", "now playing {}", data.name);
}

void SandboxHero::Update() {
  const float dt = engine::Time::deltaTime();
  // Timers run on frame time, as the match's character's do.
  digTimer_ += dt;
  shotTimer_ += dt;
  sinceThrust_ += dt;
  // Refilling waits until the pack has been idle longer than the delay, then stops exactly at
  // capacity.
  if (fuel_ < jetpackFuelCapacity && sinceThrust_ > jetpackReloadDelay)
    fuel_ = std::min(jetpackFuelCapacity, fuel_ + dt * jetpackReloadPerSecond);

  CharacterMovement* m = movement_.get();
  if (!m) return;
  // The scancodes of keys 1, 2 and 3 are consecutive, so they map to hero types 0, 1 and 2. A type
  // with no data is ignored.
  for (int heroType = 0; heroType < 3; ++heroType) {
    if (!engine::Input::GetKeyDown(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + heroType))) continue;
    if (const CharacterData* data = FindCharacterData(characters, heroType)) SwitchHero(*data);
  }
  const float walk = last_.walk;
  // After a shot the locked direction overrides the live aim, so the gun keeps pointing where the
  // shot went.
  engine::Vec2 aim = aimLocked_ ? lockedAim_ : last_.aim;
  bool aimingNow = (last_.aimHeld || aimLocked_) && aim.SqrLength() > 0;
  if (aimingNow) {
    // Aiming straight up or down has no x, so the hero keeps facing the way it did.
    if (aim.x != 0) facingRight_ = aim.x > 0;
  } else if (walk != 0) {
    facingRight_ = walk > 0;
  }
  if (auto* l = look.get()) l->transform().localScale.x = facingRight_ ? 1.0f : -1.0f;
  if (auto* g = gun.get()) {
    float angle = aimingNow ? std::atan2(aim.y, aim.x) * Degrees : (facingRight_ ? 0.0f : 180.0f);
    // Facing left, the look is mirrored, so half a turn is added: straight left is 180 degrees and
    // becomes 360, which leaves the gun unrotated.
    g->transform().localRotation = facingRight_ ? angle : angle + 180.0f;
  }

  if (auto* flame = jetpackEffect.get()) {
    bool firing = jumpHeld_ && fuel_ > 0;
    if (flame->activeSelf() != firing) flame->SetActive(firing);
    flame->transform().localPosition.x = facingRight_ ? -0.25f : 0.25f;
  }

  if (auto* l = look.get()) {
    if (auto* animator = l->GetComponent<engine::Animator>()) {
      // Holding jump counts as airborne even while the feet still touch the ground.
      bool onGround = m->grounded() && !jumpHeld_;
      bool moving = std::fabs(m->velocity().x) > 0.1f && walk != 0;
      animator->SetBool("Moving", moving && onGround);
      animator->SetBool("Falling", !onGround);
      animator->speed = moving && onGround ? std::max(0.3f, std::fabs(walk)) : 1.0f;
      // Steps come quicker the faster the hero runs.
      footstepTimer_ += moving && onGround ? dt * std::fabs(walk) : 0.0f;
      // At full walk a step sounds about every 0.3 seconds, at half walk every 0.6. The empty
      // check also protects the modulo below, which cycles through the sounds in order.
      if (footstepTimer_ >= 0.3f && !current.footstepSounds.empty()) {
        footstepTimer_ = 0;
        const auto& sounds = current.footstepSounds;
        engine::Sounds::PlayAt(sounds[static_cast<std::size_t>(footstep_++) % sounds.size()], transform().position().xy());
      }
    }
  }
}

void SandboxHero::FixedUpdate() {
  const float step = engine::Time::fixedDeltaTime();
  CharacterMovement* m = movement_.get();
  if (!m) return;
  // Without an input source the hero gets a default record.
  const CharacterInput in = input ? input->TakeStepInput() : CharacterInput{};
  last_ = in;
  m->horizontalInput = in.walk;
  if (in.jumpPressed) Jump();
  jumpHeld_ = in.jumpHeld;
  StepShooting(in);

  // Burns one unit of fuel per second of thrust. Holding jump on an empty tank returns before the
  // reset of sinceThrust_, so the refill delay still runs out.
  if (!jumpHeld_ || fuel_ <= 0) return;
  sinceThrust_ = 0;
  fuel_ = std::max(0.0f, fuel_ - step);
  m->FireJumpPack();
}

// Runs once per fixed step and moves a shot from wanted, to fired with the aim locked, to
// unlocked.
void SandboxHero::StepShooting(const CharacterInput& in) {
  // A shot asked for waits for the gun to be ready; the aim stays where it went until the gun is ready again.
  if (in.shootPressed) {
    shotWanted_ = true;
    shotAutoAim_ = in.autoAim;
  }
  // At 4 shots per second the gun is ready 0.25 seconds after the last shot.
  const bool ready = shotTimer_ >= 1.0f / shotsPerSecond;
  ControlSet* c = controls.get();
  if (shotWanted_ && ready) {
    // A zero aim falls back to the facing direction, so no zero vector is normalized. The aim is
    // taken from the step that fires, not from the step of the press.
    engine::Vec2 direction = shotAutoAim_ || in.aim.SqrLength() == 0 ? AutoAimDirection() : in.aim.Normalized();
    Shoot(direction);
    shotWanted_ = false;
    aimLocked_ = true;
    lockedAim_ = direction;
    if (c) {
      c->AckShooting();
      c->LockAim();
    }
  } else if (!shotWanted_ && aimLocked_ && ready) {
    // Shoot zeroed the timer, so this comes a full shot interval after firing; a shot still
    // waiting skips it and locks a new aim instead.
    aimLocked_ = false;
    if (c) c->UnlockAim();
  }
}

// Cuts only when the cooldown is over, the collider belongs to terrain and the last record asks to
// dig in some direction. The timer restarts only on a real cut, so refused contacts cost nothing.
void SandboxHero::TryDig(const engine::Collision2D& collision) {
  if (digTimer_ < digTreshold) return;
  if (!engine::DestructibleTerrain::FromCollider(collision.collider)) return;
  engine::Vec2 direction = last_.move;
  if (!last_.dig || (direction.x == 0 && direction.y == 0)) return;
  digTimer_ = 0;
  engine::Vec2 center = DigCenter(transform().position().xy(), direction);
  engine::DestructibleTerrain::CutAll(center, digSize);
  ++digs_;
  // Dust appears on cuts 1, 4, 7 and so on.
  if (digs_ % 3 == 1) EffectsManager::Instance().Spawn("DigDust", center);
}

engine::Vec2 SandboxHero::MuzzlePosition() const {
  if (auto* g = gun.get()) return g->transform().position().xy();
  return transform().position().xy() + engine::Vec2{facingRight_ ? 0.5f : -0.5f, 0.1f};
}

engine::Vec2 SandboxHero::AutoAimDirection() const { return {facingRight_ ? 1.0f : -1.0f, 0}; }

void SandboxHero::Shoot(engine::Vec2 direction) {
  // Reset before the spawn, so a shot that yields no object still uses up the interval, but it
  // adds nothing to shots_ and makes no flash or sound.
  shotTimer_ = 0;
  engine::Vec2 muzzle = MuzzlePosition();
  engine::GameObject* shot = EffectsManager::Instance().Spawn(projectile, muzzle);
  if (!shot) return;
  if (auto* p = shot->GetComponent<SandboxProjectile>()) p->Launch(direction, projectileSpeed, &gameObject());
  ++shots_;
  EffectsManager::Instance().Spawn("MuzzleFlash", muzzle, std::atan2(direction.y, direction.x) * Degrees);
  engine::Sounds::PlayAt("Shoot", muzzle);
}

}  // namespace shooter
