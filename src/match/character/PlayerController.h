#pragma once
// One fighting character of a match, human or bot. The same networked object is built on every client;
// the client that drives it (the human's own client, or the master client for a bot) runs it from one
// CharacterInput per fixed step, and every other client shows a copy that follows the owner through the
// character's remote calls and state stream (CharacterSync, on the same object).
//
// What it does: at start it takes its record (hero, level, AI profile), shows that hero's look, sets its
// hit points (by level for the local human; bots and copies keep the look's until the owner's numbers
// arrive) and mounts and tunes the hero's weapon. Every frame: timers, regeneration, spawn protection,
// the dead zone, facing and aim, death, the look's animation. Every fixed step (owner): the input record
// (walking, aiming and auto-aim, shots through the weapon's fire control, melee, grenade, jumps), and the
// jump pack. On touching terrain it digs. Damage, power-ups and weapon grabs arrive as remote calls and are
// applied on every client.
//
// The hit points, maximum health, power-up count and the aim live in the CharacterSync (which streams
// them); the accessors below read them there. Every loss of hit points restarts the regeneration timer.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collision2D.h"
#include "match/CharacterStats.h"
#include "match/MatchCharacter.h"
#include "match/PlayerInstance.h"
#include "match/arena/Teleportable.h"
#include "match/character/CharacterRules.h"
#include "match/sync/CharacterSync.h"
#include "match/weapons/CombatHooks.h"
#include "platform/CharacterData.h"
#include "platform/CharacterInput.h"
#include "platform/ControlSet.h"
#include "platform/MatchContext.h"
#include "platform/Movement.h"
#include "platform/PowerUpData.h"
#include "platform/RoomService.h"
#include "platform/WeaponData.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace bb {

class CharacterMatch;
class HollinAIController;
class MeleeWeapon;
class Weapon;
class PlayerController;
using shooter::CharacterInput;

// The remote calls of a character, by method name.
namespace CharacterCalls {
inline constexpr const char* Shoot = "Shoot";
inline constexpr const char* MeleeAttack = "MeleeAttack";
inline constexpr const char* ThrowGrenade = "ThrowGrenade";
inline constexpr const char* Hurt = "Hurt";
inline constexpr const char* UpdateOthers = "UpdateOthers";
inline constexpr const char* TriggerDeadZone = "TriggerDeadZone";
inline constexpr const char* ReceivePowerUp = "ReceivePowerUp";
inline constexpr const char* GrabWeapon = "GrabWeapon";
inline constexpr const char* Emote = "Emote";
inline constexpr const char* DropPowerUp = "DropPowerUp";
}  // namespace CharacterCalls

class PlayerController : public MatchCharacter, public CombatHooks, public Teleportable {
 public:
  // One hero look of the character: its data and its parts, built by the character's prefab.
  struct Character {
    shooter::CharacterData data;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> hatPoint;
    engine::Vec2 gunPoint{0.3f, 0.6f};  // where the hand holds the gun, from the look's origin
  };

  // Settings.
  bool forPreview = false;
  std::vector<Character> characters;
  int maxShield = 100;
  std::string grenadePrefab = "Grenade";
  float grenadeThrowForce = 20;
  float grenadeLoadTime = 5;
  float jetpackFuelCapacity = 5;
  float jetpackReloadDelay = 5;
  float jetpackReloadPerSecond = 5;
  float autoAimPreferPlayerRange = 5;
  float autoAimCrateAimTreshold = 3;
  float healPerSecondMultiplier = 0.1f;
  float healTresholdSeconds = 4;
  float digTreshold = 0.2f;
  float feetOffset = 0.75f;  // from the body centre down to the feet
  float fallOutMargin = 5;   // this far below the map's playable rectangle a fall kills (world units)
  // Links, set by the prefab.
  engine::Ref<engine::GameObject> weaponHandler;  // the weapon mount; its rotation is the aim
  engine::Ref<engine::GameObject> grenadePoint;
  engine::Ref<MeleeWeapon> meleeWeapon;
  engine::Ref<engine::GameObject> protectionIndicator;
  engine::Ref<engine::GameObject> jetpackEffect;
  engine::Ref<engine::GameObject> targetReticle;
  std::string spawnEffect = "PortalExit";
  std::string hurtSound = "Hurt";
  std::string throwSound = "GrenadeThrow";
  std::string digSound = "Dig";
  std::string collectSound = "CollectPowerUp";
  // Content the calls look names up in (the template's weapons and power-ups).
  std::vector<shooter::WeaponData> weaponDatas;
  std::vector<shooter::PowerUpData> powerUpDatas;
  // Where the records come from. Empty: the local human reads the match's active control set, a bot its
  // brain (`ai`, switched off on human characters). A scripted run sets its own source here.
  engine::Ref<shooter::InputSource> input;
  engine::Ref<HollinAIController> ai;
  // The match the character fights in; found at Awake when not set.
  engine::Ref<CharacterMatch> match;
  // A character without a network view (built locally: a preview, a test) takes this player id.
  int localPlayerId = -1;

  // State.
  int lastDamageDealer = -1;  // player id, -1 for none
  int currentHeroType = 0;
  int shield = 0;
  bool tutorialBlockAutoAim = false;
  bool tutorialBlockDragAim = false;
  int lastWeaponId = -1;
  bool isDead = false;
  engine::Ref<PlayerController> killer;
  int curMultikill = 0;
  bool isOnJumpPad = false;
  bool shooting = false;
  bool aiming = false;
  float xInput = 0;
  float curInvulnerability = 0;
  float curMultikillDelay = 0;
  float grenadeTimer = 0;
  float jetpackCurrentFuel = 0;
  float jetpackCurrentDelay = 0;
  Regeneration regeneration;
  bool grounded = false;
  bool lastFrameGrounded = false;
  float lastGroundedTime = 0;
  bool doneDeadZone = false;
  float deadZoneTimer = 0;
  float digTimer = 0;
  engine::Vec3 autoAimTarget;
  bool touchingDestructible = false;
  int digs = 0;              // digs made by this character (owner)
  int shots = 0;             // shots fired (every client)
  int receivedPowerUps = 0;  // pickups of any kind applied

  // The record's numbers.
  int playerId() const { return playerId_; }
  PlayerInstance* playerInstance() const;
  const HeroStatData* heroStatData() const { return heroStats_ ? &*heroStats_ : nullptr; }
  int level() const { return level_; }
  // Who drives what.
  bool isBot() const { return isBot_; }
  bool isPlayerOurs() const { return isPlayerOurs_; }
  bool IsOwner() const { return owner_; }
  bool invulnerable() const;
  // The vitals, kept in the sync.
  int hp() const { return sync_ ? sync_->hp : 0; }
  int maxHealth() const { return sync_ ? sync_->maxHealth : 0; }
  int powerUpsPickedUp() const { return sync_ ? sync_->powerUpsPickedUp : 0; }
  // Sets the hit points; a lower value restarts the regeneration timer.
  void SetHealth(int value);
  bool alive() const { return !isDead; }
  engine::Vec3 mousePos() const { return sync_ ? sync_->mousePos : engine::Vec3{}; }
  engine::Vec3 lastAimPos() const { return sync_ ? sync_->lastAimPos : engine::Vec3{}; }
  bool moving() const { return sync_ && sync_->moving; }
  bool isFalling() const { return sync_ && sync_->isFalling; }
  bool jumpPressed() const { return sync_ && sync_->jumpPressed; }
  // The look shown now (the first whose hero type is currentHeroType), or nullptr.
  const Character* character() const;
  Weapon* curWeapon() const;
  shooter::Movement* movement() const { return movement_.get(); }
  CharacterSync* sync() const { return sync_.get(); }
  // +1 facing right, -1 left: the sign of the horizontal scale.
  int facing() const;
  bool protectionShown() const;
  // The record of the last fixed step.
  const CharacterInput& lastInput() const { return last_; }

  // MatchCharacter: what the match controller asks of a character.
  int PlayerId() const override { return playerId_; }
  bool IsBot() const override { return isBot_; }
  bool IsDead() const override { return isDead; }
  int CurMultikill() const override { return curMultikill; }
  int Hp() const override { return hp(); }
  int MaxHp() const override { return maxHealth(); }
  // On the driver: the hit points go to 0 with `killer` as the damage dealer, so the death runs as any
  // other (every client learns it from the owner's numbers).
  void Die(int killer) override;
  void SpawnAt(engine::Vec3 feet) override;
  void SetDisableAi(bool disabled) override;
  // The bot brain drives this character from now on with that profile, a human's too (unattended runs):
  // its senses are wired and kept current as a bot's are. Call after Start, on the driver.
  void DriveByBrain(int aiProfileId);

  // Engine calls.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override { TryDig(collision); }
  void OnCollisionStay2D(const engine::Collision2D& collision) override { TryDig(collision); }

  // Start, again: the record, the look, the numbers, the weapon.
  void RestartPlayer();
  void EquipStartingWeapon();
  void DisarmItem();
  // The frame's parts, for the components' order and for tests that drive them with their own time.
  void Tick(float dt);
  void Step(const CharacterInput& in, float step);

  // Owner commands.
  void OwnerShootCommand(engine::Vec2 aim);
  void OwnerMeleeAttack();
  void OwnerThrowGrenade();
  void JumpPressed();
  void JumpReleased();
  void AckShooting();
  // Damage from projectiles and grenades: Hurt to every client, buffered.
  void ApplyDamage(int fromPlayer, int powerUps, int value);
  void Land();
  void Die();
  void DeadZoned();
  void Teleport(engine::Vec3 newPos) override;
  // A menu preview: no network view, no physics, the menu's chosen hero.
  void SetAsPreview(int chosenHero);

  // Remote calls (registered by the character's prefab builder).
  void Shoot(engine::Vec3 aimPoint, engine::Vec2 position, engine::Vec2 velocity, int powerUps, int seed);
  void MeleeAttack();
  void ThrowGrenade();
  void Hurt(int attacker, int powerUps, int value);
  void UpdateOthers(int newHp, int newMaxHealth, int newShield, int newPowerUps);
  void TriggerDeadZone(engine::Vec2 position);
  void ReceivePowerUp(int id, int getFromSpawnPoint);
  void GrabWeapon(int id, int getFromSpawnPoint);
  void Emote(int emote);
  // The dead character's owner asks for the power-up it leaves at `position` (to all; only the room
  // objects' driver makes it). Taken once, only from the owner (the master for a room-owned bot), and
  // only for a character that is dead on the master's copy too.
  void DropPowerUp(engine::Vec3 position, const net::CallInfo& info);

  // CombatHooks: the shots of this character's weapon and melee go out through here.
  void CutTerrain(engine::Vec2 center, engine::Vec2 size, CutShape shape) override;
  void DamageCharacter(engine::GameObject& character, int attackerId, int powerUps, int damage,
                       DamageSource source) override;
  void DamageCrate(engine::GameObject& crate, int damage, int powerUps) override;
  void DamageDummy(engine::GameObject& dummy, int damage, int powerUps) override;
  bool IsProtected(const engine::GameObject& character) const override;
  bool IsDead(const engine::GameObject& character) const override;
  bool AllowHurtingSelf() const override;

  // Puts the record's hat on every look (the prefab knows how the looks are built).
  std::function<void(PlayerController&, int hat)> dress;
  // Raised on every client when hit points were lost (for the look's flash), with the damage.
  std::function<void(int)> onHurt;

 private:
  void FindParts();
  // At the owner's network destroy: the power-up pickup where the character died. Only the master makes
  // room objects, so another owner asks it with DropPowerUp.
  void LeaveDrop();
  void OnOwnershipChanged();
  void WireSenses();
  void UpdateSenses();
  bool Send(const char* method, net::CallTarget to, std::vector<net::Value> args);
  void SendUpdateOthers(net::CallTarget to);
  shooter::InputSource* Source() const;
  // The bot brain the records come from, when they come from one.
  HollinAIController* Brain() const;
  shooter::ControlSet* Controls() const;
  void HandleInputs(const CharacterInput& in);
  void HandleBotInputs(const CharacterInput& in);
  void StepFire(const CharacterInput& in, float step);
  void TakeAim(engine::Vec2 stick);
  void AutoAim();
  void AimRotation();
  void Facing();
  void DeadZoneTick(float dt);
  void Animate(float dt);
  void TryDig(const engine::Collision2D& collision);
  void ShowLook(int heroType);
  void MountWeapon(const shooter::WeaponData& data);
  bool MatchRunning() const;
  bool GameOver() const;
  engine::Vec2 Position() const;
  float MountY() const;

  engine::Ref<MatchContext> ownershipContext_;
  int ownershipListener_ = 0;
  engine::Ref<shooter::Movement> movement_;
  engine::Ref<CharacterSync> sync_;
  engine::Ref<Weapon> weapon_;
  std::optional<HeroStatData> heroStats_;
  CharacterInput last_;
  int playerId_ = -1;
  int level_ = 1;
  bool isBot_ = false;
  bool isPlayerOurs_ = false;
  bool owner_ = false;
  bool started_ = false;
  bool shotRequested_ = false;
  bool aimLocked_ = false;
 public:
  bool aimLocked() const { return aimLocked_; }

 private:
  engine::Vec2 lockedAim_;
  bool autoAiming_ = false;
  float destroyIn_ = -1;
  bool dropLeft_ = false;  // the power-up of this character's death is made (or was asked for once)
  float footstepTimer_ = 0;
  int footstep_ = 0;
  float flashLeft_ = 0;
  float fallSpeed_ = 0;
};

}  // namespace bb
