// The arena of the real match scene: what the map places (crates on the master, pickups at the item points,
// portals, tutorial dummies on every client), what breaking a crate or a dummy does for every client, and
// that crates and dummies are among what the characters aim at and hurt.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheets.h"
#include "match/arena/Portal.h"
#include "match/character/PlayerController.h"
#include "match/arena/PowerUpCrate.h"
#include "match/arena/TutorialDummyEnemy.h"
#include "shooter/ItemPickups.h"
#include "shooter/PickupLook.h"

namespace {

class ArenaMatchTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    StartServer();
  }

  static bb::GameManagerArenaMatch& ArenaOf(const Side& side) {
    return *side.manager->gameObject().GetComponent<bb::GameManagerArenaMatch>();
  }
  static bb::GameManagerCharacterMatch& CharactersOf(const Side& side) {
    return *side.manager->gameObject().GetComponent<bb::GameManagerCharacterMatch>();
  }

  // The live pickups of kind T in `side`'s room.
  template <typename T>
  static std::vector<T*> PickupsOf(const Side& side) {
    std::vector<T*> found;
    for (T* pickup : engine::GameObject::FindObjectsOfType<T>())
      if (!pickup->collected() && side.context->ViewIdOf(pickup->gameObject()) != 0) found.push_back(pickup);
    return found;
  }

  // Host and guest on `map` with their real characters, until both see their map and `ready` holds.
  template <typename Ready>
  void Play(const std::string& map, int seats, Ready ready) {
    Side& host = AddSide("Host");
    Side& guest = AddSide("Guest");
    Enter(host, map, seats);
    Enter(guest, map, seats);
    StartCharacterMatch(host);
    StartCharacterMatch(guest);
    ASSERT_TRUE(StepUntil([&] {
      return host.manager->CurrentMap() && guest.manager->CurrentMap() && host.manager->OurPlayer() &&
             guest.manager->OurPlayer() && ready(host, guest);
    }));
  }
};

TEST_F(ArenaMatchTest, TheMasterPlacesCratesAndItemsThatEveryClientSeesWithTheirKindsPicture) {
  Play("Arena", 8, [](const Side& h, const Side& g) {
    return ArenaOf(h).Arena().crates.size() == 2 && ArenaOf(g).Arena().crates.size() == 2 &&
           PickupsOf<shooter::WeaponPickup>(g).size() == 3 && PickupsOf<shooter::PowerUpPickup>(g).size() == 2;
  });
  Side& host = *sides[0];
  Side& guest = *sides[1];
  const bb::GameMap& map = *host.manager->CurrentMap();
  ASSERT_EQ(map.powerUpCrateSpawnAmount, 2);

  // The master's pickups are the map's spawned power-ups, in the order of the map's points.
  ASSERT_EQ(map.spawnedPowerUps.size(), map.powerUpSpawnPoints.size());
  for (std::size_t i = 0; i < map.spawnedPowerUps.size(); ++i) {
    ASSERT_TRUE(map.spawnedPowerUps[i]);
    const engine::Vec2 at = shooter::PickupPosition(map.powerUpSpawnPoints[i].point.xy());
    EXPECT_FLOAT_EQ(map.spawnedPowerUps[i]->transform().position().x, at.x) << "power-up " << i;
    EXPECT_FLOAT_EQ(map.spawnedPowerUps[i]->transform().position().y, at.y) << "power-up " << i;
  }
  EXPECT_TRUE(guest.manager->CurrentMap()->spawnedPowerUps.empty()) << "only the master places them";

  for (Side* side : {&host, &guest}) {
    SCOPED_TRACE(side->name);
    EXPECT_EQ(PickupsOf<shooter::WeaponPickup>(*side).size(), map.weaponSpawnPoints.size());
    EXPECT_EQ(PickupsOf<shooter::PowerUpPickup>(*side).size(), map.powerUpSpawnPoints.size());
    for (auto* pickup : PickupsOf<shooter::WeaponPickup>(*side)) {
      const std::string& kind = map.spawnableWeapons.at(static_cast<std::size_t>(pickup->itemId));
      EXPECT_EQ(pickup->gameObject().name, "Weapon " + kind);
      EXPECT_EQ(pickup->GetComponent<engine::SpriteRenderer>()->sheet(),
                engine::SpriteSheets::NamedClip(shooter::WeaponPickupSheet(kind), "Idle").sheet);
    }
    // Crates stand on crate points, and they are what the characters' auto-aim and shots reach.
    EXPECT_EQ(CharactersOf(*side).Crates().size(), 2u);
    for (engine::GameObject* crate : CharactersOf(*side).Crates()) {
      const auto& points = map.powerUpCrateSpawnPoints;
      EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const bb::CrateSpawnPoint& p) {
        return p.point.x == crate->transform().position().x;
      }));
    }
    // The map's portals carry their exits and one view id on every client.
    const bb::GameMap& own = *side->manager->CurrentMap();
    ASSERT_EQ(own.portalObjects.size(), map.portals.size());
    for (std::size_t i = 0; i < own.portalObjects.size(); ++i) {
      auto* portal = own.portalObjects[i]->GetComponent<bb::Portal>();
      ASSERT_NE(portal, nullptr);
      EXPECT_EQ(portal->exits.size(), map.portals[i].exits.size());
      EXPECT_EQ(side->context->ViewIdOf(portal->gameObject()), map.portals[i].viewId);
    }
  }
}

// A crate broken by the guest's shots is gone for both, and the master drops a power-up where it stood.
TEST_F(ArenaMatchTest, ABrokenCrateIsGoneForEveryClientAndLeavesAPowerUp) {
  Play("Arena", 8, [](const Side& h, const Side& g) {
    return ArenaOf(h).Arena().crates.size() == 2 && ArenaOf(g).Arena().crates.size() == 2 &&
           PickupsOf<shooter::PowerUpPickup>(g).size() == 2;
  });
  Side& host = *sides[0];
  Side& guest = *sides[1];
  engine::GameObject* crate = CharactersOf(guest).Crates().front();
  const engine::Vec3 at = crate->transform().position();
  CharactersOf(guest).DamageCrate(*crate, bb::PowerUpCrate::DefaultMaxHp, 0);
  ASSERT_TRUE(StepUntil([&] {
    return CharactersOf(host).Crates().size() == 1 && CharactersOf(guest).Crates().size() == 1 &&
           PickupsOf<shooter::PowerUpPickup>(guest).size() == 3;
  }, 600));
  for (Side* side : {&host, &guest}) {
    const auto drops = PickupsOf<shooter::PowerUpPickup>(*side);
    EXPECT_EQ(std::count_if(drops.begin(), drops.end(),
                            [&](auto* p) { return p->transform().position().x == at.x && p->spawnPoint == -1; }),
              1)
        << side->name;
  }
}

// A guest who dies leaves its power-up too: only the master makes room objects, so the guest asks it,
// and it makes one drop for the dead character's own owner, once.
TEST_F(ArenaMatchTest, ANonMasterWhoDiesLeavesOnePowerUpMadeByTheMaster) {
  Play("Arena", 2, [](const Side& h, const Side& g) {
    return h.manager->GameStarted() && g.manager->GameStarted() && PickupsOf<shooter::PowerUpPickup>(g).size() == 2;
  });
  Side& host = *sides[0];
  Side& guest = *sides[1];
  auto* victim = dynamic_cast<bb::PlayerController*>(guest.manager->OurPlayer());
  auto* hostHero = dynamic_cast<bb::PlayerController*>(host.manager->OurPlayer());
  ASSERT_TRUE(victim && hostHero);
  ASSERT_TRUE(StepUntil([&] { return !victim->invulnerable(); }));
  // The character with that view in `side`'s room, or nullptr once it is gone there.
  auto on = [](const Side& side, int view) -> bb::PlayerController* {
    for (auto* c : engine::GameObject::FindObjectsOfType<bb::PlayerController>())
      if (side.context->ViewIdOf(c->gameObject()) == view) return c;
    return nullptr;
  };
  // The power-ups beyond the map's own (which stand still far from the fight).
  const std::size_t mapPowerUps = PickupsOf<shooter::PowerUpPickup>(host).size();
  auto drops = [&](const Side& side) { return PickupsOf<shooter::PowerUpPickup>(side).size() - mapPowerUps; };
  const auto ask = [&](bb::PlayerController& character) {
    guest.context->SendCall(character.gameObject(), bb::CharacterCalls::DropPowerUp, net::CallTarget::All,
                            {net::Value(character.transform().position())});
  };

  // Asked for a living character, or for somebody else's: nothing.
  ask(*victim);
  ask(*on(guest, host.context->ViewIdOf(hostHero->gameObject())));
  StepFor(30);
  EXPECT_EQ(drops(host), 0u);

  // The first death: the owner's own request at its destroy. The second (after the respawn): the owner
  // asks twice more while its character lies dead, and still one drop comes of it.
  for (std::size_t death = 1; death <= 2; ++death) {
    SCOPED_TRACE("death " + std::to_string(death));
    victim = dynamic_cast<bb::PlayerController*>(guest.manager->OurPlayer());
    ASSERT_TRUE(StepUntil([&] {
      victim = dynamic_cast<bb::PlayerController*>(guest.manager->OurPlayer());
      return victim && !victim->isDead && !victim->invulnerable();
    }, 900));
    const int view = guest.context->ViewIdOf(victim->gameObject());
    victim->ApplyDamage(host.context->LocalActor(), 0, 100000);
    ASSERT_TRUE(StepUntil([&] { return victim->isDead && on(host, view) && on(host, view)->isDead; }));
    const engine::Vec3 at = victim->transform().position();
    if (death == 2) {
      ask(*victim);
      ask(*victim);
    }
    ASSERT_TRUE(StepUntil([&] { return on(host, view) == nullptr && on(guest, view) == nullptr; }, 300));
    StepFor(30);
    for (Side* side : {&host, &guest}) {
      EXPECT_EQ(drops(*side), death) << side->name;
      const auto pickups = PickupsOf<shooter::PowerUpPickup>(*side);
      EXPECT_TRUE(std::any_of(pickups.begin(), pickups.end(),
                              [&](auto* p) { return std::abs(p->transform().position().x - at.x) < 0.5f; }))
          << side->name << ": a drop where the character died";
    }
  }
}

// The tutorial's dummies stand on every client at the map's dummy points; one broken on the guest's
// client leaves the count of both.
TEST_F(ArenaMatchTest, TutorialDummiesStandForEveryClientAndFallForAll) {
  Play("Tutorial", 2, [](const Side& h, const Side& g) {
    return ArenaOf(h).Arena().dummies.size() == 5 && ArenaOf(g).Arena().dummies.size() == 5;
  });
  Side& host = *sides[0];
  Side& guest = *sides[1];
  const auto& points = host.manager->CurrentMap()->tutorialEnemySpawnPoints;
  ASSERT_EQ(points.size(), 5u);
  const std::vector<engine::GameObject*> dummies = CharactersOf(guest).TutorialDummies();
  ASSERT_EQ(dummies.size(), points.size()) << "the dummies are among auto-aim's targets";
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_FLOAT_EQ(dummies[i]->transform().position().x, points[i].x);
  EXPECT_TRUE(CharactersOf(host).Crates().empty());

  CharactersOf(guest).DamageDummy(*dummies[2], bb::TutorialDummyEnemy::DefaultMaxHp, 0);
  ASSERT_TRUE(StepUntil([&] {
    return ArenaOf(host).Arena().dummies.size() == 4 && ArenaOf(guest).Arena().dummies.size() == 4;
  }, 600));
  StepFor(30);
  EXPECT_EQ(CharactersOf(host).TutorialDummies().size(), 4u);
}

}  // namespace
