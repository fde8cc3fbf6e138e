#include "MatchReport.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/GameManager.h"
#include "meta/PlayerModel.h"
#include "platform/RoomService.h"

namespace bb {
namespace {

// FNV-1a over the terrain pieces' names and mask hashes, sorted, so the order in which a client happened to
// create its pieces does not count. Each piece is also logged, to find the one that differs.
std::uint64_t TerrainHash(const engine::World& world, int cuts) {
  std::vector<std::pair<std::string, std::uint64_t>> pieces;
  for (const engine::GameObject* object : world.Objects()) {
    if (object->destroyed()) continue;
    for (const auto* terrain : object->GetComponents<engine::DestructibleTerrain>())
      pieces.emplace_back(object->name, terrain->MaskHash());
  }
  std::sort(pieces.begin(), pieces.end());
  std::uint64_t value = 0xcbf29ce484222325ull;
  auto add = [&value](std::uint64_t byte) {
    value ^= byte;
    value *= 0x100000001b3ull;
  };
  for (const auto& [name, hash] : pieces) {
    engine::Log::Info("MatchReport", "after {} cuts terrain {} {:016x}", cuts, name, hash);
    for (unsigned char c : name) add(c);
    for (int i = 0; i < 8; ++i) add((hash >> (8 * i)) & 0xff);
  }
  return value;
}

}  // namespace

void MatchReport::Install() {
  auto& object = engine::GameObject::Create("MatchReport");
  object.AddComponent<MatchReport>();
  engine::GameObject::DontDestroyOnLoad(object);
}

void MatchReport::Update() {
  GameManager* live = GameManager::Instance();
  if (observing_ && (!match_ || match_.get() != live)) Print();
  if (live == nullptr || live->destroyed()) return;
  if (!observing_) {
    match_ = engine::Ref<GameManager>(live);
    observing_ = true;
    cuts_ = -1;
    rank_ = -1;
    rankings_.clear();
    start_ = 0;
    room_.clear();
    actor_ = 0;
    // A run that quits in the frame its rank is decided (--quick-match) sees no Update after it. The
    // reporter lives for the whole run, so it outlives every match it listens to.
    live->onFinishingRank.AddListener([this](int, int) {
      if (GameManager* match = match_.get()) Observe(*match);
    });
  }
  Observe(*live);
}

void MatchReport::Observe(GameManager& match) {
  if (net::RoomService* room = net::MainRoomService(); room && room->InRoom()) {
    room_ = room->RoomName();
    if (const net::Player* local = room->LocalPlayer()) actor_ = local->actorNumber;
    ping_ = room->PingMs();
  }
  seconds_ = match.TimeElapsed();
  if (match.CountdownStarted()) start_ = match.GameStartsIn();
  if (!match.PlayerRankings().empty()) {
    rankings_.clear();
    for (int id : match.PlayerRankings()) {
      if (!rankings_.empty()) rankings_ += ',';
      rankings_ += std::to_string(id);
    }
  }
  if (match.FinishingPosition() <= 0) return;
  if (rank_ <= 0) {
    rank_ = match.FinishingPosition();
    const PlayerModel& profile = PlayerModel::Instance();
    trophies_ = profile.Trophies;
    played_ = profile.MatchesPlayed;
  }
  // A cut that arrived this frame waits in its piece's queue until the next physics step: the cuts that
  // count are those the masks hold. Every cut goes to every piece, so the longest queue is what is missing.
  std::size_t queued = 0;
  for (const engine::DestructibleTerrain* terrain : engine::DestructibleTerrain::All())
    if (const engine::TerrainPiece* piece = terrain->piece()) queued = std::max(queued, piece->queuedCuts());
  const int applied = match.TerrainCuts() - static_cast<int>(queued);
  // Hashing every mask costs a pass over its pixels: only once the rank is decided, and only when a cut
  // has landed since.
  if (applied != cuts_) {
    cuts_ = applied;
    terrain_ = TerrainHash(engine::World::Current(), cuts_);
  }
}

void MatchReport::Print() {
  observing_ = false;
  if (rank_ <= 0) {
    const PlayerModel& profile = PlayerModel::Instance();
    trophies_ = profile.Trophies;
    played_ = profile.MatchesPlayed;
  }
  const std::string line = fmt::format(
      "match-report: room {} start {:.6f} actor {} rank {} trophies {} played {} rankings {} cuts {} "
      "terrain {:016x} ping {} seconds {:.1f}\n",
      room_.empty() ? "-" : room_, start_, actor_, rank_, trophies_, played_, rankings_.empty() ? "-" : rankings_,
      cuts_, terrain_, ping_, seconds_);
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

void MatchReport::OnDestroy() {
  if (observing_) Print();
}

}  // namespace bb
