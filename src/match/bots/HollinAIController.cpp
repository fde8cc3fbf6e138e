/*
 * Turns what a bot senses into one input record per step. Step clears the one-step presses, Think
 * decides, and Record copies the resulting output fields. Think first refreshes self_ and
 * nearestPlayer_, which the state handlers read, then lets a grenade or the poison zone override
 * the state, runs one handler and finally works the jump pack from the direction that handler
 * left. Handlers change state through Enter, which takes effect on the next step. InitializeBot
 * has to come before the first step, because the random draws depend on its seed.
 */
#include "match/bots/HollinAIController.h"

#include <cmath>
#include <limits>

#include "data/DataErrors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "match/bots/SceneBotSenses.h"

namespace bb {

namespace {

constexpr float Radians = 3.14159265358979f / 180.0f;
// Directions shorter than this have no direction.
constexpr float ShortestDirection = 0.00001f;
// The jump pack fires while the direction's vertical part is above this.
constexpr float JetpackLift = 0.1f;
// A grenade counts as near within this many blast radii.
constexpr float GrenadeDangerRadii = 1.5f;
// A fuel fraction this high counts as a full tank (the character caps the fuel at its capacity).
constexpr float FullTank = 0.999f;

// A near-zero vector gives zero instead of a division by almost nothing, so a bot standing on its
// target gets no direction.
engine::Vec2 Normalize(engine::Vec2 v) {
  const float length = v.Length();
  return length < ShortestDirection ? engine::Vec2{} : v / length;
}

// Counter-clockwise (y up) about the screen normal. Quarter turns are exact, so a stuck bot's sideways
// direction has no stray vertical part.
engine::Vec2 Rotate(engine::Vec2 v, float degrees) {
  if (degrees == 90) return {-v.y, v.x};
  if (degrees == -90) return {v.y, -v.x};
  if (degrees == 0) return v;
  const float c = std::cos(degrees * Radians);
  const float s = std::sin(degrees * Radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The code of the name's first character (UTF-8 decoded); 0 for an empty name.
std::uint32_t FirstCharacterCode(const std::string& name) {
  if (name.empty()) return 0;
  const auto lead = static_cast<unsigned char>(name[0]);
  // The lead byte tells how many continuation bytes follow: none for ASCII, otherwise one to
  // three.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // A name cut off inside its first character falls back to the lead byte, so the loop below
  // cannot read past the end.
  if (extra == 0 || name.size() <= static_cast<std::size_t>(extra)) return lead;
  // The shift leaves just the lead byte's payload bits. Bytes C3 89 give 3, then 3 * 64 + 9 = 201,
  // an odd code.
  std::uint32_t code = lead & (0x3Fu >> extra);
  for (int i = 1; i <= extra; ++i)
    code = (code << 6) | (static_cast<unsigned char>(name[static_cast<std::size_t>(i)]) & 0x3Fu);
  return code;
}

// Scrambles the bits so that neighbouring inputs give unrelated results. Each step can be undone,
// so two different inputs cannot share an output; unsigned overflow simply wraps.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

// Mixing the match seed before the id is folded in keeps plain sums of the two from colliding, and
// since Mix is one-to-one, two ids in one match get different seeds. Changing this changes the
// decisions replayed from a given seed.
std::uint64_t HollinAIController::SeedFor(std::uint64_t matchSeed, int botId) {
  return Mix(Mix(matchSeed) ^ static_cast<std::uint64_t>(static_cast<std::int64_t>(botId)));
}

std::int32_t HollinAIController::ProfileIdForSeat(const ProtoData& data, std::int32_t trophies, std::int32_t index,
                                                  std::uint64_t seed) {
  // A fresh generator for each call makes the result depend on the arguments alone, not on how
  // many seats were filled before.
  engine::DeterministicRandom random(SeedFor(seed, index));
  return data.GetHollinAiProfileId(trophies, index, [&random](int from, int to) { return random.Range(from, to); });
}

void HollinAIController::InitializeBot(int botId, int profileId, std::uint64_t matchSeed) {
  botID = botId;
  aiProfileId = profileId;
  random_.Seed(SeedFor(matchSeed, botId));
}

void HollinAIController::Awake() { sceneSenses_ = GetComponent<SceneBotSenses>(); }

BotSenses* HollinAIController::Senses() const {
  if (senses_) return senses_;
  return sceneSenses_.get();
}

shooter::CharacterInput HollinAIController::TakeStepInput() { return Step(engine::Time::fixedDeltaTime()); }

// The presses are cleared before deciding, so each one lasts for a single record, while shoot,
// aiming and jumping carry over between steps until something lets them go.
shooter::CharacterInput HollinAIController::Step(float seconds) {
  shotAsked_ = jumpAsked_ = grenadeAsked_ = false;
  Think(seconds);
  return Record();
}

shooter::CharacterInput HollinAIController::Record() {
  shooter::CharacterInput record;
  record.walk = horizontal;
  record.move = digDirVector;
  record.dig = canDig;
  record.aimHeld = aiming;
  record.aim = aiming ? aimDirection_ : engine::Vec2{};
  record.autoAim = autoAim;
  record.shootPressed = shotAsked_;
  record.shootHeld = shoot;
  record.jumpPressed = jumpAsked_;
  record.jumpHeld = jumping;
  record.grenadePressed = grenadeAsked_;
  return record;
}

// An inert bot lets go of the jump pack rather than burning its fuel out with nobody deciding.
void HollinAIController::StopFlying() { jumping = false; }

// Looks the profile up once and remembers either outcome. A found profile is kept, so a later
// change of aiProfileId has no effect, and a failure is logged once instead of on each step.
bool HollinAIController::LoadProfile() {
  if (hasProfile_) return true;
  if (profileMissing_) return false;
  std::shared_ptr<const ProtoData> source = data ? data : ProtoData::Instance();
  try {
    if (!source) throw DataMissingTableError("no game data loaded");
    currentProfile_ = source->GetHollinAIProfile(aiProfileId);
    hasProfile_ = true;
  } catch (const DataError& error) {
    // The id comes from the room's bot arrays; a broken one leaves this bot standing, not the match down.
    engine::Log::Error("Bots", "bot {} has no AI profile {} ({}); it stands still", botID, aiProfileId, error.what());
    profileMissing_ = true;
  }
  return hasProfile_;
}

void HollinAIController::Think(float dt) {
  // Movement is cleared before any early return, so a bot that is dead, disabled or waiting asks
  // for neither walking nor digging.
  canDig = false;
  horizontal = 0;
  digDirVector = {};

  // Awake may have run before the senses component was there, so the lookup is repeated until one
  // is found.
  if (!senses_ && !sceneSenses_) sceneSenses_ = GetComponent<SceneBotSenses>();
  BotSenses* senses = Senses();
  if (disableAi || !senses) return StopFlying();
  self_ = senses->Self();
  if (!self_.alive) return StopFlying();
  if (!senses->MatchRunning()) {
    idleTimer_ = 0;
    return StopFlying();
  }
  if (!LoadProfile()) return StopFlying();
  const HollinAIProfile& p = currentProfile_;

  // Both start timers advance only on steps where the bot is alive, the match runs and the profile
  // is loaded, so time spent dead or waiting does not count.
  matchStartTimer_ += dt;
  grenadeStartTimer_ += dt;
  if (matchStartTimer_ < p.ActivityDelayAtMatchStart) return;

  // The nearest living character is copied afresh each step; the pointer GetNearestPlayer returns
  // is good only until the next reset. With nobody alive it stays empty and the handlers must cope
  // with null.
  nearestPlayer_.reset();
  float nearest = std::numeric_limits<float>::infinity();
  for (const BotCharacter& character : senses->Characters()) {
    if (!character.alive) continue;
    const float distance = engine::Vec2::Distance(self_.position, character.position);
    if (distance < nearest) {
      nearest = distance;
      nearestPlayer_ = character;
    }
  }
  shootingTimer_ += dt;
  runAwayAngleTimer_ += dt;

  // This runs before any state change of this step, so it judges the movement that the previous
  // step's state asked for.
  DetectStuck(dt);

  // A blast radius of 4 makes a grenade dangerous within 6 metres. The zone check comes afterwards
  // and overwrites this choice.
  if (p.EvadeGrenades) {
    const std::optional<BotGrenade> grenade = GetClosestGrenade();
    if (grenade && engine::Vec2::Distance(self_.position, grenade->position) < grenade->radius * GrenadeDangerRadii)
      state_ = HollinAIState::RunAwayFromGrenade;
  }

  // The trigger only starts the flight. With a trigger of 5 and an until distance of 10, the bot
  // turns back at a margin below 5, and the handler then keeps it going through the other branch
  // until the margin reaches 10, so it does not waver at the edge.
  const std::optional<float> margin = p.RunFromKillZone ? ZoneMargin() : std::nullopt;
  if (margin && *margin < p.RunFromKillZoneDistanceTrigger) {
    justEnteredState_ = previousState_ != HollinAIState::RunAwayFromKillzone;
    state_ = previousState_ = HollinAIState::RunAwayFromKillzone;
    RunAwayFromKillzoneState();
  } else {
    // Comparing with the state of the last run gives a handler one step in which it knows it is
    // new. At the very start both are Idle, so no pause is drawn and the first one is zero.
    justEnteredState_ = state_ != previousState_;
    previousState_ = state_;
    RunHandler(dt);
  }

  // This has to follow the handler, because it reads the direction the handler has just set or
  // cleared.
  StepJetpack();
}

// Two timers take turns: slow steps add up until the bot counts as stuck, then the unstuck time
// runs until it is released. A single step of enough distance resets the first, so with a limit of
// 0.5 seconds and steps of 0.02 it takes about 25 slow steps in a row. Leaving the moving states
// clears everything.
void HollinAIController::DetectStuck(float dt) {
  const bool moving = state_ == HollinAIState::MoveToward || state_ == HollinAIState::RunAwayFromGrenade ||
                      state_ == HollinAIState::RunAwayFromKillzone;
  if (!moving) {
    stuckState_ = false;
    stuckTimer_ = 0;
    unstuckTimer_ = 0;
    return;
  }
  if (stuckState_) {
    unstuckTimer_ += dt;
    if (unstuckTimer_ > currentProfile_.UnstuckTime) stuckState_ = false;
    stuckTimer_ = 0;
  } else {
    if (engine::Vec2::Distance(lastPosition_, self_.position) < currentProfile_.StuckDetectionDistancePerFrame)
      stuckTimer_ += dt;
    else stuckTimer_ = 0;
    if (stuckTimer_ > currentProfile_.MoveAfterStuckTime) stuckState_ = true;
    unstuckTimer_ = 0;
  }
  lastPosition_ = self_.position;
}

// Distance left to the edge of the circle, negative outside it. A side of 40 gives a radius of 20,
// so a bot 17 from the centre has a margin of 3 and one at 25 has -5.
std::optional<float> HollinAIController::ZoneMargin() const {
  BotSenses* senses = Senses();
  const std::optional<BotZone> zone = senses ? senses->Zone() : std::nullopt;
  if (!zone) return std::nullopt;
  return zone->side * 0.5f - engine::Vec2::Distance(self_.position, zone->centre);
}

void HollinAIController::RunHandler(float dt) {
  switch (state_) {
    case HollinAIState::Idle: return IdleState(dt);
    case HollinAIState::MoveToward: return MoveTowardState();
    case HollinAIState::RunAwayFromGrenade: return RunAwayFromGrenadeState();
    case HollinAIState::Shoot: return ShootState();
    case HollinAIState::CollectCrate: return CollectCrateState();
    case HollinAIState::RunAwayFromKillzone: return RunAwayFromKillzoneState();
    case HollinAIState::RunAwayFromEnemy: return RunAwayFromEnemyState();
  }
}

void HollinAIController::IdleState(float dt) {
  const HollinAIProfile& p = currentProfile_;
  idleTimer_ += dt;
  // The pause is drawn once on entry; drawing it on each step would let a short draw end it early.
  if (justEnteredState_) activityDelay_ = random_.Range(p.ActivityDelayMin, p.ActivityDelayMax);
  if (idleTimer_ < activityDelay_) return;
  idleTimer_ = 0;
  const BotCharacter* enemy = GetNearestPlayer();
  // With no living enemy the bot stays Idle and waits out the same pause again.
  if (!enemy) return;
  HollinAIState next = HollinAIState::MoveToward;
  if (p.CollectCrates) {
    const float d = engine::Vec2::Distance(self_.position, enemy->position);
    // Loot is fetched only if the enemy is far and the loot is nearer than the enemy: with a
    // minimum of 10 and an enemy at 20, a crate at 12 is worth it, one at 25 is not.
    if (d > p.CollectCratesMinimumEnemyDistance) {
      const std::optional<engine::Vec2> pickup = GetClosestPowerUpPickup();
      const std::optional<engine::Vec2> crate = GetClosestCrate();
      if ((pickup && engine::Vec2::Distance(self_.position, *pickup) < d) ||
          (crate && engine::Vec2::Distance(self_.position, *crate) < d))
        next = HollinAIState::CollectCrate;
    }
  }
  Enter(next);
}

void HollinAIController::MoveTowardState() {
  const HollinAIProfile& p = currentProfile_;
  const BotCharacter* enemy = GetNearestPlayer();
  if (!enemy) return Enter(HollinAIState::Idle);
  aiming = false;
  autoAim = false;
  // Steering comes first as the default; the returns below keep it, so the bot goes on approaching
  // while it throws a grenade or is still too far away.
  Steer(enemy->position - self_.position);
  const float d = engine::Vec2::Distance(self_.position, enemy->position);
  if (p.ThrowGrenades && self_.grenadeLoaded && grenadeStartTimer_ > p.GrenadeDelayAtMatchStart &&
      d < p.ThrowGrenadeDistance) {
    grenadeAsked_ = true;
    return;
  }
  if (d > p.MovementCloseEnoughDistance) return;
  // Behind terrain the enemy is approached, digging through, rather than shot at through the ground.
  if (requireLineOfSight && !Senses()->LineOfSight(self_.position, enemy->position)) return;
  // Close enough and in sight, the steering is taken back so the bot stands. The cleared direction
  // also makes StepJetpack let go of the jump pack.
  canDig = false;
  horizontal = 0;
  digDirVector = {};
  if (shootingTimer_ > shootingDelay_ && !isLocked && d < WeaponRange()) ShootState();
}

// Restarts the cooldown with a new random length, then fires and backs away. MoveTowardState calls
// it directly, so the shot falls in the same step as the decision.
void HollinAIController::ShootState() {
  const HollinAIProfile& p = currentProfile_;
  aiming = true;
  autoAim = true;
  shootingTimer_ = 0;
  shootingDelay_ = random_.Range(p.DelayBetweenShotsMin, p.DelayBetweenShotsMax);
  // Must be drawn before AimAt, which turns the aim by half of it: an inaccuracy of 10 bends the
  // shot by at most 5 degrees.
  randomAngle = random_.Range(-p.ShootingInaccuracy, p.ShootingInaccuracy);
  if (const BotCharacter* enemy = GetNearestPlayer()) AimAt(enemy->position);
  // While an earlier shot still holds the aim, no new one is asked for.
  if (isLocked) return Enter(HollinAIState::Idle);
  shoot = true;
  shotAsked_ = true;
  Enter(HollinAIState::RunAwayFromEnemy);
}

void HollinAIController::RunAwayFromEnemyState() {
  const HollinAIProfile& p = currentProfile_;
  const BotCharacter* enemy = GetNearestPlayer();
  if (!enemy || engine::Vec2::Distance(self_.position, enemy->position) > p.RunAwayFromEnemyDistance)
    return Enter(HollinAIState::Idle);
  // The cooldown started by the last shot limits the retreat; once it is over, the bot closes in
  // again.
  if (shootingTimer_ > shootingDelay_) return Enter(HollinAIState::MoveToward);
  // The angle is held for a while between draws, so the retreat bends now and then instead of
  // jittering on each step.
  if (runAwayAngleTimer_ > p.RunAwayFromEnemyRandomnessAngleTime) {
    runAwayRandomnessAngle_ = random_.Range(-p.RunAwayFromEnemyRandomnessAngle, p.RunAwayFromEnemyRandomnessAngle);
    runAwayAngleTimer_ = 0;
  }
  autoAim = false;
  shoot = false;
  aiming = false;
  Steer(Rotate(Normalize(self_.position - enemy->position), runAwayRandomnessAngle_));
}

void HollinAIController::RunAwayFromKillzoneState() {
  const std::optional<float> margin = ZoneMargin();
  if (!margin || *margin >= currentProfile_.RunFromKillZoneDistanceUntil) return Enter(HollinAIState::Idle);
  autoAim = false;
  shoot = false;
  aiming = false;
  // The zone is read again without a check, relying on the senses to give the same answer within a
  // step as they gave ZoneMargin.
  Steer(Senses()->Zone()->centre - self_.position);
}

void HollinAIController::RunAwayFromGrenadeState() {
  const std::optional<BotGrenade> grenade = GetClosestGrenade();
  // The same distance starts and ends this flight, and the state also ends when the grenade is
  // gone.
  if (!grenade || engine::Vec2::Distance(self_.position, grenade->position) >= grenade->radius * GrenadeDangerRadii)
    return Enter(HollinAIState::Idle);
  autoAim = false;
  shoot = false;
  aiming = false;
  Steer(self_.position - grenade->position);
}

void HollinAIController::CollectCrateState() {
  const HollinAIProfile& p = currentProfile_;
  const BotCharacter* enemy = GetNearestPlayer();
  if (!enemy) return Enter(HollinAIState::Idle);
  const float d = engine::Vec2::Distance(self_.position, enemy->position);
  if (d < p.CollectCratesMinimumEnemyDistance) return Enter(HollinAIState::Idle);
  const std::optional<engine::Vec2> pickup = GetClosestPowerUpPickup();
  const std::optional<engine::Vec2> crate = GetClosestCrate();
  // Zero only fills in for a missing target; the tests below check that the target exists before
  // they use its distance.
  const float toPickup = pickup ? engine::Vec2::Distance(self_.position, *pickup) : 0;
  const float toCrate = crate ? engine::Vec2::Distance(self_.position, *crate) : 0;
  const bool worth = (pickup || crate) && (!pickup || toPickup <= d) && (!crate || toCrate <= d);
  if (!worth) return Enter(HollinAIState::Idle);

  // On equal distances the pickup wins, as it needs no shooting. Past this branch a crate must
  // exist, so the code below can dereference it.
  if (pickup && (!crate || toPickup <= toCrate)) {
    aiming = false;
    autoAim = false;
    Steer(*pickup - self_.position);
  } else if (toCrate <= WeaponRange()) {
    // Within range the bot stands still and shoots the crate each time the cooldown ends.
    if (shootingTimer_ > shootingDelay_ && !isLocked) {
      aiming = true;
      autoAim = true;
      shootingTimer_ = 0;
      shootingDelay_ = random_.Range(p.DelayBetweenShotsMin, p.DelayBetweenShotsMax);
      shoot = true;
      shotAsked_ = true;
      AimAt(*crate);
    }
  } else {
    aiming = false;
    autoAim = false;
    Steer(*crate - self_.position);
  }
}

// A stuck bot heading right along (1, 0) is turned to (0, -1) and digs down if its name starts
// with A, code 65, or to (0, 1) and goes up if it starts with B, code 66.
void HollinAIController::Steer(engine::Vec2 direction) {
  engine::Vec2 along = Normalize(direction);
  // Each bot always turns the same way, so it does not dither between two sides of an obstacle.
  if (stuckState_) along = Rotate(along, FirstCharacterCode(self_.name) % 2 == 1 ? -90.0f : 90.0f);
  horizontal = along.x;
  digDirVector = along;
  canDig = true;
}

void HollinAIController::AimAt(engine::Vec2 target) {
  aimDirection_ = Rotate(Normalize(target - self_.position), randomAngle * 0.5f);
}

void HollinAIController::StepJetpack() {
  const float threshold = currentProfile_.JetpackUsageCapacityTreshold;
  const float fuel = self_.jetpackFuelFraction;
  // Fuel refills only after a pause without thrust. Pressing again as soon as a sip of refill lifts the
  // fuel over the threshold would burn it in one-step hops that restart the pause each time, and the bot
  // could never fly again: after running low it waits for a full tank.
  if (refuelling_ && fuel >= FullTank) refuelling_ = false;
  // A press needs a released pack, so jumpAsked_ marks only the step in which thrust begins.
  if (fuel > threshold && digDirVector.y > JetpackLift && !jumping && !refuelling_) {
    jumpAsked_ = true;
    jumping = true;
  } else if (jumping && (digDirVector.y <= JetpackLift || fuel <= threshold)) {
    jumping = false;
    // Only running low demands a full tank: with a threshold of 0.2, letting go at 0.2 blocks the
    // pack until it is full, while letting go at 0.6 because the path levelled out allows a new
    // press at once.
    refuelling_ = fuel <= threshold;
  }
}

// Infinity stands for an unlimited weapon, so callers can compare distances without a special
// case.
float HollinAIController::WeaponRange() const {
  return self_.weaponMaxDistance > 0 ? self_.weaponMaxDistance : std::numeric_limits<float>::infinity();
}

// Nearness is measured to the grenade's centre, whatever its radius. With none in flight the
// result is empty.
std::optional<BotGrenade> HollinAIController::GetClosestGrenade() const {
  std::optional<BotGrenade> closest;
  float best = std::numeric_limits<float>::infinity();
  for (const BotGrenade& grenade : Senses()->Grenades()) {
    const float distance = engine::Vec2::Distance(self_.position, grenade.position);
    if (distance < best) {
      best = distance;
      closest = grenade;
    }
  }
  return closest;
}

namespace {
// Starting from infinity means any real distance beats it, and the strict comparison keeps the
// first of equally near points. An empty list gives nothing.
std::optional<engine::Vec2> Closest(engine::Vec2 from, const std::vector<engine::Vec2>& points) {
  std::optional<engine::Vec2> closest;
  float best = std::numeric_limits<float>::infinity();
  for (engine::Vec2 point : points) {
    const float distance = engine::Vec2::Distance(from, point);
    if (distance < best) {
      best = distance;
      closest = point;
    }
  }
  return closest;
}
}  // namespace

std::optional<engine::Vec2> HollinAIController::GetClosestPowerUpPickup() const {
  return Closest(self_.position, Senses()->Pickups());
}

std::optional<engine::Vec2> HollinAIController::GetClosestCrate() const {
  return Closest(self_.position, Senses()->Crates());
}

}  // namespace bb
