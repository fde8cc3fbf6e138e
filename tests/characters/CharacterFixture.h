/*
 * Stands in for a running match in character tests: its answers are public fields a test sets at
 * will, and most calls made on it end up in lists and counters the test reads back. SetUp loads
 * the data, registers the prefabs and creates the match. A test then calls Record before Spawn,
 * since Spawn looks the record up by id to pick the prefab, ties the character to the match and
 * runs one frame. Dig cuts go further than a note, because the match also cuts the real terrain.
 */
#pragma once
// A physics test with a match of its own: the characters are the real prefabs, built locally (no room),
// and the match notes what they ask of it (deaths, scores, cuts, power-ups left behind, effects shown).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "characters/CharacterPrefabs.h"
#include "data/ProtoData.h"
#include "data/ProtoDataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/character/CharacterMatch.h"
#include "match/character/PlayerController.h"
#include "support/PhysicsAppTest.h"

class NotingEffects : public shooter::EffectPool {
 public:
  engine::GameObject* Spawn(const std::string& name, engine::Vec3 position, float rotation = 0) override {
    shown.push_back(name);
    // A name with no registered prefab gets an empty object, so the caller still receives
    // something to place and the name still counts in `shown`.
    engine::GameObject* object = engine::Prefabs::Has(name) ? engine::Prefabs::Instantiate(name, position, rotation)
                                                            : &engine::GameObject::Create(name);
    return object;
  }
  // Goes through Spawn, so a popup is noted twice: its value in `popups` and its name in `shown`.
  engine::GameObject* SpawnDamagePopup(engine::Vec3 position, int value) override {
    popups.push_back(value);
    return Spawn("DamagePopup", position);
  }
  // Hides the object and leaves `shown` alone; Count therefore tells how often an effect was
  // spawned, not how many are on screen.
  void Return(engine::GameObject& object) override { object.SetActive(false); }
  int Count(const std::string& name) const { return static_cast<int>(std::count(shown.begin(), shown.end(), name)); }
  std::vector<std::string> shown;
  std::vector<int> popups;
};

class TestMatch : public bb::CharacterMatch {
 public:
  bool started = true;
  bool over = false;
  std::map<int, bb::PlayerInstance> records;
  std::vector<bb::KillData> rows;
  bb::GameMapLayout layout;
  NotingEffects effects;
  struct Death {
    int dying, killer;
  };
  std::vector<Death> deaths;
  std::vector<int> bonuses;
  std::vector<engine::Vec2> cuts;
  int powerUpsLeft = 0;
  int localDead = 0;
  shooter::ControlSet* controlSet = nullptr;
  bool acid = false;  // every point stands in the poison zone

  bb::MatchContext* context() const override { return nullptr; }
  bool GameStarted() const override { return started; }
  bool IsGameOver() const override { return over; }
  const std::vector<bb::KillData>& MultiKillMessages() const override { return rows; }
  // A std::map keeps its elements in place, so a pointer given out here stays good while further
  // records are added.
  bb::PlayerInstance* GetPlayerInstance(int id) override {
    auto it = records.find(id);
    return it == records.end() ? nullptr : &it->second;
  }
  // Notes the last argument alone, which is where the multi-kill bonus arrives.
  void AddScore(bb::PlayerInstance&, int, int, int others) override { bonuses.push_back(others); }
  void SomeoneDied(int dying, int killer) override { deaths.push_back({dying, killer}); }
  void SetLocalPlayerDead() override { ++localDead; }
  void OwnerDestructibleHit(engine::Vec3 position, engine::Vec2 size, bb::CutShape shape) override {
    cuts.push_back(position.xy());
    // The cut is really made, so a character that digs down sinks and its next cut lies lower.
    engine::DestructibleTerrain::CutAll(position.xy(), size, *bb::StampOf(static_cast<int>(shape)));
  }
  engine::GameObject* SpawnPowerUp(engine::Vec3) override {
    ++powerUpsLeft;
    return nullptr;
  }
  const bb::GameMapLayout* Map() const override { return &layout; }
  shooter::ControlSet* Controls() const override { return controlSet; }
  bool IsInAcid(engine::Vec2) const override { return acid; }
  // The interface is const but hands out a pool that callers change, hence the cast.
  shooter::EffectPool* Effects() const override { return const_cast<NotingEffects*>(&effects); }
};

class CharacterTest : public PhysicsAppTest {
 protected:
  void SetUp() override {
    PhysicsAppTest::SetUp();
    // The data instance outlives a single test, so it is loaded by the first test that finds none.
    if (!bb::ProtoData::Instance()) bb::ProtoDataLoader::Instance().LoadLocalData();
    bb::RegisterCharacterPrefabs();
    match = &engine::GameObject::Create("Match").AddComponent<TestMatch>();
    // The order matters: tests name power-ups and weapons by their place in these lists, so 1 is
    // "Health" here and "SniperRifle" below.
    match->layout.spawnablePowerUps = {"PowerUp", "Health", "Shield"};
    match->layout.spawnableWeapons = {"Shotgun", "SniperRifle"};
  }

  bb::PlayerInstance& Record(int id, bb::HeroType hero, int level, bool mine, bool bot) {
    // Makes the record or reuses the one with that id; fields not set below keep what they held.
    bb::PlayerInstance& r = match->records[id];
    r.playerID = id;
    r.heroType = hero;
    r.level = level;
    r.isMine = mine;
    r.isBot = bot;
    return r;
  }

  // A started character of that record at `center`.
  bb::PlayerController& Spawn(int id, engine::Vec2 center = {0, 0}) {
    const bb::PlayerInstance& r = match->records.at(id);
    engine::GameObject* object =
        engine::Prefabs::Instantiate(bb::CharacterPrefabName(static_cast<int>(r.heroType)), {center.x, center.y, 0});
    auto* controller = object->GetComponent<bb::PlayerController>();
    // Both are set before the first frame runs, so the character starts with its match known. The
    // local id is its own even for a bot; `isMine` in the record tells them apart.
    controller->match = match;
    controller->localPlayerId = id;
    Frames(1);
    return *controller;
  }

  // A still ground: a static box whose top is at y = `top`.
  void Ground(float top) {
    engine::GameObject& g = engine::GameObject::Create("Ground");
    // The box is 1 high and placed by its centre, so a top at 0 needs a centre at -0.5.
    g.transform().SetPosition({0, top - 0.5f, 0});
    g.AddComponent<engine::BoxCollider2D>().size = {60, 1};
  }

  // Protection over: a second past the spawn protection, with the match running.
  void PastProtection() { Frames(static_cast<int>(60 * (match->InvulnerabilityDuration() + 0.2f))); }

  TestMatch* match = nullptr;
};
