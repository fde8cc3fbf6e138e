/*
 * Assembles the playable characters in code and registers them as prefabs, one for each hero type.
 * RegisterCharacterPrefabs runs first and binds each name to a builder; when a prefab is made,
 * BuildCharacter adds the components, builds every look, shows the one that matches the hero type
 * and hangs the weapon, effect and reticle children on the hero. The controller receives pointers
 * to these parts, and also the Dress function, through which it can have its looks rebuilt with
 * another hat. Registration also binds the network calls to the controller's methods.
 */
#include "characters/CharacterPrefabs.h"

#include "characters/CharacterSounds.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleEffect.h"
#include "match/bots/HollinAIController.h"
#include "match/bots/SceneBotSenses.h"
#include "match/character/PlayerController.h"
#include "match/sync/CharacterSync.h"
#include "match/weapons/MeleeWeapon.h"
#include "match/weapons/ProjectilePrefabs.h"
#include "net/engine/NetworkCalls.h"
#include "shooter/CharacterMovement.h"
#include "shooter/Effects.h"
#include "shooter/HeroLook.h"
#include "shooter/SheetPoints.h"

namespace bb {
namespace {

// The index is the hero type, so the order matters. The range check and the registration loop
// below both use a literal 3 and must change with this list.
constexpr const char* PrefabNames[] = {"ShotGunnerCharacter", "RiflerCharacter", "SniperCharacter"};

// A short, fast jet: speed times lifetime reaches at most 5 * 0.25 = 1.25 units. It loops, and it
// starts inactive until something activates the object.
void Flame(engine::GameObject& flame) {
  auto& particles = flame.AddComponent<engine::ParticleEffect>();
  particles.sortingLayer = 2;
  particles.settings.count = 10;
  particles.settings.loop = true;
  particles.settings.directionDegrees = 270;
  particles.settings.spreadDegrees = 35;
  particles.settings.speedMin = 3;
  particles.settings.speedMax = 5;
  particles.settings.lifetimeMin = 0.12f;
  particles.settings.lifetimeMax = 0.25f;
  particles.settings.sizeStart = 0.34f;
  particles.settings.sizeEnd = 0.05f;
  particles.settings.colorStart = engine::Color::FromBytes(255, 210, 90);
  particles.settings.colorEnd = engine::Color::FromBytes(230, 70, 30, 0);
  flame.SetActive(false);
}

// Slower and longer lived than the flame, so particles stay near the body, at most 0.8 * 0.7 =
// 0.56 units by speed times lifetime. It also starts inactive.
void Glow(engine::GameObject& glow) {
  auto& particles = glow.AddComponent<engine::ParticleEffect>();
  particles.sortingLayer = 4;
  particles.settings.count = 8;
  particles.settings.loop = true;
  particles.settings.directionDegrees = 90;
  particles.settings.spreadDegrees = 180;
  particles.settings.speedMin = 0.3f;
  particles.settings.speedMax = 0.8f;
  particles.settings.lifetimeMin = 0.4f;
  particles.settings.lifetimeMax = 0.7f;
  particles.settings.sizeStart = 0.25f;
  particles.settings.sizeEnd = 0.05f;
  particles.settings.colorStart = engine::Color::FromBytes(140, 220, 255, 200);
  particles.settings.colorEnd = engine::Color::FromBytes(140, 220, 255, 0);
  glow.SetActive(false);
}

// The position is set after parenting, so it counts as an offset from the parent.
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vec2 at) {
  engine::GameObject& child = engine::GameObject::Create(name);
  child.transform().SetParent(&parent.transform(), false);
  child.transform().localPosition = {at.x, at.y, 0};
  return child;
}

// Makes one look under the hero and gathers what the controller needs from it. The data is copied,
// so renaming the footstep sounds leaves the shared table untouched.
PlayerController::Character BuildLook(engine::GameObject& hero, const shooter::CharacterData& data, int hat) {
  const float feet = CharacterBodyHeight / 2;
  shooter::HeroLookParts parts = shooter::BuildHeroLook(hero, data, hat, "", feet);
  PlayerController::Character look;
  look.data = data;
  for (std::string& sound : look.data.footstepSounds) sound = PitchedFootstep(data, sound);
  look.root = parts.look;
  look.animator = parts.look ? parts.look->GetComponent<engine::Animator>() : nullptr;
  // Points come from the idle sheet. A sheet without the point gets the fixed fallback, so a
  // missing entry moves the gun but stops nothing.
  look.gunPoint = shooter::SheetPoints::Find(data.look + "_Idle", "gun").value_or(engine::Vec2{0.3f, 0.6f});
  const engine::Vec2 hatAt = shooter::SheetPoints::Find(data.look + "_Idle", "hat").value_or(engine::Vec2{0, 1.2f});
  // With a hat built, its own object serves as the hat point; otherwise an empty child marks the
  // place.
  look.hatPoint = parts.hat ? parts.hat : &Child(*parts.look, "HatPoint", hatAt);
  return look;
}

// Builds the looks again wearing the record's hat; the one shown stays shown.
void Dress(PlayerController& controller, int hat) {
  for (PlayerController::Character& look : controller.characters) {
    // Read before the old root is destroyed, as the new one has to be given the same state. A look
    // without a root counts as not shown.
    const bool shown = look.root && look.root->activeSelf();
    if (look.root) engine::GameObject::Destroy(*look.root);
    // The look's own data is passed by reference while the look is being replaced. This works
    // because BuildLook returns a separate value, assigned only once it is finished.
    look = BuildLook(controller.gameObject(), look.data, hat);
    if (look.root) look.root->SetActive(shown);
  }
}

// The three tables are loaded when the first character is built and kept for the rest of the run,
// so later changes to their source are not picked up. Each controller is assigned the weapon and
// power-up tables from them.
void BuildCharacter(engine::GameObject& hero, int heroType) {
  static const std::vector<shooter::CharacterData> looks = shooter::LoadCharacterDatas();
  static const std::vector<shooter::WeaponData> weapons = shooter::LoadWeaponDatas();
  static const std::vector<shooter::PowerUpData> powerUps = shooter::LoadPowerUpDatas();
  hero.tag = combat_tags::Player;
  hero.layer = CharacterLayer;
  auto& body = hero.AddComponent<engine::Rigidbody2D>();
  // Keeps the capsule upright when it is hit or lands on a slope.
  body.SetConstraints(engine::FreezeRotation);
  auto& capsule = hero.AddComponent<engine::CapsuleCollider2D>();
  capsule.size = {CharacterBodyWidth, CharacterBodyHeight};
  // Box2D by default multiplies the two frictions of a contact, so a zero here cancels the other
  // side's and the capsule does not hang on a wall it is pushed against.
  capsule.friction = 0;
  // The controller goes before the movement: each fixed step it takes its record first, so the movement
  // walks on that step's input.
  auto& controller = hero.AddComponent<PlayerController>();
  hero.AddComponent<shooter::CharacterMovement>();
  hero.AddComponent<CharacterSync>();
  // The bot's brain and its senses; a human character switches the brain off when it starts.
  hero.AddComponent<SceneBotSenses>();
  controller.ai = &hero.AddComponent<HollinAIController>();
  controller.feetOffset = CharacterBodyHeight / 2;
  controller.currentHeroType = heroType;
  controller.weaponDatas = weapons;
  controller.powerUpDatas = powerUps;
  // Each character carries the looks of all hero types, and the next loop activates only those of
  // its own. A type that no look has leaves all of them hidden.
  for (const shooter::CharacterData& data : looks) controller.characters.push_back(BuildLook(hero, data, -1));
  for (const PlayerController::Character& look : controller.characters)
    if (look.root) look.root->SetActive(look.data.heroType == heroType);
  controller.dress = Dress;

  const shooter::CharacterData* data = shooter::FindCharacterData(looks, heroType);
  const engine::Vec2 gun = data ? shooter::SheetPoints::Find(data->look + "_Idle", "gun").value_or(engine::Vec2{0.3f, 0.6f})
                                : engine::Vec2{0.3f, 0.6f};
  // The gun point is measured from the feet, but the mount hangs from the hero's origin, half a
  // body height above them. For a body 1.5 high, a gun at 0.6 would go to 0.6 - 0.75 = -0.15.
  engine::GameObject& mount = Child(hero, "WeaponMount", {gun.x, gun.y - controller.feetOffset});
  controller.weaponHandler = &mount;
  controller.grenadePoint = &Child(hero, "GrenadePoint", {0.3f, 0.3f});
  engine::GameObject& melee = Child(hero, "Melee", {0, 0});
  controller.meleeWeapon = &melee.AddComponent<MeleeWeapon>();
  engine::GameObject& flame = Child(hero, "JetpackFlame", {-0.25f, -0.2f});
  Flame(flame);
  controller.jetpackEffect = &flame;
  engine::GameObject& glow = Child(hero, "Protection", {0, 0});
  Glow(glow);
  controller.protectionIndicator = &glow;
  // Placed 3 units along x from the hero and hidden at the start.
  engine::GameObject& reticle = Child(hero, "Reticle", {3, 0.5f});
  reticle.SetActive(false);
  controller.targetReticle = &reticle;
}

}  // namespace

// A type outside 0 to 2 falls back to the first name, so both -1 and 3 give ShotGunnerCharacter.
std::string CharacterPrefabName(int heroType) {
  return PrefabNames[heroType >= 0 && heroType < 3 ? heroType : 0];
}

// Must run before a character prefab is created by name or one of its network calls is dispatched.
void RegisterCharacterPrefabs() {
  // Characters pass through one another instead of colliding.
  engine::Physics2D::IgnoreLayerCollision(CharacterLayer, CharacterLayer);
  shooter::RegisterEffectPrefabs();
  RegisterProjectilePrefabs();
  RegisterCharacterSounds();
  // The builder runs long after this loop has ended, so it captures the hero type by value.
  for (int heroType = 0; heroType < 3; ++heroType)
    engine::Prefabs::Register(PrefabNames[heroType], [heroType](engine::GameObject& hero) { BuildCharacter(hero, heroType); });
  using C = PlayerController;
  // Ties each call's identifier to the controller method that handles it. A new call on the
  // controller needs its own line here.
  net::NetworkCalls::Register<C>(CharacterCalls::Shoot, &C::Shoot);
  net::NetworkCalls::Register<C>(CharacterCalls::MeleeAttack, &C::MeleeAttack);
  net::NetworkCalls::Register<C>(CharacterCalls::ThrowGrenade, &C::ThrowGrenade);
  net::NetworkCalls::Register<C>(CharacterCalls::Hurt, &C::Hurt);
  net::NetworkCalls::Register<C>(CharacterCalls::UpdateOthers, &C::UpdateOthers);
  net::NetworkCalls::Register<C>(CharacterCalls::TriggerDeadZone, &C::TriggerDeadZone);
  net::NetworkCalls::Register<C>(CharacterCalls::ReceivePowerUp, &C::ReceivePowerUp);
  net::NetworkCalls::Register<C>(CharacterCalls::GrabWeapon, &C::GrabWeapon);
  net::NetworkCalls::Register<C>(CharacterCalls::Emote, &C::Emote);
  net::NetworkCalls::Register<C>(CharacterCalls::DropPowerUp, &C::DropPowerUp);
}

}  // namespace bb
