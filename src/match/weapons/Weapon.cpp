/*
 * Joins the fire control to the scene. On the owner's client StepFireControl turns trigger input
 * into callbacks; a shot then comes back through Shoot, which takes it from the reserve, launches
 * the pellets and kicks the gun back. Update eases the kick away independently of firing. Both
 * halves read the same settings, which must be in place before the fire control is reset from
 * them.
 */
#include "match/weapons/Weapon.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "match/weapons/ShotPattern.h"

namespace bb {
namespace {

void PlayOneOf(const std::vector<std::string>& sounds, engine::Vec2 where) {
  if (sounds.empty()) return;
  // Which of the sounds plays is cosmetic and local: the engine's generator, not the shot's.
  engine::Sounds::PlayAt(sounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))],
                         where);
}

}  // namespace

void Weapon::Configure(WeaponSettings newSettings) {
  settings = std::move(newSettings);
  fire_.Reset(settings);
  configured_ = true;
}

void Weapon::Start() {
  // Resetting here after Configure would undo shots and reloads from steps that ran before Start.
  if (!configured_) fire_.Reset(settings);
}

void Weapon::Update() {
  // Moves a share of the way home each frame: at 0.01 s the share is 0.16, so an offset of -0.5
  // becomes -0.42. The cap at 1 keeps frames longer than 1/16 s from overshooting.
  float t = std::min(16 * engine::Time::deltaTime(), 1.0f);
  engine::Vec3& p = transform().localPosition;
  p = p + (engine::Vec3{} - p) * t;
}

FireEvents Weapon::StepFireControl(float seconds, const FireInput& input) {
  FireEvents events = fire_.Step(settings, seconds, input);
  // Acknowledgements and shots are counted apart: a burst is acknowledged once, at its start,
  // while its shots go out over later steps.
  for (int i = 0; i < events.acknowledgements; ++i) {
    if (onAcknowledge) onAcknowledge();
  }
  if (events.dryFeedback) {
    if (localHuman) PlayOneOf(settings.drySounds, transform().position().xy());
    if (onDryShot) onDryShot();
  }
  for (int i = 0; i < events.shots; ++i) {
    if (onShoot) onShoot(input.aim);
  }
  return events;
}

engine::Vec2 Weapon::ShootPointPosition() const { return transform().TransformPoint(settings.shootPoint); }

void Weapon::Shoot(int powerUpsPickedUp, int seed) {
  fire_.OnShotFired();
  engine::Vec2 muzzle = ShootPointPosition();
  PlayOneOf(settings.shootSounds, muzzle);

  ProjectileLaunch launch;
  launch.speed = settings.projectileSpeed;
  launch.acceleration = settings.projectileAcceleration;
  // The mirroring may come from a parent such as the character, so the world scale is read, not
  // the local one.
  launch.direction = transform().lossyScale().x < 0 ? -1 : 1;
  launch.lifetime = settings.projectileLifetime;
  launch.powerUps = powerUpsPickedUp;
  launch.maxDistance = settings.maxDistance;
  launch.stampSize = settings.stampSize;
  launch.destroyWhenOwnerDies = settings.destroyProjectileWhenOwnerDies;
  launch.owner = owner;
  launch.damage = settings.damage;

  float aim = transform().rotation();
  if (world.pool) {
    for (float offset : ShotAngles(settings.numberOfProjectilesPerShot, settings.spread, settings.inaccuracy, seed)) {
      engine::GameObject* object = world.pool->Spawn(settings.projectile, engine::Vec3(muzzle.x, muzzle.y, 0), aim);
      // When the pool gives no object, the remaining pellets of this shot are dropped.
      if (!object) break;
      // The projectile flies along its own rotation, so each pellet is turned here, before its
      // first step.
      object->transform().SetRotation(aim + offset);
      if (auto* projectile = object->GetComponent<Projectile>()) projectile->Reset(launch, world);
    }
    world.pool->Spawn("MuzzleFlash", engine::Vec3(muzzle.x, muzzle.y, 0), aim);
  }
  // Set after the muzzle was read, so the pellets start from the position before this kick. It is
  // assigned, not added, so rapid shots don't push the gun back further and further.
  transform().localPosition = {-settings.kickbackAmount, 0, 0};
}

Weapon& MountWeapon(engine::GameObject& mount, const shooter::WeaponData& data, WeaponSettings settings) {
  engine::GameObject& object = engine::GameObject::Create(data.name);
  // The object takes its place relative to the mount instead of keeping its world position, so it
  // follows the aim.
  object.transform().SetParent(&mount.transform(), false);
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.sortingLayer = 5;
  sprite.SetSprite(data.sprite);
  auto& weapon = object.AddComponent<Weapon>();
  weapon.Configure(std::move(settings));
  return weapon;
}

}  // namespace bb
