/*
 * Runs one character on every client: the owner's copy reads input, moves, aims and fires, while
 * the others follow the values in sync_ and the remote calls. Start settles the id and the
 * ownership, RestartPlayer then loads look, stats and weapon, and Update and FixedUpdate do
 * nothing until started_ is set. FixedUpdate turns one step of input into movement and fire;
 * Update runs the timers and turns hit points below 1 into a death. Shooting, melee and grenades
 * go out through Send and run locally when it refuses, so a scene without a network uses the same
 * methods.
 */
#include "match/character/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ProtoData.h"
#include "data/ProtoDataLoader.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/GameManager.h"
#include "match/bots/HollinAIController.h"
#include "match/bots/SceneBotSenses.h"
#include "match/character/CharacterMatch.h"
#include "match/weapons/MeleeWeapon.h"
#include "match/weapons/Weapon.h"
#include "match/weapons/WeaponSettings.h"

namespace bb {
namespace {

constexpr float Degrees = 180.0f / std::numbers::pi_v<float>;
// How long the look flashes after a hit.
constexpr float FlashSeconds = 0.12f;
// A landing slower than this raises no dust.
constexpr float DustFallSpeed = 4.0f;
constexpr float FootstepSeconds = 0.3f;
constexpr int SeedLimit = 2147483647;

// The empty check must come first: a range from 0 to 0 has no valid index to draw.
void PlayOneOf(const std::vector<std::string>& sounds, engine::Vec2 where) {
  if (sounds.empty()) return;
  engine::Sounds::PlayAt(sounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))],
                         where);
}

// Loads the local data when no table is in memory yet. A failure is logged and gives no row, and
// the callers then keep the authored numbers: MountWeapon stays with the authored weapon settings
// and Start leaves the look's maximum health in place.
std::optional<HeroStatData> HeroRow(int heroType) {
  std::shared_ptr<ProtoData> data = ProtoData::Instance();
  if (!data) {
    try {
      ProtoDataLoader::Instance().LoadLocalData();
    } catch (const std::exception& e) {
      engine::Log::Error("Character", "no game data for the hero's stats: {}", e.what());
      return std::nullopt;
    }
    data = ProtoData::Instance();
  }
  try {
    return data->GetHeroStatData(static_cast<HeroType>(heroType));
  } catch (const std::exception& e) {
    engine::Log::Error("Character", "no stats row for hero {}: {}", heroType, e.what());
    return std::nullopt;
  }
}

// The item a pickup call names: entry `id` of the map's spawnable list when it came from no spawn point
// (-1), else what that point spawns. Both numbers come from the network, so each is checked.
template <typename Points>
std::optional<std::string> ItemName(std::string_view kind, int id, int spawnPoint,
                                    const std::vector<std::string>& spawnable, const Points& points) {
  if (spawnPoint == -1) {
    if (id < 0 || id >= static_cast<int>(spawnable.size())) {
      engine::Log::Warning("Character", "{} {} is not one of the map's {}", kind, id, spawnable.size());
      return std::nullopt;
    }
    return spawnable[static_cast<std::size_t>(id)];
  }
  // From here on `id` plays no part; the point's own item decides, so the index is the number to
  // check.
  if (spawnPoint < 0 || spawnPoint >= static_cast<int>(points.size())) {
    engine::Log::Warning("Character", "{} point {} is not one of the map's", kind, spawnPoint);
    return std::nullopt;
  }
  return points[static_cast<std::size_t>(spawnPoint)].onlySpawnThisHere;
}

}  // namespace

// ---- Who and what --------------------------------------------------------------------------------------

PlayerInstance* PlayerController::playerInstance() const {
  CharacterMatch* m = match.get();
  return m ? m->GetPlayerInstance(playerId_) : nullptr;
}

bool PlayerController::invulnerable() const {
  // Protection lasts while the timer is below this duration, and Tick advances the timer only
  // while the match runs, so waiting for the start uses none of it. Without a match the duration
  // is 0, and a timer at 0 or more gives no protection.
  const float duration = match ? match->InvulnerabilityDuration() : 0.0f;
  return curInvulnerability < duration;
}

void PlayerController::SetHealth(int value) {
  if (sync_) sync_->SetHealth(value);
}

// Returns the first entry of the current hero type, as a pointer into `characters`: it must not be
// kept across a change of that list.
const PlayerController::Character* PlayerController::character() const {
  for (const Character& c : characters)
    if (c.data.heroType == currentHeroType) return &c;
  return nullptr;
}

Weapon* PlayerController::curWeapon() const { return weapon_.get(); }

int PlayerController::facing() const { return transform().localScale.x < 0 ? -1 : 1; }

bool PlayerController::protectionShown() const {
  return protectionIndicator && protectionIndicator->activeSelf();
}

bool PlayerController::MatchRunning() const { return match && match->GameStarted() && !match->IsGameOver(); }
bool PlayerController::GameOver() const { return match && match->IsGameOver(); }

engine::Vec2 PlayerController::Position() const { return transform().position().xy(); }

// The height aim is measured from. TakeAim and AutoAim store mousePos as the unit aim plus this
// height, and AimRotation measures back from the weapon handler; using the body's height in one of
// them would tilt the gun by the difference.
float PlayerController::MountY() const {
  return weaponHandler ? weaponHandler->transform().position().y : transform().position().y;
}

shooter::ControlSet* PlayerController::Controls() const {
  return isPlayerOurs_ && match ? match->Controls() : nullptr;
}

HollinAIController* PlayerController::Brain() const { return dynamic_cast<HollinAIController*>(Source()); }

shooter::InputSource* PlayerController::Source() const {
  // The order decides who drives. An explicitly set `input` comes first, which is how DriveByBrain
  // takes over a human's character; then the local controls, then a bot's brain. With none of them
  // the result is null and FixedUpdate steps with empty input.
  if (input) return input.get();
  if (isPlayerOurs_) return Controls();
  if (isBot_ && ai) return ai.get();
  return nullptr;
}

// False means that nothing was sent: there is no context, the object has no network id, or the
// context refused. Callers use that to run the method locally, so a true result must not be
// followed by a local run on top.
bool PlayerController::Send(const char* method, net::CallTarget to, std::vector<net::Value> args) {
  MatchContext* context = match ? match->context() : MatchContext::For(gameObject());
  return context != nullptr && context->ViewIdOf(gameObject()) != 0 && context->SendCall(gameObject(), method, to, std::move(args));
}

void PlayerController::SendUpdateOthers(net::CallTarget to) {
  const int values[4] = {hp(), maxHealth(), shield, powerUpsPickedUp()};
  // When sending fails, the values are applied here if the target would have included this client.
  // For the two Others targets nothing is done, as this client is where the values came from.
  if (!Send(CharacterCalls::UpdateOthers, to, {values[0], values[1], values[2], values[3]}) &&
      to != net::CallTarget::Others && to != net::CallTarget::OthersBuffered)
    UpdateOthers(values[0], values[1], values[2], values[3]);
}

// ---- Lifecycle -----------------------------------------------------------------------------------------

void PlayerController::Awake() {
  if (!match) match = CharacterMatch::For(gameObject());
}

void PlayerController::FindParts() {
  // The prefab adds the controller first (its step reads input before the movement moves), so the
  // movement and the sync are looked up once everything is built.
  if (!movement_) movement_ = GetComponent<shooter::Movement>();
  // FindParts runs from Start, RestartPlayer and SetAsPreview, so this guard also keeps the
  // listener from being added twice. Losing health restarts the quiet time before regeneration
  // through it.
  if (!sync_) {
    sync_ = GetComponent<CharacterSync>();
    if (sync_) {
      engine::Ref<PlayerController> self(this);
      sync_->onHealthLowered.AddListener([self] {
        if (self) self->regeneration.Restart();
      });
    }
  }
}

void PlayerController::OnEnable() {
  if (match && !forPreview) match->Join(*this);
}

void PlayerController::OnDisable() {
  if (match) match->Leave(*this);
}

void PlayerController::OnDestroy() {
  if (match) match->Leave(*this);
  // The listener is removed from the context Start subscribed to, which is why that context is
  // remembered. It may be gone before the character, hence the check.
  if (MatchContext* context = ownershipContext_.get(); context && ownershipListener_ != 0)
    context->onOwnershipChanged.RemoveListener(ownershipListener_);
}

void PlayerController::Start() {
  FindParts();
  if (forPreview) return;
  if (!match) match = CharacterMatch::For(gameObject());
  // OnEnable may have run before a match was found, so the character joins again here; Join drops
  // an earlier entry.
  if (match && isActiveAndEnabled()) match->Join(*this);
  MatchContext* context = match ? match->context() : MatchContext::For(gameObject());
  if (auto* pool = match ? match->Effects() : nullptr) pool->Spawn(spawnEffect, transform().position());

  // Who this is: a bot takes its id from its spawn data, a human is its owner's actor.
  const int viewId = context ? context->ViewIdOf(gameObject()) : 0;
  const net::ObjectInfo* info = viewId != 0 && context->room() ? context->room()->FindObject(viewId) : nullptr;
  if (info != nullptr) {
    // Owner 0 marks an object of the room and not of a player, here a bot. Its id is the first
    // value of its spawn data, and without a readable one the id becomes -1.
    const bool roomObject = info->owner == 0;
    if (roomObject) {
      const std::vector<net::Value> spawn = context->SpawnDataOf(gameObject());
      const auto id = spawn.empty() ? std::nullopt : net::FromValue<int>(spawn.front());
      playerId_ = id.value_or(-1);
    } else {
      playerId_ = info->owner;
    }
  } else {
    playerId_ = localPlayerId;
  }
  // Without a context or a network id nobody else can drive the character, so this copy does.
  owner_ = context == nullptr || viewId == 0 || context->Drives(gameObject());
  // Needs playerId_ and owner_ settled: the player record is looked up by the id, and the weapon
  // mounted inside gets both of them. It also sets isBot_ and isPlayerOurs_, which the steps below
  // branch on.
  RestartPlayer();
  // Until the first aim the gun points the way the character faces.
  if (sync_ && sync_->lastAimPos == engine::Vec3{}) {
    sync_->lastAimPos = {static_cast<float>(facing()), 0, 0};
    sync_->mousePos = {transform().position().x + static_cast<float>(facing()), MountY(), 0};
  }
  // A brain sitting on a character that is not a bot is switched off here and stays off until
  // DriveByBrain enables it. A bot without a record gets profile -1.
  if (isBot_ && ai) {
    const PlayerInstance* record = playerInstance();
    ai->disableAi = match && match->DisableAi();
    ai->InitializeBot(playerId_, record ? record->aiProfileId : -1, match ? match->MatchSeed() : 0);
    WireSenses();
  } else if (ai) {
    ai->SetEnabled(false);
  }

  if (movement_) movement_->isOwner = owner_;
  if (sync_ && context) {
    engine::Ref<MatchContext> ctx(context);
    sync_->roomClock = [ctx] { return ctx ? ctx->ServerTime() : 0.0; };
  }
  if (owner_) {
    if (context && context->room()) context->room()->SetStreamsPerSecond(30);
  } else if (auto* body = GetComponent<engine::Rigidbody2D>()) {
    // The copy's own physics must not move a body that another client drives. OnOwnershipChanged
    // loosens this to a rotation freeze when the character changes hands.
    body->SetConstraints(engine::FreezeAll);
  }
  if (isPlayerOurs_) {
    // Our own character replaces the look's maximum health, set in RestartPlayer, with the one for
    // its level. The other clients cannot tell this happened, so the numbers are sent below,
    // buffered for those who join later.
    if (heroStats_) {
      const int hitPoints = heroStats_->HpAtLevel(level_);
      if (sync_) sync_->maxHealth = hitPoints;
      SetHealth(hitPoints);
    }
    SendUpdateOthers(net::CallTarget::AllBuffered);
    if (auto* camera = match ? match->Camera() : nullptr) camera->Follow(&gameObject());
  }
  if (context) {
    // A new master takes over the room's characters (bots) at once, and a leaving one lets them go.
    engine::Ref<PlayerController> self(this);
    ownershipListener_ = context->onOwnershipChanged.AddListener([self](bool) {
      if (self) self->OnOwnershipChanged();
    });
    ownershipContext_ = context;
  }
  if (match) match->OnCharacterStarted(*this);
  if (GameManager* manager = GameManager::For(context)) manager->AddCharacter(*this);
  // Set last, so that no Update or FixedUpdate works on a half-prepared character.
  started_ = true;
}

// Only empties the hit points; the death itself follows when Tick finds them below 1, and there
// the other clients are told as well. The dealer is stored first because Die() reads it to decide
// whom the death counts for.
void PlayerController::Die(int killerId) {
  if (!owner_ || isDead) return;
  lastDamageDealer = killerId;
  SetHealth(0);
}

void PlayerController::SpawnAt(engine::Vec3 feet) {
  // `feet` is a point on the ground while positions are body centres. With a feetOffset of 0.5,
  // feet at y 2 put the centre at 2.55; the extra 0.05 keeps the body from starting inside the
  // ground.
  const engine::Vec2 at{feet.x, feet.y + feetOffset + 0.05f};
  if (auto* m = movement_.get(); m && m->hasRigidbody()) {
    m->SetPosition(at);
    m->SetVelocity({});
  }
  transform().SetPosition({at.x, at.y, 0});
  // The sync's position is moved along, so it does not keep the old place as its own.
  if (sync_) sync_->networkPos = at;
}

void PlayerController::SetDisableAi(bool disabled) {
  if (ai) ai->disableAi = disabled;
}

void PlayerController::DriveByBrain(int aiProfileId) {
  if (!ai) return;
  ai->SetEnabled(true);
  ai->disableAi = match && match->DisableAi();
  ai->InitializeBot(playerId_, aiProfileId, match ? match->MatchSeed() : 0);
  WireSenses();
  // Making the brain the explicit input puts it ahead of the local controls in Source. FixedUpdate
  // compares the same two pointers to know that the senses need refreshing although the character
  // is no bot.
  input = ai.get();
}

void PlayerController::OnOwnershipChanged() {
  MatchContext* context = ownershipContext_.get();
  if (!context || context->ViewIdOf(gameObject()) == 0) return;
  const bool drives = context->Drives(gameObject());
  // The event concerns the whole context, so many calls change nothing for this character; the
  // work below is done on a real change of driver.
  if (drives == owner_) return;
  owner_ = drives;
  if (movement_) movement_->isOwner = owner_;
  if (auto* body = GetComponent<engine::Rigidbody2D>(); body && !isDead)
    body->SetConstraints(owner_ ? engine::FreezeRotation : engine::FreezeAll);
  // The weapon holds its own ShotOwner, filled in by MountWeapon, so the new ownership has to be
  // written there too.
  if (Weapon* w = weapon_.get()) w->owner.mine = owner_;
  if (owner_ && context->room()) context->room()->SetStreamsPerSecond(30);
  // A dead character's destruction is its driver's to schedule.
  if (owner_ && isDead && destroyIn_ < 0) destroyIn_ = 1;
}

void PlayerController::WireSenses() {
  auto* senses = GetComponent<SceneBotSenses>();
  if (!senses) return;
  // The hooks hold checked references, because the senses may ask after the character or the match
  // is gone; the answers are then "not running" and "no zone".
  engine::Ref<PlayerController> self(this);
  senses->matchRunning = [self] { return self && self->MatchRunning(); };
  // Replaces the collider-based guess of SceneBotSenses with the real id, life and hit points. An
  // object without a controller keeps the defaults of BotCharacter apart from its position.
  senses->describeCharacter = [](const engine::GameObject& object) {
    BotCharacter c;
    c.position = object.transform().position().xy();
    if (auto* other = object.GetComponent<PlayerController>()) {
      c.id = other->playerId();
      c.alive = other->alive();
      c.hp = other->hp();
    }
    return c;
  };
  if (match) {
    engine::Ref<CharacterMatch> m = match;
    senses->zone = [m]() -> std::optional<BotZone> { return m ? m->Zone() : std::nullopt; };
  }
}

void PlayerController::UpdateSenses() {
  auto* senses = GetComponent<SceneBotSenses>();
  if (!senses) return;
  const PlayerInstance* record = playerInstance();
  senses->body.name = record ? record->playerName : std::string();
  senses->body.alive = !isDead;
  // The same strict comparison as in OwnerThrowGrenade, so a bot is not told a grenade is ready in
  // a step where the throw would still be refused.
  senses->body.grenadeLoaded = grenadeTimer > grenadeLoadTime;
  senses->body.jetpackFuelFraction = jetpackFuelCapacity > 0 ? jetpackCurrentFuel / jetpackFuelCapacity : 0;
  senses->body.weaponMaxDistance = weapon_ ? weapon_->settings.maxDistance : 0;
}

void PlayerController::RestartPlayer() {
  FindParts();
  PlayerInstance* record = playerInstance();
  isBot_ = record ? record->isBot : false;
  isPlayerOurs_ = record ? record->isMine : false;
  if (record) {
    currentHeroType = static_cast<int>(record->heroType);
    level_ = std::max(1, record->level);
    if (isBot_ && ai) ai->SetProfile(record->aiProfileId);
  }
  if (record && dress) dress(*this, record->cosmeticItems.hat);
  // The largest float stands for a grenade that is ready from the start. Tick leaves this value
  // alone, and the first throw replaces it with 0.
  grenadeTimer = std::numeric_limits<float>::max();
  jetpackCurrentFuel = jetpackFuelCapacity;
  if (sync_) sync_->powerUpsPickedUp = 0;
  ShowLook(currentHeroType);
  if (const Character* look = character()) {
    if (sync_) sync_->maxHealth = look->data.maxHealth;
    SetHealth(look->data.maxHealth);
    if (movement_) {
      movement_->moveSpeed = look->data.moveSpeed;
      movement_->jumpForce = look->data.jumpForce;
    }
  }
  DisarmItem();
  // Must come before the weapon: MountWeapon reads heroStats_ and level_ to scale the settings,
  // and an old row would give the previous hero's numbers.
  heroStats_ = HeroRow(currentHeroType);
  EquipStartingWeapon();
}

void PlayerController::ShowLook(int heroType) {
  // The second test matters when two entries share a hero type: only the first, the one
  // character() returns, is shown.
  for (const Character& c : characters)
    if (c.root) c.root->SetActive(c.data.heroType == heroType && &c == character());
}

void PlayerController::DisarmItem() {
  if (auto* w = weapon_.get()) engine::GameObject::Destroy(w->gameObject());
  // Clearing the reference at once means that code later in the same frame sees no weapon,
  // whenever the destroyed object actually goes.
  weapon_.Reset();
}

// The old weapon goes first, even when there is no handler to mount the new one on. Everything a
// shot needs from the character is handed over here, so a value that changes later, such as
// ownership, must be passed on by whoever changes it.
void PlayerController::MountWeapon(const shooter::WeaponData& data) {
  DisarmItem();
  if (!weaponHandler) return;
  WeaponSettings settings = AuthoredWeaponSettings(data);
  if (heroStats_) settings = HeroWeaponSettings(data, *heroStats_, level_);
  // The qualified name is needed: inside the class, the member of the same name hides the free
  // function.
  Weapon& weapon = bb::MountWeapon(*weaponHandler, data, std::move(settings));
  weapon.owner = ShotOwner{playerId_, engine::Ref<engine::GameObject>(&gameObject()), owner_};
  weapon.world.pool = match ? match->Effects() : nullptr;
  weapon.world.hooks = this;
  if (const GameMapLayout* map = match ? match->Map() : nullptr) {
    // One positive extent is enough to count as bounded; a map with both at 0 leaves the weapon
    // without bounds.
    weapon.world.hasBounds = map->bounds.x > 0 || map->bounds.y > 0;
    weapon.world.bounds = map->bounds;
    weapon.world.boundOffset = map->boundOffset;
  }
  weapon.localHuman = isPlayerOurs_;
  engine::Ref<PlayerController> self(this);
  // The weapon decides when a shot leaves and calls back: onShoot sends the shot to the clients,
  // and onAcknowledge ends the pending request and locks the aim. Both check that the character
  // still exists.
  weapon.onShoot = [self](engine::Vec2 aim) {
    if (self) self->OwnerShootCommand(aim);
  };
  weapon.onAcknowledge = [self] {
    if (self) self->AckShooting();
  };
  weapon_ = &weapon;
}

void PlayerController::EquipStartingWeapon() {
  const Character* look = character();
  if (look == nullptr || look->data.startingWeapon.empty()) return;
  const shooter::WeaponData* data = shooter::FindWeaponData(weaponDatas, look->data.startingWeapon);
  if (data == nullptr) {
    engine::Log::Warning("Character", "no weapon named '{}' to start with", look->data.startingWeapon);
    return;
  }
  MountWeapon(*data);
  if (auto* melee = meleeWeapon.get()) {
    melee->hooks = this;
    melee->pool = match ? match->Effects() : nullptr;
  }
}

// ---- Every frame ---------------------------------------------------------------------------------------

void PlayerController::Update() {
  if (!started_) return;
  Tick(engine::Time::deltaTime());
}

void PlayerController::Tick(float dt) {
  digTimer += dt;
  if (grenadeTimer < std::numeric_limits<float>::max()) grenadeTimer += dt;
  // Step zeroes this delay whenever it burns fuel, so refilling starts after jetpackReloadDelay
  // seconds without thrust. Fuel is counted in seconds of thrust: a tank of 2 burns for 2 seconds
  // and, at 0.5 per second, refills in 4.
  jetpackCurrentDelay += dt;
  if (jetpackCurrentFuel < jetpackFuelCapacity && jetpackCurrentDelay > jetpackReloadDelay)
    jetpackCurrentFuel = std::min(jetpackFuelCapacity, jetpackCurrentFuel + dt * jetpackReloadPerSecond);

  // Keyboard emotes, read once a frame (also before the match starts).
  if (isPlayerOurs_ && owner_ && !isDead && !(match && match->MenuOpen())) {
    // Keys 1, 2 and 3 send emotes 0, 1 and 2, relying on SDL's scancodes for the digits being
    // consecutive.
    for (int emote = 0; emote < 3; ++emote)
      if (engine::Input::GetKeyDown(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + emote)))
        if (!Send(CharacterCalls::Emote, net::CallTarget::All, {emote})) Emote(emote);
  }

  // Development key: a tenth of the health off, to try regeneration and death by hand.
  if (isPlayerOurs_ && engine::Input::GetKeyDown(SDL_SCANCODE_F))
    SetHealth(hp() - static_cast<int>(healPerSecondMultiplier * static_cast<float>(maxHealth())));

  // Every client heals its own copy of the character, and the owner then sends its numbers, so
  // small differences in frame timing between the copies do not last.
  const int heal = regeneration.Step(dt, hp(), maxHealth(), isDead, healTresholdSeconds, healPerSecondMultiplier);
  if (heal > 0) {
    // The cap belongs here because Step does not apply it: at 96 of 100 a heal of 10 gives 100.
    if (sync_) sync_->hp = std::min(maxHealth(), hp() + heal);
    if (match) match->OnHealed(*this);
    if (owner_) SendUpdateOthers(net::CallTarget::All);
  }

  if (shooter::ControlSet* controls = Controls()) {
    // The progress runs down from 1 to 0: with a load time of 4 seconds, 1 second after the throw
    // shows 0.75. A ready grenade shows 0, which also keeps the huge starting value of the timer
    // out of the division.
    const bool cooling = grenadeTimer < grenadeLoadTime;
    controls->SetGrenadeProgress(cooling, cooling ? (grenadeLoadTime - grenadeTimer) / grenadeLoadTime : 0.0f);
  }
  if (forPreview) return;

  if (auto* effect = jetpackEffect.get()) {
    // Fuel is burnt in Step, which FixedUpdate runs for the owner alone; on another client the
    // flame therefore follows the synced jump button.
    const bool firing = jetpackCurrentFuel > 0 && jumpPressed();
    if (effect->activeSelf() != firing) effect->SetActive(firing);
  }

  if (!isDead) {
    const float duration = match ? match->InvulnerabilityDuration() : 0.0f;
    if (curInvulnerability < duration) {
      if (MatchRunning()) curInvulnerability += dt;
      if (auto* indicator = protectionIndicator.get()) indicator->SetActive(true);
    } else if (auto* indicator = protectionIndicator.get()) {
      indicator->SetActive(false);
    }
    shooter::Movement* m = movement_.get();
    if (sync_ && m) sync_->isFalling = m->velocity().y < 0;
    if (owner_) {
      DeadZoneTick(dt);
      // Through a hole cut to the bottom of the map there is nothing left to land on: the fall kills, as
      // the zone does, instead of leaving the character falling for ever.
      if (const GameMapLayout* map = match ? match->Map() : nullptr;
          map && map->bounds.y > 0 && Position().y < map->boundOffset.y - map->bounds.y - fallOutMargin)
        Die(playerId_);
      if (isBot_ && !GameOver() && sync_) sync_->mousePos = sync_->nMousePos;
      if (auto* melee = meleeWeapon.get()) melee->Tick(dt);
      // Die() on a victim raises the chain and refills this delay on its dealer. With the default
      // window of 3 seconds, kills at 0 and 2 seconds make a chain of 2; it runs out at 5, so a
      // kill at 6 counts as 1 again.
      if (curMultikillDelay > 0) curMultikillDelay -= dt;
      if (curMultikillDelay <= 0) curMultikill = 0;
    } else if (sync_) {
      xInput = sync_->xInput;
      // The synced aim is relative to the character. Adding this copy's own position each frame
      // keeps the gun on the right direction while the copy moves.
      const engine::Vec3 aim = sync_->nLastAimPos;
      sync_->mousePos = {aim.x + transform().position().x, aim.y + MountY(), aim.z};
    }
    if (m) {
      m->horizontalInput = xInput;
      const bool nowGrounded = m->grounded();
      // Uses the greatest downward speed of the fall, because the velocity may already be 0 in the
      // frame that touches ground. The test must stay ahead of the next line, which clears that
      // speed. A fall at 6 raises dust, a step down at 3 does not.
      if (nowGrounded && !lastFrameGrounded && fallSpeed_ > DustFallSpeed) Land();
      fallSpeed_ = nowGrounded ? 0.0f : std::max(fallSpeed_, -m->velocity().y);
      lastFrameGrounded = nowGrounded;
      if (nowGrounded) lastGroundedTime = engine::Time::time();
    }
    if (auto* handler = weaponHandler.get()) {
      const bool hide = meleeWeapon && meleeWeapon->IsAttacking();
      if (handler->activeSelf() == hide) handler->SetActive(!hide);
    }
    // Facing goes first, as AimRotation corrects its angle by the side the character faces. Copies
    // skip it, since turning is the owner's decision.
    if (owner_) Facing();
    AimRotation();
  }

  // The one place where a character becomes dead, whatever emptied its hit points, and isDead
  // makes it happen once. Each client reaches this from its own copy of the hit points; the owner
  // sends its values along so that the others get here too.
  if (hp() < 1 && !isDead) {
    isDead = true;
    if (!GameOver()) DisarmItem();
    if (owner_) {
      SendUpdateOthers(net::CallTarget::All);
      if (isPlayerOurs_ && !GameOver() && match) match->SetLocalPlayerDead();
    }
    Die();
  }
  // Below 0 means that nothing is scheduled; Die() sets 1 on the owner, which leaves the body
  // lying for a second. The drop comes before the destruction because it uses the body's position.
  // If the context does not destroy the object, it is destroyed locally.
  if (destroyIn_ >= 0) {
    destroyIn_ -= dt;
    if (destroyIn_ < 0) {
      LeaveDrop();
      MatchContext* context = match ? match->context() : nullptr;
      if (!(context && context->Destroy(gameObject()))) engine::GameObject::Destroy(gameObject());
    }
  }
  Animate(dt);
}

void PlayerController::Facing() {
  shooter::ControlSet* controls = Controls();
  // While aiming, the target's side decides and not the walking direction, so the character can
  // walk backwards and shoot. A target straight above or below keeps the current side.
  const bool aimingNow = aiming || aimLocked_ || autoAiming_ || (controls && (controls->aiming() || controls->aimLocked()));
  float sign = transform().localScale.x < 0 ? -1.0f : 1.0f;
  const float x = transform().position().x;
  if (aimingNow) {
    if (mousePos().x > x) sign = 1;
    else if (mousePos().x < x) sign = -1;
  } else if (xInput > 0) {
    sign = 1;
  } else if (xInput < 0) {
    sign = -1;
  }
  transform().localScale = {sign, 1, 1};
}

void PlayerController::AimRotation() {
  auto* handler = weaponHandler.get();
  if (!handler) return;
  const engine::Vec3 from = handler->transform().position();
  engine::Vec2 d = (mousePos() - from).xy();
  d = d.Length() <= 0.00001f ? engine::Vec2{} : d.Normalized();
  float angle = std::atan2(d.y, d.x) * Degrees;
  // Facing left is a scale of -1, which mirrors the gun as well. Aiming straight left gives 180
  // degrees, plus 180 is a full turn, so the unturned but mirrored gun points left.
  if (facing() < 0) angle += 180;
  handler->transform().localRotation = angle;
  if (auto* reticle = targetReticle.get()) {
    shooter::ControlSet* controls = Controls();
    const bool show = controls && controls->controlScheme() == shooter::ControlScheme::AimReticle;
    if (reticle->activeSelf() != show) reticle->SetActive(show);
    // Places the reticle 3 units out along the gun's angle and half a unit up: at 90 degrees it
    // sits at (0, 3.5).
    const engine::Vec2 r = Rotated({3, 0}, angle);
    reticle->transform().localPosition = {r.x, r.y + 0.5f, 0};
  }
}

void PlayerController::Animate(float dt) {
  const Character* look = character();
  engine::Animator* animator = look ? look->animator.get() : nullptr;
  // Handled ahead of the animator check, so the tint also fades on a look without a running
  // animator. The frame in which the timer runs out puts the colour back to white.
  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    if (look && look->root)
      if (auto* sprite = look->root->GetComponent<engine::SpriteRenderer>())
        sprite->color = flashLeft_ > 0 ? engine::Color::FromBytes(255, 120, 120) : engine::Color::White();
  }
  if (!animator || !animator->isActiveAndEnabled()) return;
  shooter::Movement* m = movement_.get();
  const bool onGround = m ? m->grounded() : true;
  const bool walking = moving() && onGround && !jumpPressed() && !isFalling();
  animator->SetBool("Moving", walking);
  animator->SetBool("Dead", isDead);
  animator->SetBool("Falling", isFalling() || jumpPressed() || !onGround);
  animator->speed = walking ? std::fabs(xInput) : 1.0f;
  // Steps follow the stick: at full walk one sounds every 0.3 seconds, at half walk every 0.6.
  // Standing adds nothing, so a half-finished step is kept for the next walk.
  footstepTimer_ += walking ? dt * std::fabs(xInput) : 0.0f;
  if (footstepTimer_ >= FootstepSeconds && !look->data.footstepSounds.empty()) {
    footstepTimer_ = 0;
    const auto& sounds = look->data.footstepSounds;
    engine::Sounds::PlayAt(sounds[static_cast<std::size_t>(footstep_++) % sounds.size()], Position());
  }
}

void PlayerController::DeadZoneTick(float dt) {
  const GameMapLayout* map = match ? match->Map() : nullptr;
  if (!map || !map->deadZone) return;
  // After a hit the wait runs on inside and outside the zone, so leaving and coming back brings no
  // earlier hit. The wait is checked before the hit, so with a tick rate of 1 second the next hit
  // can land in the very frame that completes the second.
  if (doneDeadZone) {
    deadZoneTimer += dt;
    if (deadZoneTimer >= map->deadZoneTickRateSeconds) doneDeadZone = false;
  }
  // `match` needs no check here, as a map can only have come from one.
  if (!GameOver() && match->IsInAcid(Position()) && !doneDeadZone) {
    const engine::Vec2 at = Position();
    if (!Send(CharacterCalls::TriggerDeadZone, net::CallTarget::All, {at})) TriggerDeadZone(at);
    doneDeadZone = true;
    deadZoneTimer = 0;
  }
}

// ---- Every fixed step ----------------------------------------------------------------------------------

void PlayerController::FixedUpdate() {
  if (!started_ || forPreview) return;
  if (!owner_) return;
  // The brain decides from these senses when its input is taken below, so they have to be current
  // first.
  if (isBot_ || (ai && input.get() == ai.get())) UpdateSenses();
  shooter::InputSource* source = Source();
  const CharacterInput in = source ? source->TakeStepInput() : CharacterInput{};
  Step(in, engine::Time::fixedDeltaTime());
}

void PlayerController::Step(const CharacterInput& in, float step) {
  // Kept past this step: TryDig reads the stick and the dig button from it when a contact is
  // reported, and AckShooting reads whether the trigger is still held.
  last_ = in;
  if (isDead) return;
  if (isBot_ && !isPlayerOurs_) HandleBotInputs(in);
  else HandleInputs(in);
  shooter::Movement* m = movement_.get();
  if (m) m->horizontalInput = xInput;
  if (sync_) sync_->xInput = xInput;
  // Thrust depends on the held button and the fuel, not on whether the press also made a jump, so
  // the jetpack works in mid-air. The last bit of fuel gives one full step of thrust and is then
  // cut at 0.
  if (jumpPressed() && jetpackCurrentFuel > 0 && m) {
    jetpackCurrentDelay = 0;
    jetpackCurrentFuel = std::max(0.0f, jetpackCurrentFuel - step);
    m->FireJumpPack();
  }
  StepFire(in, step);
}

void PlayerController::HandleInputs(const CharacterInput& in) {
  shooter::Movement* m = movement_.get();
  const bool touching = touchingDestructible;
  if (m) {
    const bool rising = m->velocity().y > 0;
    // Rising or holding jump counts as being off the ground, even while a contact with the terrain
    // is still reported.
    grounded = !(rising || jumpPressed()) && (touching || m->grounded());
  }
  if (sync_) sync_->moving = m && m->velocity().x != 0 && xInput != 0;
  shooter::ControlSet* controls = Controls();
  if (match && match->MenuOpen()) {
    xInput = 0;
    return;
  }
  if (!MatchRunning()) {
    xInput = 0;
    // The release is still handled while the match is not running, or a button let go after the
    // end would remain pressed.
    if (!in.jumpHeld && jumpPressed()) JumpReleased();
    return;
  }
  // Saved before TakeAim overwrites them, so that a shot blocked by the tutorial can put the gun
  // back where it pointed.
  const engine::Vec3 previousAim = lastAimPos();
  const engine::Vec3 previousMouse = mousePos();
  // Remembers a tap until the weapon acknowledges it in AckShooting. Without it, a tap shorter
  // than the weapon's wait would be lost.
  if (in.shootPressed) shotRequested_ = true;
  xInput = in.walk;
  TakeAim(in.aim);
  shooting = shotRequested_ || in.shootHeld;
  aiming = in.aimHeld && !shooting;
  autoAiming_ = shooting && in.autoAim;
  if (shooting) regeneration.Restart();

  // Shooting with the stick at rest is blocked together with auto-aim, because it is also a shot
  // without an aim of the player's own.
  if (tutorialBlockAutoAim && shooting && (autoAiming_ || in.aim.SqrLength() == 0)) {
    shooting = shotRequested_ = autoAiming_ = false;
    if (controls) controls->SetShoot(false);
  }
  // The counterpart: it blocks shots and aiming with a direction of the player's own and lets
  // auto-aimed shots pass. The controls are reset too, or their next input would bring the same
  // aim back.
  if (tutorialBlockDragAim && (shooting || aiming) && !autoAiming_) {
    shooting = shotRequested_ = aiming = autoAiming_ = false;
    if (controls) {
      controls->SetAim(0, 0);
      controls->SetShoot(false);
      controls->SetAutoAim(false);
      controls->SetAiming(false);
    }
    if (sync_) {
      sync_->lastAimPos = previousAim;
      sync_->mousePos = previousMouse;
    }
  }
  if (autoAiming_) AutoAim();

  Weapon* w = weapon_.get();
  const bool weaponBusy = w && (w->FireState().Bursting() || w->FireState().AfterShootGoing());
  // The lock taken in AckShooting outlasts the trigger: it is released once no shot is wanted and
  // the weapon has finished its burst and the phase after it, so the gun does not swing away
  // mid-burst.
  if (!shooting && aimLocked_ && !weaponBusy) {
    aimLocked_ = false;
    if (controls) controls->UnlockAim();
    if (HollinAIController* brain = Brain()) brain->UnlockAim();
  }
  if (in.meleePressed) OwnerMeleeAttack();
  if (in.grenadePressed) OwnerThrowGrenade();
  // Press before release: when a quick tap puts both into one step, the jump is still made and the
  // button does not stay down.
  if (in.jumpPressed) JumpPressed();
  if (!in.jumpHeld && jumpPressed()) JumpReleased();
}

// The same path as HandleInputs without the tutorial blocks and the control set. A change to how
// aim, shots or jumps are handled there usually has to be made here as well.
void PlayerController::HandleBotInputs(const CharacterInput& in) {
  shooter::Movement* m = movement_.get();
  if (m) {
    const bool rising = m->velocity().y > 0;
    grounded = !(rising || jumpPressed()) && (touchingDestructible || m->grounded());
  }
  if (sync_) sync_->moving = m && m->velocity().x != 0 && xInput != 0;
  if ((match && match->MenuOpen()) || !MatchRunning()) {
    xInput = 0;
    if (!in.jumpHeld && jumpPressed()) JumpReleased();
    return;
  }
  if (in.shootPressed) shotRequested_ = true;
  xInput = in.walk;
  TakeAim(in.aim);
  shooting = shotRequested_ || in.shootHeld;
  aiming = in.aimHeld && !shooting;
  autoAiming_ = shooting && in.autoAim;
  if (shooting) regeneration.Restart();
  if (autoAiming_) AutoAim();
  Weapon* w = weapon_.get();
  const bool weaponBusy = w && (w->FireState().Bursting() || w->FireState().AfterShootGoing());
  if (!shooting && aimLocked_ && !weaponBusy) {
    aimLocked_ = false;
    if (HollinAIController* brain = Brain()) brain->UnlockAim();
  }
  if (in.meleePressed) OwnerMeleeAttack();
  if (in.grenadePressed) OwnerThrowGrenade();
  if (in.jumpPressed) JumpPressed();
  if (!in.jumpHeld && jumpPressed()) JumpReleased();
}

void PlayerController::TakeAim(engine::Vec2 stick) {
  if (!sync_) return;
  // While the aim is locked the stick is ignored, so all shots of a burst leave in the direction
  // of the acknowledged one.
  engine::Vec2 aim = aimLocked_ ? lockedAim_ : stick;
  // Without a stick the gun points the way the character walks (or last faced).
  if (aim.SqrLength() == 0) {
    const float walk = xInput > 0 ? 1.0f : (xInput < 0 ? -1.0f : static_cast<float>(facing()));
    aim = {walk, 0};
  }
  // Only the direction counts, not how far the stick is pushed: (0.3, 0.4) becomes (0.6, 0.8). For
  // a character at x 10 with its gun at height 2, mousePos is then (10.6, 2.8).
  const engine::Vec2 unit = aim.Normalized();
  sync_->lastAimPos = {unit.x, unit.y, 0};
  sync_->mousePos = {unit.x + transform().position().x, unit.y + MountY(), 0};
}

void PlayerController::AutoAim() {
  if (!match) return;
  Weapon* w = weapon_.get();
  AutoAimChoice choice;
  choice.range = w ? w->settings.maxAutoAimRange : 10.0f;
  choice.preferPlayerRange = autoAimPreferPlayerRange;
  choice.crateThreshold = autoAimCrateAimTreshold;
  std::vector<engine::Vec3> players, crates, dummies;
  for (PlayerController* other : match->Characters())
    if (other != this && !(isPlayerOurs_ && other->isPlayerOurs())) players.push_back(other->transform().position());
  for (engine::GameObject* crate : match->Crates()) crates.push_back(crate->transform().position());
  for (engine::GameObject* dummy : match->TutorialDummies()) dummies.push_back(dummy->transform().position());
  std::optional<engine::Vec3> target = ChooseAutoAimTarget(transform().position(), players, crates, dummies, choice);
  if (!target) return;
  // During a burst the stored point is used again, so the remaining shots do not jump to someone
  // who has come nearer. It is a position, not a character, so it does not follow a moving target.
  if (w && w->FireState().Bursting()) target = autoAimTarget;
  else autoAimTarget = *target;
  const engine::Vec3 from = weaponHandler ? weaponHandler->transform().position() : transform().position();
  engine::Vec2 d = (*target - from).xy().Normalized();
  HollinAIController* brain = Brain();
  // A bot's aim is turned by half the angle its brain draws, so it does not hit the exact centre
  // each time.
  if (isBot_ && brain) d = Rotated(d, brain->RandomAngle() / 2);
  if (sync_) {
    sync_->lastAimPos = {d.x, d.y, 0};
    sync_->mousePos = {d.x + transform().position().x, d.y + MountY(), 0};
  }
  // The direction is handed back to whatever gives the input, so the stick it reports agrees with
  // the gun.
  if (shooter::ControlSet* controls = Controls()) controls->SetAim(d.x, d.y);
  if (brain) brain->SetAim(d.x, d.y);
}

void PlayerController::StepFire(const CharacterInput& in, float step) {
  Weapon* w = weapon_.get();
  if (!w || GameOver() || (match && match->MenuOpen())) return;
  // A fixed step does not wait for Update, so the character and the gun are turned here again;
  // otherwise a shot could leave along the previous frame's direction.
  Facing();
  AimRotation();
  FireInput fire;
  // The raw press counts only if `shooting` survived the blocks in HandleInputs. The held flag
  // includes a remembered tap, so the weapon keeps seeing the request until it acknowledges it.
  fire.shootPressed = in.shootPressed && shooting;
  fire.shootHeld = shooting;
  fire.aiming = aiming;
  fire.aim = lastAimPos().xy();
  w->StepFireControl(step, fire);
}

// ---- Movement ------------------------------------------------------------------------------------------

void PlayerController::JumpPressed() {
  if (!MatchRunning()) return;
  // Set before the checks below, because the jetpack needs the held button even on a jump pad or
  // in the air, where no jump is made.
  if (sync_) sync_->jumpPressed = true;
  if (isOnJumpPad) return;
  shooter::Movement* m = movement_.get();
  if (m && m->grounded() && m->jumpAllowed()) {
    m->Jump();
    if (const Character* look = character()) PlayOneOf(look->data.jumpSounds, Position());
  }
}

void PlayerController::JumpReleased() {
  if (sync_) sync_->jumpPressed = false;
}

void PlayerController::Land() {
  const engine::Vec2 feet = Position() - engine::Vec2{0, feetOffset};
  if (auto* pool = match ? match->Effects() : nullptr) pool->Spawn("LandDust", feet);
  if (const Character* look = character()) PlayOneOf(look->data.landingSounds, feet);
}

void PlayerController::Teleport(engine::Vec3 newPos) {
  if (sync_) sync_->Teleport(newPos);
  else transform().SetPosition({newPos.x, newPos.y, 0});
}

void PlayerController::TryDig(const engine::Collision2D& collision) {
  if (!owner_ || isDead || forPreview) return;
  if (!(isPlayerOurs_ || isBot_ || input)) return;
  // Tick runs this timer and each cut zeroes it, so cuts stay at least digTreshold seconds apart
  // however many contacts are reported.
  if (digTimer < digTreshold) return;
  if (!engine::DestructibleTerrain::FromCollider(collision.collider)) {
    touchingDestructible = false;
    return;
  }
  touchingDestructible = true;
  const engine::Vec2 direction = last_.move;
  // A stick at rest gives no direction to place the cut along.
  if (!last_.dig || (direction.x == 0 && direction.y == 0)) return;
  digTimer = 0;
  const DigCut cut = DigCutFor(Position(), direction);
  // Counted before the test below, so cuts 1, 4, 7 and so on raise the dust.
  ++digs;
  if (match) match->OwnerDestructibleHit({cut.center.x, cut.center.y, 0}, cut.size, CutShape::Round);
  // Dust and the scrape now and then, not on every cut of a long tunnel.
  if (digs % 3 == 1) {
    if (auto* pool = match ? match->Effects() : nullptr) pool->Spawn("DigDust", {cut.center.x, cut.center.y, 0});
    engine::Sounds::PlayAt(digSound, cut.center);
  }
}

// ---- Owner commands ------------------------------------------------------------------------------------

void PlayerController::OwnerShootCommand(engine::Vec2) {
  const engine::Vec3 aim = mousePos();
  shooter::Movement* m = movement_.get();
  const engine::Vec2 position = m ? m->position() : Position();
  const engine::Vec2 velocity = m ? m->velocity() : engine::Vec2{};
  // Drawn once by the owner and sent with the shot. Each client passes the same seed, power-ups,
  // aim, position and velocity on, where a draw of its own would make the shots differ.
  const int seed = engine::Random::Range(0, SeedLimit);
  const int powerUps = powerUpsPickedUp();
  if (!Send(CharacterCalls::Shoot, net::CallTarget::All, {aim, position, velocity, powerUps, seed}))
    Shoot(aim, position, velocity, powerUps, seed);
}

void PlayerController::OwnerMeleeAttack() {
  MeleeWeapon* melee = meleeWeapon.get();
  // The owner's weapon decides whether a swing may start; the remote call then carries it out on
  // the clients without asking again.
  if (!melee || !melee->TryStartAttack()) return;
  if (!Send(CharacterCalls::MeleeAttack, net::CallTarget::All, {})) MeleeAttack();
}

void PlayerController::OwnerThrowGrenade() {
  if (grenadeTimer <= grenadeLoadTime) return;
  grenadeTimer = 0;
  if (!Send(CharacterCalls::ThrowGrenade, net::CallTarget::All, {})) ThrowGrenade();
}

// The weapon calls this when it accepts a shot. The request is used up, but `shooting` stays true
// while the trigger is held, so automatic fire goes on. The current aim is locked for the rest of
// the burst, and HandleInputs or HandleBotInputs unlocks it.
void PlayerController::AckShooting() {
  shotRequested_ = false;
  shooting = last_.shootHeld;
  if (shooter::ControlSet* controls = Controls()) {
    controls->AckShooting();
    shooting = shooting || controls->shoot();
    controls->LockAim();
  }
  if (HollinAIController* brain = Brain()) {
    brain->AckShooting();
    brain->LockAim();
  }
  aimLocked_ = true;
  lockedAim_ = lastAimPos().xy();
}

void PlayerController::ApplyDamage(int fromPlayer, int powerUps, int value) {
  if (!Send(CharacterCalls::Hurt, net::CallTarget::AllBuffered, {fromPlayer, powerUps, value}))
    Hurt(fromPlayer, powerUps, value);
}

// ---- Remote calls --------------------------------------------------------------------------------------

void PlayerController::Shoot(engine::Vec3 aimPoint, engine::Vec2 position, engine::Vec2 velocity, int powerUps,
                             int seed) {
  if (isDead) return;
  if (sync_) {
    sync_->ApplyShoot(aimPoint, position, velocity);
  } else if (auto* m = movement_.get()) {
    m->SetPosition(position);
    m->SetVelocity(velocity);
  }
  // Done on each client, as each runs its own healing timer for this character.
  regeneration.Restart();
  // Turns the gun to the aim that has just arrived, before the weapon fires along it.
  AimRotation();
  ++shots;
  if (Weapon* w = weapon_.get()) w->Shoot(powerUps, seed);
}

void PlayerController::MeleeAttack() {
  MeleeWeapon* melee = meleeWeapon.get();
  if (!melee || isDead) return;
  melee->Attack(owner_, ShotOwner{playerId_, engine::Ref<engine::GameObject>(&gameObject()), owner_},
                powerUpsPickedUp(), facing());
}

void PlayerController::ThrowGrenade() {
  if (isDead) return;
  engine::Sounds::PlayAt(throwSound, Position());
  MatchContext* context = match ? match->context() : nullptr;
  if (!context) return;
  const engine::Vec3 at = grenadePoint ? grenadePoint->transform().position() : transform().position();
  // Thrown at 45 degrees towards the side faced: a force of 5 to the left gives (-5, 5).
  const engine::Vec2 velocity{grenadeThrowForce * static_cast<float>(facing()), grenadeThrowForce};
  // Only the master's request makes the grenade; elsewhere it is quietly refused.
  context->InstantiateRoomObject(grenadePrefab, at, 0, {velocity, playerId_, powerUpsPickedUp()});
}

void PlayerController::LeaveDrop() {
  if (dropLeft_ || !match) return;
  dropLeft_ = true;
  const engine::Vec3 at = transform().position();
  MatchContext* context = match->context();
  // In a room the drop is made by the client that drives the room's objects, so others ask it. If
  // the request cannot be sent, the code goes on and spawns the drop itself.
  if (context && context->InRoom() && !context->DrivesRoomObjects() &&
      Send(CharacterCalls::DropPowerUp, net::CallTarget::All, {at}))
    return;
  match->SpawnPowerUp(at);
}

void PlayerController::DropPowerUp(engine::Vec3 position, const net::CallInfo& info) {
  MatchContext* context = match ? match->context() : nullptr;
  if (!context || !context->DrivesRoomObjects()) return;  // the request is for the master alone
  // A human's character is owned by the player of its id; a bot's by the room, which the master drives.
  const int owner = isBot_ ? context->room()->MasterActor() : playerId_;
  // Accepts the request from the client that drives this character, once, and for a dead one. The
  // hit points count as well as isDead, because the call can arrive before this client's next Tick
  // has marked the death.
  if (info.sender != owner || !(isDead || hp() < 1) || dropLeft_) {
    engine::Log::Warning("Character", "player {} may not ask for the drop of character {} now; call dropped", info.sender,
                         playerId_);
    return;
  }
  dropLeft_ = true;
  match->SpawnPowerUp(position);
}

void PlayerController::Hurt(int attacker, int powerUps, int value) {
  if (GameOver() || invulnerable() || isDead) return;
  // For example, 5 power-ups and a value of 20 give 30 damage; with a shield of 10 and 50 hit
  // points that leaves shield 0 and hp 30.
  const int damage = HitDamage(powerUps, value);
  const Vitals after = TakeHit({hp(), shield}, damage);
  shield = after.shield;
  SetHealth(after.hp);
  if (after.hp <= 0) {
    SetHealth(0);
    killer = match ? engine::Ref<PlayerController>(match->CharacterOf(attacker)) : engine::Ref<PlayerController>();
  }
  if (match && match->DamagePopups())
    if (auto* pool = match->Effects())
      pool->SpawnDamagePopup(weaponHandler ? weaponHandler->transform().position() : transform().position(), damage);
  if (isPlayerOurs_ && match) match->OnLocalHumanHurt();
  flashLeft_ = FlashSeconds;
  if (damage > 0) engine::Sounds::PlayAt(hurtSound, Position());
  if (onHurt) onHurt(damage);
  // Die() reads this in the Tick that finds the hit points gone. The death is not carried out
  // here, so the numbers of a fatal hit are complete first.
  lastDamageDealer = attacker;
}

void PlayerController::UpdateOthers(int newHp, int newMaxHealth, int newShield, int newPowerUps) {
  if (sync_) sync_->maxHealth = newMaxHealth;
  SetHealth(newHp);
  shield = newShield;
  if (sync_) sync_->powerUpsPickedUp = newPowerUps;
}

void PlayerController::TriggerDeadZone(engine::Vec2 position) {
  if (sync_) sync_->ApplyDeadZone(position);
  DeadZoned();
}

void PlayerController::DeadZoned() {
  const GameMapLayout* map = match ? match->Map() : nullptr;
  // Makes a death in the zone the victim's own, so Die() gives nobody a chain kill for it.
  lastDamageDealer = playerId_;
  const float fraction = map ? map->deadZoneDamageFromMaxHealth : 0.0f;
  // Takes a share of the maximum health and passes the shield by. With a fraction of 0.25 and a
  // maximum of 100, 25 come off; from 20 left the result is 0, not -5.
  SetHealth(std::max(0, hp() - static_cast<int>(fraction * static_cast<float>(maxHealth()))));
  SendUpdateOthers(net::CallTarget::All);
  if (map && !map->deadZoneVFX.empty())
    if (auto* pool = match->Effects()) pool->Spawn(map->deadZoneVFX, {Position().x, Position().y, 0});
}

void PlayerController::ReceivePowerUp(int id, int getFromSpawnPoint) {
  const GameMapLayout* map = match ? match->Map() : nullptr;
  if (!map) return;
  const auto found = ItemName("power-up", id, getFromSpawnPoint, map->spawnablePowerUps, map->powerUpSpawnPoints);
  if (!found) return;
  const std::string& name = *found;
  const shooter::PowerUpData* data = shooter::FindPowerUpData(powerUpDatas, name);
  if (!data) {
    engine::Log::Warning("Character", "no power-up named '{}'", name);
    return;
  }
  if (data->fullHealth) SetHealth(maxHealth());
  else SetHealth(std::clamp(hp() + data->addedHealth, 0, maxHealth()));
  if (data->fullShield) shield = maxShield;
  else shield = std::clamp(shield + data->addedShield, 0, maxShield);
  if (data->fullAmmo)
    if (Weapon* w = weapon_.get()) w->FireState().RefillAmmo(w->settings);
  if (data->powerUp && sync_) {
    ++sync_->powerUpsPickedUp;
    const Character* look = character();
    // A tenth of the look's base health, not of the current maximum, so bonuses do not compound:
    // from a base of 100 and a maximum of 150, two pickups give 160 and 170. It comes after the
    // clamps above and raises both numbers, so the character gains the hit points at once.
    const int bonus = static_cast<int>(0.1f * static_cast<float>(look ? look->data.maxHealth : 0));
    sync_->maxHealth += bonus;
    sync_->hp += bonus;
  }
  if (data->powerUp && match) match->OnPowerUpCollected(*this);
  ++receivedPowerUps;
  engine::Sounds::PlayAt(collectSound, Position());
  // Sends the resulting totals and not the change, so a client that already has them ends at the
  // same numbers.
  SendUpdateOthers(net::CallTarget::OthersBuffered);
}

void PlayerController::GrabWeapon(int id, int getFromSpawnPoint) {
  const GameMapLayout* map = match ? match->Map() : nullptr;
  if (!map) return;
  const auto found = ItemName("weapon", id, getFromSpawnPoint, map->spawnableWeapons, map->weaponSpawnPoints);
  if (!found) return;
  const std::string& name = *found;
  const shooter::WeaponData* data = shooter::FindWeaponData(weaponDatas, name);
  if (!data) {
    engine::Log::Warning("Character", "no weapon named '{}'", name);
    return;
  }
  if (isDead) return;
  MountWeapon(*data);
  const auto& list = map->spawnableWeapons;
  // Looked up by name because `id` says nothing when the weapon came from a spawn point. A weapon
  // such a point offers outside the map's list gives -1.
  const auto it = std::find(list.begin(), list.end(), name);
  lastWeaponId = it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void PlayerController::Emote(int emote) {
  if (match) match->ShowEmote(*this, emote);
}

// ---- Death ---------------------------------------------------------------------------------------------

void PlayerController::Die() {
  if (match && !GameOver()) {
    PlayerController* dealer = lastDamageDealer >= 0 ? match->CharacterOf(lastDamageDealer) : nullptr;
    MatchContext* context = match->context();
    // Outside a room this client counts as the master, so bots' chains work in a scene without a
    // network.
    const bool master = context == nullptr || !context->InRoom() || context->IsMasterClient();
    // Every client runs this death, but one counts the chain: the dealer's own for a human, the
    // master for a bot. Killing oneself adds nothing.
    if (dealer && dealer != this && (dealer->isPlayerOurs() || (master && dealer->isBot()))) {
      ++dealer->curMultikill;
      dealer->curMultikillDelay = match->MultikillDuration();
      const auto& rows = match->MultiKillMessages();
      // The second kill of a chain takes the table's first row, and a single kill earns no bonus.
      if (auto row = MultikillRow(dealer->curMultikill, static_cast<int>(rows.size())))
        if (PlayerInstance* record = dealer->playerInstance())
          match->AddScore(*record, 0, 0, rows[static_cast<std::size_t>(*row)].bonusScore);
    }
    // A death nobody caused (the development key) counts as the victim's own, as the zone's does.
    match->SomeoneDied(playerId_, lastDamageDealer >= 0 ? lastDamageDealer : playerId_);
    if (owner_) destroyIn_ = 1;
  }
  // Done even after the match is over. With its colliders off, the body no longer stops shots or
  // other characters, and SceneBotSenses without its describeCharacter hook reads this as dead.
  for (auto* collider : gameObject().GetComponentsInChildren<engine::Collider2D>(true)) collider->SetEnabled(false);
  if (auto* m = movement_.get()) m->DestroyRigidbody();
  if (auto* indicator = protectionIndicator.get()) indicator->SetActive(false);
}

// ---- Preview -------------------------------------------------------------------------------------------

void PlayerController::SetAsPreview(int chosenHero) {
  FindParts();
  // From here on Start returns early, FixedUpdate does nothing, and Tick stops after the timers,
  // without movement, damage or death.
  forPreview = true;
  if (auto* indicator = protectionIndicator.get()) indicator->SetActive(false);
  if (auto* m = movement_.get()) m->DestroyRigidbody();
  if (ai) ai->SetEnabled(false);
  if (auto* melee = meleeWeapon.get()) melee->SetEnabled(false);
  if (match) match->Leave(*this);
  currentHeroType = chosenHero;
  // Here the hero is a position in the list, while ShowLook compares hero types, so the order of
  // `characters` matters for the preview.
  for (std::size_t i = 0; i < characters.size(); ++i)
    if (characters[i].root) characters[i].root->SetActive(static_cast<int>(i) == chosenHero);
}

// ---- Combat hooks --------------------------------------------------------------------------------------

void PlayerController::CutTerrain(engine::Vec2 center, engine::Vec2 size, CutShape shape) {
  if (match) match->OwnerDestructibleHit({center.x, center.y, 0}, size, shape);
}

void PlayerController::DamageCharacter(engine::GameObject& target, int attackerId, int powerUps, int damage,
                                       DamageSource source) {
  auto* victim = target.GetComponent<PlayerController>();
  if (!victim) return;
  // A melee hit goes to the clients now in the room, while the other sources go through
  // ApplyDamage, which buffers the call for late joiners. Either way the victim's object carries
  // it, so Hurt runs on the victim's copies.
  if (source == DamageSource::Melee) {
    if (!victim->Send(CharacterCalls::Hurt, net::CallTarget::All, {attackerId, powerUps, damage}))
      victim->Hurt(attackerId, powerUps, damage);
  } else {
    victim->ApplyDamage(attackerId, powerUps, damage);
  }
}

void PlayerController::DamageCrate(engine::GameObject& crate, int damage, int powerUps) {
  if (match) match->DamageCrate(crate, damage, powerUps);
}

void PlayerController::DamageDummy(engine::GameObject& dummy, int damage, int powerUps) {
  if (match) match->DamageDummy(dummy, damage, powerUps);
}

// A target without a PlayerController, such as a crate, counts as not protected; IsDead answers
// the same way for it.
bool PlayerController::IsProtected(const engine::GameObject& target) const {
  auto* victim = target.GetComponent<PlayerController>();
  return victim && victim->invulnerable();
}

bool PlayerController::IsDead(const engine::GameObject& target) const {
  auto* victim = target.GetComponent<PlayerController>();
  return victim && victim->isDead;
}

bool PlayerController::AllowHurtingSelf() const { return match && match->AllowHurtingSelf(); }

}  // namespace bb
