#pragma once
// Clients in one scene on a room server (RoomTest), each with a match of its own: a TestMatch that counts
// the effects and damage numbers shown, records what its combat hooks are asked, drops a test pickup for a
// broken crate, and sends the driver's terrain cuts to every client of the room as one buffered call on the
// match controller's view. Each client cuts a terrain piece of its own, in a physics world apart from the
// scene's, so the clients' masks can be compared.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Prefabs.h"
#include "engine/terrain/TerrainPiece.h"
#include "engine/terrain/TerrainStamp.h"
#include "match/arena/ArenaMatch.h"
#include "match/arena/ArenaPrefabs.h"
#include "match/arena/Teleportable.h"
#include "match/weapons/CombatHooks.h"
#include "net/engine/NetworkCalls.h"
#include "platform/EffectPool.h"
#include "shooter/RoomFixture.h"

namespace arenatest {

// Counts what is shown; the objects are plain ones that nobody gives back.
class CountingEffects : public shooter::EffectPool {
 public:
  std::map<std::string, int> spawned;
  std::vector<int> popups;
  engine::GameObject* Spawn(const std::string& name, engine::Vec3 position, float = 0) override {
    ++spawned[name];
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(position);
    return &object;
  }
  engine::GameObject* SpawnDamagePopup(engine::Vec3 position, int value) override {
    popups.push_back(value);
    return Spawn("DamagePopup", position);
  }
  void Return(engine::GameObject&) override {}
  int Count(const std::string& name) const {
    auto found = spawned.find(name);
    return found == spawned.end() ? 0 : found->second;
  }
};

struct Cut {
  engine::Vec2 center, size;
  int shape = 0;
};
struct Hit {
  std::string target;
  int attackerId, powerUps, damage;
};

class TestMatch : public engine::Component, public bb::ArenaMatch, public bb::CombatHooks {
 public:
  static constexpr const char* CutCall = "TestCut";
  static constexpr const char* PowerUpPrefab = "TestArenaPowerUp";

  bb::MatchContext* context = nullptr;
  bool gameOver = false;
  CountingEffects effects;
  bb::ArenaObjects arena;
  std::vector<Cut> cuts;  // cuts this client applied (from the call)
  std::vector<Hit> hits;  // what this client's hooks were asked to hurt
  int drops = 0;
  std::unique_ptr<b2World> world;
  std::unique_ptr<engine::TerrainPiece> terrain;

  // A solid piece of `width` x `height` pixels at 32 px a metre, its top-left corner at `topLeft`.
  void MakeTerrain(engine::Vec2 topLeft, int width, int height) {
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    engine::TerrainPieceSettings settings;
    settings.topLeft = topLeft;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    terrain = std::make_unique<engine::TerrainPiece>(*world, width, height, std::move(rgba), settings);
  }

  // ArenaMatch
  bb::MatchContext* Context() const override { return context; }
  bool IsGameOver() const override { return gameOver; }
  engine::GameObject* SpawnPowerUp(engine::Vec3 position) override {
    ++drops;
    return context->InstantiateRoomObject(PowerUpPrefab, position);
  }
  bb::CombatHooks* Combat() override { return this; }
  shooter::EffectPool* Effects() override { return &effects; }
  bb::ArenaObjects& Arena() override { return arena; }

  // CombatHooks: with several clients in one scene a blast finds every client's copy of a target; only
  // this client's own copies are its to hurt.
  void CutTerrain(engine::Vec2 center, engine::Vec2 size, bb::CutShape shape) override {
    context->SendCall(gameObject(), CutCall, net::CallTarget::AllBuffered,
                      {net::ToValue(center), net::ToValue(size), net::Value(static_cast<int>(shape))});
  }
  void DamageCharacter(engine::GameObject& character, int attackerId, int powerUps, int damage,
                       bb::DamageSource) override {
    hits.push_back({character.name, attackerId, powerUps, damage});
  }
  void DamageCrate(engine::GameObject& crate, int damage, int powerUps) override {
    if (context->ViewIdOf(crate) == 0) return;
    hits.push_back({crate.name, -1, powerUps, damage});
  }
  void DamageDummy(engine::GameObject& dummy, int damage, int powerUps) override {
    if (context->ViewIdOf(dummy) == 0) return;
    hits.push_back({dummy.name, -1, powerUps, damage});
  }

  void TestCut(engine::Vec2 center, engine::Vec2 size, int shape) {
    cuts.push_back({center, size, shape});
    if (!terrain) return;
    const engine::TerrainStamp& stamp = shape == static_cast<int>(bb::CutShape::Square) ? engine::TerrainStamp::Square()
                                                                                        : engine::TerrainStamp::Round();
    terrain->Cut({center, size, &stamp});
  }
};

// A character as the portals see it, its player id from its spawn values.
class Traveller : public engine::Component, public bb::Teleportable {
 public:
  int playerId = 0;
  int teleports = 0;
  void Start() override {
    if (auto* context = bb::MatchContext::For(gameObject())) {
      auto spawn = context->SpawnDataOf(gameObject());
      if (!spawn.empty()) playerId = net::FromValue<int>(spawn[0]).value_or(0);
    }
  }
  int PlayerId() const override { return playerId; }
  void Teleport(engine::Vec3 position) override {
    ++teleports;
    transform().SetPosition(position);
  }
};

}  // namespace arenatest

class ArenaTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    bb::RegisterArenaPrefabs();
    net::NetworkCalls::Register<arenatest::TestMatch>(arenatest::TestMatch::CutCall, &arenatest::TestMatch::TestCut);
    engine::Prefabs::Register(arenatest::TestMatch::PowerUpPrefab,
                              [](engine::GameObject& object) { object.tag = "Pickup"; });
  }

  // A client in the room with its match on the match controller's scene view.
  struct Client {
    Side* side = nullptr;
    arenatest::TestMatch* match = nullptr;
    bb::MatchContext& Context() const { return *side->context; }
    int Actor() const { return side->client().LocalPlayer()->actorNumber; }
  };

  Client Join(const std::string& name, bool enter = true) {
    Side& side = AddSide(name);
    engine::GameObject& object = engine::GameObject::Create("Match " + name);
    auto& match = object.AddComponent<arenatest::TestMatch>();
    match.context = side.context;
    EXPECT_TRUE(side.context->AddSceneView(object, net::SceneViewIds::MatchController));
    if (enter) Enter(side);
    return {&side, &match};
  }

  // The component T of the object with view `viewId` on `client`, or nullptr once it is gone there.
  template <typename T>
  static T* On(const Client& client, int viewId) {
    return Copy<T>(*client.side, viewId);
  }
};
