// characters: what eight fighting characters cost a client per frame, drawing and presenting left out.
// The Meadow map is built as the game builds it and cut 300 times; one local human and seven bots, each on
// its own script, walk back and forth, jump and fly on the jump pack, and dig down and sideways through the
// terrain (their cuts applied as the match applies them). Prints the frame's CPU time without drawing,
// present and waiting (median, 99th percentile, worst), the physics part of it, and what the characters did.
//
//   characters [--seconds S]   (60 frames a second of game time; 30 s unless set)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "characters/CharacterPrefabs.h"
#include "data/ProtoData.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/GameMap.h"
#include "match/GameMapLoader.h"
#include "match/character/CharacterMatch.h"
#include "match/character/PlayerController.h"
#include "shooter/Effects.h"

namespace {

// The match of the bench: always running, every record here, cuts on the map's own terrain.
class BenchMatch : public bb::CharacterMatch {
 public:
  std::map<int, bb::PlayerInstance> records;
  std::vector<bb::KillData> rows;
  bb::GameMap* map = nullptr;
  shooter::EffectPool* effects = nullptr;
  long cuts = 0;

  bb::MatchContext* context() const override { return nullptr; }
  bool GameStarted() const override { return true; }
  bool IsGameOver() const override { return false; }
  const std::vector<bb::KillData>& MultiKillMessages() const override { return rows; }
  bb::PlayerInstance* GetPlayerInstance(int id) override {
    auto it = records.find(id);
    return it == records.end() ? nullptr : &it->second;
  }
  void AddScore(bb::PlayerInstance& player, int kills, int deaths, int others) override {
    player.AddStats(kills, deaths, others);
  }
  void SomeoneDied(int, int) override {}
  void SetLocalPlayerDead() override {}
  void OwnerDestructibleHit(engine::Vec3 position, engine::Vec2 size, bb::CutShape shape) override {
    ++cuts;
    for (const auto& piece : map->terrain)
      if (piece) piece->QueueCut({position.xy(), size, bb::StampOf(static_cast<int>(shape))});
  }
  engine::GameObject* SpawnPowerUp(engine::Vec3) override { return nullptr; }
  const bb::GameMapLayout* Map() const override { return map; }
  shooter::ControlSet* Controls() const override { return nullptr; }
  shooter::EffectPool* Effects() const override { return effects; }
};

// One character's script, by fixed step: walk one way for a while and turn, jump and hold the pack now and
// then, dig down or sideways in between. Each character starts at another point of the same cycle.
class Script : public shooter::InputSource {
 public:
  int offset = 0;
  shooter::CharacterInput TakeStepInput() override {
    const int t = step_++ + offset;
    shooter::CharacterInput in;
    const float dir = (t / 150) % 2 == 0 ? 1.0f : -1.0f;  // turn every 3 s
    in.walk = in.move.x = dir;
    const int phase = t % 250;                             // a 5-second cycle
    in.jumpPressed = phase == 40;
    in.jumpHeld = phase >= 40 && phase < 70;
    if (phase >= 120 && phase < 170) in.move = {0, -1};      // dig down
    if (phase >= 170 && phase < 220) in.move = {dir, 0};     // tunnel sideways
    in.dig = phase >= 120 && phase < 220;
    return in;
  }

 private:
  int step_ = 0;
};

double At(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))] * 1000;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
  engine::Log::SetConsoleOutput(false);
  engine::ApplicationConfig config;
  config.fast = true;
  config.createWindow = false;
  engine::Application app(config);
  engine::PhysicsWorld physics(&app);
  bb::ProtoDataLoader::Instance().LoadLocalData();
  bb::RegisterCharacterPrefabs();

  const bb::GameMapLayout layout = bb::GameMapLoader::Load("maps/Meadow.tmj");
  bb::GameMap& map = bb::GameMap::Create(layout);
  app.Step();
  engine::DeterministicRandom random(5);
  const engine::Vec2 low = map.BoundsMin(), high = map.BoundsMax();
  for (int i = 0; i < 300; ++i) {
    const float size = random.Range(0, 2) == 0 ? 2.8f : 2.0f;
    const engine::Vec2 at{random.Range(low.x + 2, high.x - 2), random.Range(low.y + 2, high.y - 4)};
    for (const auto& piece : map.terrain)
      if (piece) piece->QueueCut({at, {size, size}});
  }
  app.Step();

  auto& match = engine::GameObject::Create("Match").AddComponent<BenchMatch>();
  match.map = &map;
  match.effects = &shooter::EffectsManager::Instance();
  std::vector<Script*> scripts;
  std::vector<bb::PlayerController*> characters;
  for (int i = 0; i < 8; ++i) {
    bb::PlayerInstance& r = match.records[i + 1];
    r.playerID = i + 1;
    r.heroType = static_cast<bb::HeroType>(i % 3);
    r.level = 1 + i % 5;
    r.isMine = i == 0;
    r.isBot = i != 0;
    const engine::Vec3 spawn = layout.playerSpawnPoints[static_cast<std::size_t>(i) % layout.playerSpawnPoints.size()];
    engine::GameObject* object = engine::Prefabs::Instantiate(bb::CharacterPrefabName(i % 3), {spawn.x, spawn.y + 1, 0});
    auto* c = object->GetComponent<bb::PlayerController>();
    c->match = &match;
    c->localPlayerId = i + 1;
    auto& script = engine::GameObject::Create("Script").AddComponent<Script>();
    script.offset = i * 37;
    c->input = &script;
    characters.push_back(c);
  }
  for (int i = 0; i < 120; ++i) app.Step();  // spawn protection over, everybody moving

  std::vector<double> frames, physicsTimes;
  const int count = static_cast<int>(seconds * 60);
  for (int i = 0; i < count; ++i) {
    app.Step();
    const engine::FrameTimings& t = app.lastFrameTimings();
    const double drawn = t[engine::FramePhase::Drawing] + t[engine::FramePhase::Present] + t[engine::FramePhase::Waiting];
    frames.push_back(t.total - drawn);
    physicsTimes.push_back(t[engine::FramePhase::Physics]);
  }
  int digs = 0, alive = 0;
  float travelled = 0;
  for (auto* c : characters) {
    digs += c->digs;
    alive += c->alive() ? 1 : 0;
    travelled += std::abs(c->transform().position().x);
  }
  std::printf("characters: 8 (1 human, 7 bots, %d alive) on a cut Meadow, %d frames at 60 per second\n", alive, count);
  std::printf("  frame CPU without drawing and present: median %.3f ms, p99 %.3f ms, worst %.3f ms (target < 0.25 ms)\n",
              At(frames, 0.5), At(frames, 0.99), At(frames, 1.0));
  std::printf("  of it physics (Box2D step, contacts, terrain rebuilds): median %.3f ms, p99 %.3f ms\n",
              At(physicsTimes, 0.5), At(physicsTimes, 0.99));
  std::printf("  digs %d (terrain cuts %ld)\n", digs, match.cuts);
  return 0;
}
