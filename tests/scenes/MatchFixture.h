#pragma once
// Matches in one frame loop: a room server (the embedded one on the application's virtual clock, or a real
// ENet server on a thread), clients each with their own network system, match context and match
// controller, all in one scene, as tests/net puts several clients into one scene. The room is made the way
// the connector makes it (its properties, the players' published identity, the bot arrays), without the
// connector's scene load, so that every client's controller lives side by side.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "characters/CharacterPrefabs.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "match/GameManager.h"
#include "match/PlaceholderCharacter.h"
#include "matchmaking/Connector.h"
#include "meta/PlayerModel.h"
#include "net/NetHarness.h"
#include "net/client/RoomClient.h"
#include "net/embedded/EmbeddedServer.h"
#include "net/engine/NetworkCalls.h"
#include "net/engine/NetworkSystem.h"
#include "platform/MatchContext.h"
#include "scenes/GameManagerCharacterMatch.h"
#include "scenes/MatchScene.h"
#include "startup/DataCarrier.h"
#include "support/FastAppTest.h"

class MatchTest : public FastAppTest {
 protected:
  struct Side {
    std::string name;
    std::unique_ptr<net::RoomClient> client;
    std::unique_ptr<net::NetworkSystem> system;
    bb::MatchContext* context = nullptr;
    bb::GameManager* manager = nullptr;
  };

  // useEnet: a real ENet server on a thread (room time then runs on the real clock).
  void StartServer(bool enet = false, net::LinkConditions link = {}) {
    useEnet = enet;
    if (enet) {
      enetServer = std::make_unique<nettest::ServerThread>();
      ASSERT_TRUE(enetServer->Started());
    } else {
      embedded = std::make_unique<net::EmbeddedServer>(app->clock(), link);
      ASSERT_TRUE(embedded->Start());
      app->AddSystem(embedded.get());
    }
  }

  void SetUp() override {
    FastAppTest::SetUp();
    physics = std::make_unique<engine::PhysicsWorld>(app.get());
    auto text = engine::Resources::LoadText("ProtoData");
    ASSERT_TRUE(text);
    data = bb::ProtoDataLoader::ReadDocument(*text);
    bb::ProtoDataLoader::Instance().SetData(data);
    bb::PlayerModel::ClearInstance();
    bb::PlayerModel::Instance();
    bb::DataCarrier::matchPosition = -1;
    bb::DataCarrier::chosenHat = 1;
    engine::Random::Seed(5);
    bb::RegisterMatchNetworking();
    // The flow tests play the match with stand-ins that stand still and die when told: the match
    // controller's rules, not the characters' fighting, are what they look at.
    bb::PlaceholderCharacter::RegisterPrefab();
    net::NetworkCalls::Register<bb::PlaceholderCharacter>(bb::PlaceholderCharacter::DiedCall,
                                                          &bb::PlaceholderCharacter::PlaceholderDied);
  }

  void TearDown() override {
    for (auto& side : sides) {
      if (side->client->InRoom()) side->client->LeaveRoom();
    }
    for (auto& side : sides) app->RemoveSystem(side->system.get());
    if (embedded) app->RemoveSystem(embedded.get());
    // The scene's objects hold the clients, and the clients the application's clock.
    for (engine::GameObject* object : std::vector<engine::GameObject*>(app->world().Objects()))
      engine::GameObject::Destroy(*object);
    app->world().FlushDestroyed();
    sides.clear();
    embedded.reset();
    enetServer.reset();
    physics.reset();
    FastAppTest::TearDown();
    bb::ProtoDataLoader::Instance().SetData(nullptr);
  }

  Side& AddSide(const std::string& name) {
    auto side = std::make_unique<Side>();
    side->name = name;
    net::ConnectSettings settings;
    settings.nickname = name;
    settings.gameVersion = "0.1";
    settings.peerTimeoutSeconds = 3;
    if (useEnet) {
      side->client = std::make_unique<net::RoomClient>(app->clock());
      settings.port = enetServer->Port();
    } else {
      side->client = std::make_unique<net::RoomClient>(app->clock(), embedded->CreateClientTransport());
      settings.host = std::string(net::MemoryNetwork::kHost);
      settings.port = net::EmbeddedServer::kPort;
    }
    side->system = std::make_unique<net::NetworkSystem>(*side->client);
    app->AddSystem(side->system.get());
    side->context = &engine::GameObject::Create("Context " + name).AddComponent<bb::MatchContext>();
    side->context->Use(*side->system);
    EXPECT_TRUE(side->client->Connect(settings));
    sides.push_back(std::move(side));
    Side& added = *sides.back();
    EXPECT_TRUE(StepUntil([&] { return added.client->IsConnectedAndReady(); }));
    return added;
  }

  // The first side creates the room with the connector's properties on `map`; the others join it. Each
  // publishes its identity as the connector does on joining.
  void Enter(Side& side, const std::string& map, int seats = 8) {
    if (&side == sides.front().get()) {
      auto properties = bb::Connector::CustomGameProperties(map, true, false, false, false, {3, 1, 6, 0, 7, 2, 5, 4});
      ASSERT_TRUE(side.client->CreateRoom("match", bb::Connector::CustomGameOptions(seats, properties)));
    } else {
      ASSERT_TRUE(side.client->JoinRoom("match"));
    }
    ASSERT_TRUE(StepUntil([&] { return side.client->InRoom(); }));
    side.client->SetPlayerProperties(side.client->LocalPlayer()->actorNumber,
                                     {{"score", std::int32_t{-1}},
                                      {"kills", std::int32_t{0}},
                                      {"deaths", std::int32_t{0}},
                                      {"otherScore", std::int32_t{0}},
                                      {"heroType", std::int32_t{1}},
                                      {"level", std::int32_t{2}},
                                      {"cosmetics", std::vector<std::int32_t>{1}}});
  }

  // The master seats `count` bots as the connector publishes them, in one room update.
  void SeatBots(Side& master, int count, int aiProfile = 0) {
    std::vector<std::string> names;
    std::vector<engine::Vec3> scores;
    std::vector<std::int32_t> heroes, levels, profiles, hats;
    for (int i = 0; i < count; ++i) {
      names.push_back("Bot" + std::to_string(i));
      scores.push_back({0, 0, 0});
      heroes.push_back(i % 3);
      levels.push_back(1);
      profiles.push_back(aiProfile);
      hats.push_back(-1);
    }
    master.client->SetRoomProperties({{"botNames", names},
                                      {"botScores", scores},
                                      {"botHeroTypes", heroes},
                                      {"botLevels", levels},
                                      {"botAiProfiles", profiles},
                                      {"botHats", hats}});
    ASSERT_TRUE(StepUntil([&] { return master.client->RoomProperties().contains(std::string_view("botNames")); }));
  }

  // The match scene's controller for this side (what BuildMatchScene makes, on this side's context).
  bb::GameManager& StartMatch(Side& side, const std::string& mapOverride = "") {
    engine::GameObject& object = engine::GameObject::Create("GameManager " + side.name);
    object.SetActive(false);
    auto& manager = object.AddComponent<bb::GameManager>();
    manager.context = *side.context;
    manager.playerPrefab = bb::PlaceholderCharacter::PrefabName;
    manager.mapOverride = mapOverride;
    side.context->AddSceneView(object, net::SceneViewIds::MatchController);
    object.SetActive(true);
    side.manager = &manager;
    return manager;
  }

  // The same controller with the real characters, one prefab per hero, and what they ask of the match.
  bb::GameManager& StartCharacterMatch(Side& side, const std::string& mapOverride = "", bool autopilot = false) {
    engine::GameObject& object = engine::GameObject::Create("GameManager " + side.name);
    object.SetActive(false);
    auto& manager = object.AddComponent<bb::GameManager>();
    manager.context = *side.context;
    manager.heroPrefab = [](int heroType) { return bb::CharacterPrefabName(heroType); };
    manager.mapOverride = mapOverride;
    side.context->AddSceneView(object, net::SceneViewIds::MatchController);
    auto& characters = object.AddComponent<bb::GameManagerCharacterMatch>();
    characters.manager = manager;
    characters.autopilot = autopilot;
    bb::AddMatchArena(manager, &characters);
    object.SetActive(true);
    side.manager = &manager;
    return manager;
  }

  double RoomTime(Side& side) const { return side.client->ServerTime(); }

  template <typename Done>
  bool StepUntil(Done done, int frames = 6000) {
    for (int i = 0; i < frames && !done(); ++i) {
      app->Step();
      if (useEnet) std::this_thread::sleep_for(std::chrono::microseconds(1500));
    }
    return done();
  }
  void StepFor(int frames) {
    StepUntil([] { return false; }, frames);
  }

  // The living characters `side` sees.
  static std::vector<bb::MatchCharacter*> Living(const Side& side, bool bots) {
    std::vector<bb::MatchCharacter*> living;
    for (const auto& ref : side.manager->PlayerControllers()) {
      if (ref && !ref->IsDead() && ref->IsBot() == bots) living.push_back(ref.get());
    }
    return living;
  }

  std::unique_ptr<engine::PhysicsWorld> physics;
  std::shared_ptr<bb::ProtoData> data;
  std::unique_ptr<net::EmbeddedServer> embedded;
  std::unique_ptr<nettest::ServerThread> enetServer;
  bool useEnet = false;
  std::vector<std::unique_ptr<Side>> sides;
};
