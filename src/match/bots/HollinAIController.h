#pragma once
// The brain of a bot character: a small state machine tuned by one HollinAIProfile row of the game data,
// that decides once per fixed step and hands its decision to the character as that step's CharacterInput.
// It never moves or shoots by itself: it asks to walk (walk), to dig and fly along a direction (move, dig,
// the jump pair), to aim and shoot (aim, aimHeld, autoAim, shootPressed and shootHeld), and to throw a
// grenade (grenadePressed).
//
// It acts only on the client that drives the bot (the master): only there does the character take its
// records. It reads the match through BotSenses: a SceneBotSenses on the same object unless SetSenses gives
// another. Its chances come from its own generator, seeded from the match seed and the bot's id, never from
// the engine's Random, so the same seed and the same world give the same decisions.
//
// States: Idle pauses for a drawn time, then walks toward the nearest enemy (MoveToward) or, with enemies far,
// fetches a nearer pickup or crate (CollectCrate). MoveToward walks and digs toward the enemy, throws a
// grenade when it is close, and within MovementCloseEnoughDistance stops and shoots once its cooldown is over
// and the enemy is in range and in sight (an enemy behind terrain is approached, digging through). After a
// shot it backs away (RunAwayFromEnemy) while the cooldown runs. Every step a grenade nearer than 1.5 times
// its blast radius sends it away (RunAwayFromGrenade), and the poison zone's edge nearer than the profile's
// trigger sends it toward the zone's centre (RunAwayFromKillzone), which wins over the grenade. A bot that
// barely moves for MoveAfterStuckTime while walking or fleeing counts as stuck for UnstuckTime and turns its
// direction by 90 degrees (always the same way for one bot, by its name), digging or flying aside. The jump
// pack is held while the direction points up and the fuel is above the profile's threshold; once let go for
// lack of fuel, it is pressed again only on a full tank.
//
// Timers count fixed-step time (a profile's "per frame" distance is per fixed step).
#include <cstdint>
#include <memory>
#include <optional>

#include "data/ProtoData.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "match/bots/BotSenses.h"
#include "platform/CharacterInput.h"

namespace bb {

class SceneBotSenses;

enum class HollinAIState {
  Idle = 0,
  MoveToward = 1,
  RunAwayFromGrenade = 2,
  Shoot = 3,
  CollectCrate = 4,
  RunAwayFromKillzone = 5,
  RunAwayFromEnemy = 6,
};

class HollinAIController : public engine::Cloneable<HollinAIController, shooter::InputSource> {
 public:
  // The bot's player id and the profile it plays (from its bot record); the match seed seeds its chances.
  int botID = -1;
  int aiProfileId = -1;
  // Set when the room's "customDisableAi" is on: the bot stands still for the whole match.
  bool disableAi = false;
  // The enemy must be in sight (no terrain between) to be shot at; out of sight it is approached.
  bool requireLineOfSight = true;
  // Where the profile is looked up; ProtoData::Instance() when unset.
  std::shared_ptr<const ProtoData> data;

  // The profile id for bot seat `index` (from 0) of a room filled by a player with `trophies`: the seat's
  // entry of the trophy band's list, or, beyond it, an entry drawn from a generator seeded by `seed` and the
  // seat. Throws DataNoElementError or DataIndexOutOfRangeError as the lookups do on broken data.
  static std::int32_t ProfileIdForSeat(const ProtoData& data, std::int32_t trophies, std::int32_t index,
                                       std::uint64_t seed);
  // The seed of a bot's generator: the same for the same match seed and bot id, different across bots.
  static std::uint64_t SeedFor(std::uint64_t matchSeed, int botId);

  // Gives the bot its id and profile, and seeds its chances. Call before the first step.
  void InitializeBot(int botId, int profileId, std::uint64_t matchSeed);
  // Reads the match through `senses` instead of the object's SceneBotSenses; the caller keeps it alive.
  void SetSenses(BotSenses* senses) { senses_ = senses; }

  // Called by the character: when a shot starts (the aim stays on its target until the weapon has
  // finished) and when it has finished; and when it has taken the shot asked for (shootHeld drops).
  void LockAim() { isLocked = true; }
  void UnlockAim() { isLocked = false; }
  void AckShooting() { shoot = false; }

  // One decision of `seconds` and the record it asks for. The character calls TakeStepInput once per fixed
  // step; tests call Step with the step time.
  shooter::CharacterInput Step(float seconds);
  shooter::CharacterInput TakeStepInput() override;

  // The aim error drawn at the last shot, in degrees. A character that picks its own auto-aim target turns
  // it by half of this (`aim` in the records already carries that half).
  float RandomAngle() const { return randomAngle; }
  // The character's own aim direction (its auto-aim writes it back here).
  void SetAim(float x, float y) {
    aimX = x;
    aimY = y;
  }
  // The profile to play, from the bot's record; looked up on the first active step.
  void SetProfile(int profileId) { aiProfileId = profileId; }
  HollinAIState State() const { return state_; }
  bool Stuck() const { return stuckState_; }
  // The profile in use, nullptr before the first active step (or when its id is missing from the data).
  const HollinAIProfile* CurrentProfile() const { return hasProfile_ ? &currentProfile_ : nullptr; }

  void Awake() override;

  // Outputs of the last step, as the character would read them.
  float horizontal = 0;
  bool shoot = false;
  bool aiming = false;
  bool autoAim = false;
  bool isLocked = false;
  bool jumping = false;
  bool canDig = false;
  engine::Vec2 digDirVector;
  float randomAngle = 0;
  float aimX = 0, aimY = 0;

 private:
  BotSenses* Senses() const;
  bool LoadProfile();
  void Think(float dt);
  shooter::CharacterInput Record();
  void StopFlying();

  void DetectStuck(float dt);
  std::optional<float> ZoneMargin() const;
  void Enter(HollinAIState state) { state_ = state; }
  void RunHandler(float dt);
  void IdleState(float dt);
  void MoveTowardState();
  void ShootState();
  void RunAwayFromEnemyState();
  void RunAwayFromKillzoneState();
  void RunAwayFromGrenadeState();
  void CollectCrateState();
  void Steer(engine::Vec2 direction);
  void AimAt(engine::Vec2 target);
  void StepJetpack();
  float WeaponRange() const;

  const BotCharacter* GetNearestPlayer() const { return nearestPlayer_ ? &*nearestPlayer_ : nullptr; }
  std::optional<BotGrenade> GetClosestGrenade() const;
  std::optional<engine::Vec2> GetClosestPowerUpPickup() const;
  std::optional<engine::Vec2> GetClosestCrate() const;

  BotSenses* senses_ = nullptr;
  engine::Ref<SceneBotSenses> sceneSenses_;
  engine::DeterministicRandom random_;

  HollinAIProfile currentProfile_;
  bool hasProfile_ = false;
  bool profileMissing_ = false;

  // What this step knows of the world.
  BotSelf self_;
  std::optional<BotCharacter> nearestPlayer_;

  HollinAIState state_ = HollinAIState::Idle;
  HollinAIState previousState_ = HollinAIState::Idle;
  bool justEnteredState_ = false;
  float stuckTimer_ = 0;
  float unstuckTimer_ = 0;
  bool stuckState_ = false;
  engine::Vec2 lastPosition_;
  float shootingTimer_ = 0;
  float shootingDelay_ = 0;
  float activityDelay_ = 0;
  float runAwayAngleTimer_ = 0;
  float runAwayRandomnessAngle_ = 0;
  float matchStartTimer_ = 0;
  float grenadeStartTimer_ = 0;
  float idleTimer_ = 0;

  // Edges of this step, handed out once in its record.
  bool shotAsked_ = false;
  bool jumpAsked_ = false;
  bool grenadeAsked_ = false;
  // The jump pack was let go for lack of fuel and waits for a full tank.
  bool refuelling_ = false;
  engine::Vec2 aimDirection_;
};

}  // namespace bb
