/*
 * Runs the practice match as a respawn loop over a table of player records. Update spawns through
 * the room or locally, both ways remember the feet position, and SetLocalPlayerDead starts the
 * countdown that brings the character back there. Terrain hits go out as a remote call and are
 * carried out in DestructibleHitRpc, which RegisterCalls has to register first.
 */
#include "characters/PracticeMatch.h"

#include "characters/CharacterPrefabs.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "match/character/PlayerController.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "net/engine/NetworkCalls.h"

namespace bb {
namespace {

// The player id of a character that has no room: nobody else can have it.
constexpr int LocalPlayerId = 0;

}  // namespace

engine::GameObject* PracticeMatch::SpawnCharacter(engine::Vec2 feet) {
  MatchContext* ctx = context();
  if (ctx == nullptr) return nullptr;
  spawnFeet_ = feet;
  // The position is the body's middle: feet at y 2 give 2 + 0.75 + 0.05 = 2.8, a small gap above
  // the ground.
  const engine::Vec3 at{feet.x, feet.y + CharacterBodyHeight / 2 + 0.05f, 0};
  engine::GameObject* object = ctx->Instantiate(CharacterPrefabName(heroType), at, 0, {0, hat});
  if (object != nullptr) {
    character_ = object;
    if (onCharacter) onCharacter(*object);
  }
  return object;
}

// The record is filled before the object exists, so GetPlayerInstance finds the local player
// without a room. Hero, level and hat are set anew at each spawn, while scores already in the
// record stay.
engine::GameObject* PracticeMatch::SpawnLocalCharacter(engine::Vec2 feet) {
  spawnFeet_ = feet;
  PlayerInstance& record = records_[LocalPlayerId];
  record.playerID = LocalPlayerId;
  record.isMine = true;
  record.heroType = static_cast<HeroType>(heroType);
  record.level = level;
  record.cosmeticItems.hat = hat;
  const engine::Vec3 at{feet.x, feet.y + CharacterBodyHeight / 2 + 0.05f, 0};
  engine::GameObject* object = engine::Prefabs::Instantiate(CharacterPrefabName(heroType), at);
  if (object == nullptr) return nullptr;
  if (auto* controller = object->GetComponent<PlayerController>()) {
    controller->match = this;
    controller->localPlayerId = LocalPlayerId;
  }
  character_ = object;
  if (onCharacter) onCharacter(*object);
  return object;
}

// A record built from the room's player is kept, so properties that change later are not read
// again. The pointer stays good as more records are added, since std::map does not move its
// entries.
PlayerInstance* PracticeMatch::GetPlayerInstance(int playerId) {
  if (auto it = records_.find(playerId); it != records_.end()) return &it->second;
  MatchContext* ctx = context();
  net::RoomService* room = ctx ? ctx->room() : nullptr;
  const net::Player* player = room ? room->PlayerByActor(playerId) : nullptr;
  if (player == nullptr) return nullptr;
  PlayerInstance record;
  record.playerID = playerId;
  record.playerName = player->nickname;
  record.roomActorNumber = playerId;
  record.isMine = player->isLocal;
  record.heroType = static_cast<HeroType>(heroType);
  record.level = level;
  record.cosmeticItems.hat = player->isLocal ? hat : -1;
  if (!player->isLocal) {
    const auto& props = player->customProperties;
    if (auto it = props.find("heroType"); it != props.end())
      if (auto v = net::FromValue<int>(it->second)) record.heroType = static_cast<HeroType>(*v);
    if (auto it = props.find("level"); it != props.end())
      if (auto v = net::FromValue<int>(it->second)) record.level = *v;
  }
  return &records_.emplace(playerId, record).first->second;
}

void PracticeMatch::AddScore(PlayerInstance& player, int kills, int deaths, int others) {
  player.AddStats(kills, deaths, others);
}

// Killing oneself counts one death and -1 in the third score, with no kill; an id without a record
// is passed over.
void PracticeMatch::SomeoneDied(int dying, int killer) {
  if (PlayerInstance* record = GetPlayerInstance(dying)) record->AddStats(0, 1, dying == killer ? -1 : 0);
  if (dying != killer)
    if (PlayerInstance* record = GetPlayerInstance(killer)) record->AddStats(1, 0, 0);
  engine::Log::Info("Practice", "player {} down (by {})", dying, killer);
}

void PracticeMatch::SetLocalPlayerDead() { respawnIn_ = respawnSeconds; }

void PracticeMatch::Update() {
  // Below zero means no respawn is pending. Once the countdown drops below zero, the spawn is
  // requested through spawnOnJoin and made further down.
  if (respawnIn_ >= 0) {
    respawnIn_ -= engine::Time::deltaTime();
    if (respawnIn_ >= 0) return;
    // Looks again every 0.1 seconds until character_ reads null, because the spawn below is
    // refused while a character exists.
    if (character_ != nullptr) {
      respawnIn_ = 0.1f;  // the old character is still on its way out
      return;
    }
    spawnFeet = spawnFeet_;
    spawnOnJoin = true;
  }
  if (!spawnOnJoin || character_ != nullptr) return;
  MatchContext* ctx = context();
  // A room client that has not joined yet matches neither branch and waits for a later frame,
  // unless offline() says otherwise. The flag clears only on success, so a failed spawn is tried
  // again.
  if (ctx != nullptr && ctx->InRoom()) {
    if (SpawnCharacter(spawnFeet) != nullptr) spawnOnJoin = false;
  } else if (ctx == nullptr || ctx->room() == nullptr || (offline && offline())) {
    if (SpawnLocalCharacter(spawnFeet) != nullptr) spawnOnJoin = false;
  }
}

void PracticeMatch::OwnerDestructibleHit(engine::Vec3 position, engine::Vec2 size, CutShape shape) {
  MatchContext* ctx = context();
  const int wireShape = static_cast<int>(shape);
  // With no context, or when the call is not sent, the cut is made directly on this client.
  if (ctx == nullptr ||
      !ctx->SendCall(gameObject(), DestructibleHitCall, net::CallTarget::AllBuffered, {position, size, wireShape}))
    DestructibleHitRpc(position, size, wireShape);
}

void PracticeMatch::DestructibleHitRpc(engine::Vec3 hitPos, engine::Vec2 hitSize, int shape) {
  const engine::TerrainStamp* stamp = StampOf(shape);
  if (stamp == nullptr) return;
  ++cuts_;
  GameMap* m = map.get();
  if (m == nullptr) return;
  for (const auto& piece : m->terrain)
    if (piece) piece->QueueCut({hitPos.xy(), hitSize, stamp});
}

engine::GameObject* PracticeMatch::SpawnPowerUp(engine::Vec3) {
  // The practice map's power-up points keep their own spawners; a fallen character leaves nothing.
  return nullptr;
}

void PracticeMatch::RegisterCalls() {
  net::NetworkCalls::Register<PracticeMatch>(DestructibleHitCall, &PracticeMatch::DestructibleHitRpc);
}

}  // namespace bb
