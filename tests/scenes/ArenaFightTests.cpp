// Two clients of one room fight on a real map through the match scene's controller: a shotgun blast, a
// grenade and a dig made on the guest give the host the same pellets, the same hits (each dealt once) and
// the same terrain; a client that joins afterwards replays the same cuts, each of its own shape.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/terrain/DestructibleTerrain.h"
#include "match/character/PlayerController.h"
#include "match/arena/Grenade.h"
#include "match/weapons/Projectile.h"
#include "shooter/Effects.h"
#include "support/ScriptedInput.h"

namespace {

// The scene's effect pool, noting the projectiles it hands out (their rotation is set right after).
class RecordingEffects : public shooter::EffectPool {
 public:
  std::vector<engine::Ref<engine::GameObject>> projectiles;
  engine::GameObject* Spawn(const std::string& name, engine::Vec3 position, float rotation = 0) override {
    engine::GameObject* object = shooter::EffectsManager::Instance().Spawn(name, position, rotation);
    if (object && object->GetComponent<bb::Projectile>()) projectiles.emplace_back(object);
    return object;
  }
  engine::GameObject* SpawnDamagePopup(engine::Vec3 position, int value) override {
    return shooter::EffectsManager::Instance().SpawnDamagePopup(position, value);
  }
  void Return(engine::GameObject& object) override { shooter::EffectsManager::Instance().Return(object); }

  std::vector<float> Rotations() const {
    std::vector<float> rotations;
    for (const auto& p : projectiles)
      if (p) rotations.push_back(p->transform().rotation());
    return rotations;
  }
};

class ArenaFightTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    StartServer();
  }

  // `side`'s copy of the character of that player.
  static bb::PlayerController* CharacterOf(const Side& side, int playerId) {
    for (bb::PlayerController* c : engine::GameObject::FindObjectsOfType<bb::PlayerController>())
      if (bb::MatchContext::For(c->gameObject()) == side.context && c->playerId() == playerId && !c->isDead) return c;
    return nullptr;
  }

  static bool Solid(const Side& side, engine::Vec2 point) {
    for (const auto& piece : side.manager->CurrentMap()->terrain)
      if (piece && piece->IsSolidAt(point)) return true;
    return false;
  }

  // The top of a stretch of level ground at least 4.5 m deep from 4.5 m left of it to 6.5 m right of it, with
  // room to stand above; none when the map has no such place.
  static std::optional<engine::Vec2> ThickGround(const Side& side) {
    const bb::GameMap& map = *side.manager->CurrentMap();
    auto surface = [&](float x) -> std::optional<float> {
      for (float y = map.BoundsMax().y - 4; y > map.BoundsMin().y + 6; y -= 0.25f)
        if (Solid(side, {x, y})) return y;
      return std::nullopt;
    };
    for (float x = map.BoundsMin().x + 6; x < map.BoundsMax().x - 8; x += 0.5f) {
      const std::optional<float> top = surface(x);
      if (!top) continue;
      bool thick = true;
      for (float dx = -4.5f; dx <= 6.5f && thick; dx += 0.5f) {
        const std::optional<float> there = surface(x + dx);
        thick = there && std::abs(*there - *top) < 1.0f;
        for (float dy = 1.5f; dy <= 4.5f && thick; dy += 0.5f) thick = Solid(side, {x + dx, *top - dy});
      }
      if (thick) return engine::Vec2{x, *top};
    }
    return std::nullopt;
  }

  static std::vector<std::uint64_t> Terrain(const Side& side) {
    std::vector<std::uint64_t> hashes;
    for (const auto& piece : side.manager->CurrentMap()->terrain) hashes.push_back(piece ? piece->MaskHash() : 0);
    return hashes;
  }
};

TEST_F(ArenaFightTest, AShotgunBlastAGrenadeAndADigLookAndHurtTheSameOnBothClients) {
  Side& host = AddSide("Host");
  Side& guest = AddSide("Guest");
  Enter(host, "Meadow", 3);
  Enter(guest, "Meadow", 3);
  guest.client->SetPlayerProperties(guest.client->LocalPlayer()->actorNumber, {{"heroType", std::int32_t{0}}});
  RecordingEffects hostEffects, guestEffects;
  bb::GameManager& hostManager = StartCharacterMatch(host, "Meadow");
  bb::GameManager& guestManager = StartCharacterMatch(guest, "Meadow");
  hostManager.gameObject().GetComponent<bb::GameManagerCharacterMatch>()->effects = &hostEffects;
  guestManager.gameObject().GetComponent<bb::GameManagerCharacterMatch>()->effects = &guestEffects;
  const int hostId = host.client->LocalPlayer()->actorNumber;
  const int guestId = guest.client->LocalPlayer()->actorNumber;
  ASSERT_TRUE(StepUntil([&] {
    return hostManager.GameStarted() && guestManager.GameStarted() && CharacterOf(host, guestId) &&
           CharacterOf(guest, hostId);
  }));
  StepFor(static_cast<int>(60 * (hostManager.invulnerabilityDuration + 0.5f)));

  bb::PlayerController& shooter = *CharacterOf(guest, guestId);
  bb::PlayerController& target = *CharacterOf(host, hostId);
  ASSERT_TRUE(shooter.IsOwner());
  ASSERT_TRUE(target.IsOwner());
  ScriptedInput script;
  shooter.input = &script;
  // The host stands two metres to the right of the guest, who faces it, on thick ground (so the grenade's
  // square has ground in its corners).
  const std::optional<engine::Vec2> ground = ThickGround(host);
  ASSERT_TRUE(ground) << "the map has no stretch of thick ground";
  const engine::Vec3 at{ground->x, ground->y + 1, 0};
  shooter.Teleport(at);
  target.Teleport({at.x + 2, at.y, 0});
  script.next.walk = 0.2f;
  StepFor(6);
  script.next = {};
  ASSERT_TRUE(StepUntil([&] {
    bb::PlayerController* copy = CharacterOf(guest, hostId);
    return copy && std::abs(copy->transform().position().x - target.transform().position().x) < 0.1f &&
           std::abs(target.transform().position().x - (at.x + 2)) < 1;
  }));
  StepFor(30);

  // Every hit on the host's character, as each client applies it.
  std::vector<int> hitsOnHost, hitsOnHostCopy;
  target.onHurt = [&](int damage) { hitsOnHost.push_back(damage); };
  CharacterOf(guest, hostId)->onHurt = [&](int damage) { hitsOnHostCopy.push_back(damage); };
  const std::vector<std::uint64_t> untouched = Terrain(host);
  ASSERT_EQ(untouched, Terrain(guest));

  // The blast: the same fan of pellets on both clients, and each pellet that hits counts once.
  hostEffects.projectiles.clear();
  guestEffects.projectiles.clear();
  script.next.aim = {1, 0};
  script.next.shootPressed = true;
  ASSERT_TRUE(StepUntil([&] { return !guestEffects.projectiles.empty() && !hostEffects.projectiles.empty(); }, 120));
  const std::vector<float> fan = guestEffects.Rotations();
  EXPECT_GT(fan.size(), 1u) << "a shotgun fires a fan";
  EXPECT_EQ(hostEffects.Rotations(), fan);
  script.next = {};
  ASSERT_TRUE(StepUntil([&] { return !hitsOnHost.empty() && hitsOnHost.size() == hitsOnHostCopy.size(); }, 120));
  StepFor(60);
  EXPECT_EQ(hitsOnHost, hitsOnHostCopy);
  EXPECT_LE(hitsOnHost.size(), fan.size()) << "a pellet hurts once, on one client's word";

  // The grenade: thrown gently by the guest, so it goes off on the ground between the two; made and set off
  // by the master; a square hole for both, and its hit on the host once everywhere.
  ASSERT_TRUE(StepUntil([&] { return Terrain(host) == Terrain(guest); }, 120)) << "the pellets cut alike";
  const std::vector<std::uint64_t> beforeGrenade = Terrain(host);
  const std::size_t hitsBefore = hitsOnHost.size();
  for (Side* side : {&host, &guest}) CharacterOf(*side, guestId)->grenadeThrowForce = 1;
  // One scene holds both clients: the guest's copy of the host stands where the host does and would take
  // the master's blast ray in its place. A client of its own has no such twin.
  std::vector<engine::Collider2D*> twin;
  for (auto* collider : CharacterOf(guest, hostId)->gameObject().GetComponentsInChildren<engine::Collider2D>(false))
    if (collider->enabled() && !collider->isTrigger) twin.push_back(collider);
  for (auto* collider : twin) collider->SetEnabled(false);
  script.next.grenadePressed = true;
  // The master's grenade just before it goes off, and the ground in its square's corners: the part of the
  // square outside its inscribed disc, which a round cut of the same size would leave standing.
  const float half = bb::Grenade::CutSidePerRadius * 3 / 2 - 0.1f;
  std::vector<engine::Vec2> groundCorners;
  ASSERT_TRUE(StepUntil([&] {
    for (bb::Grenade* grenade : engine::GameObject::FindObjectsOfType<bb::Grenade>()) {
      if (!grenade->Driving() || grenade->Exploded()) continue;
      groundCorners.clear();
      const engine::Vec2 centre = grenade->transform().position().xy();
      for (float dx = -half; dx <= half; dx += 0.25f)
        for (float dy = -half; dy <= half; dy += 0.25f) {
          const engine::Vec2 point = centre + engine::Vec2{dx, dy};
          if (dx * dx + dy * dy > (half + 0.2f) * (half + 0.2f) && Solid(host, point)) groundCorners.push_back(point);
        }
    }
    return Terrain(host) != beforeGrenade;
  }, 400)) << "the blast cut nothing";
  ASSERT_FALSE(groundCorners.empty()) << "the grenade went off away from the ground";
  ASSERT_TRUE(StepUntil([&] { return Terrain(host) == Terrain(guest); }, 120));
  StepFor(60);
  EXPECT_GT(hitsOnHost.size(), hitsBefore) << "the blast reached the host";
  // The square's corners lie outside a round cut of the same size: cleared, they show the shape came through.
  for (Side* side : {&host, &guest})
    EXPECT_EQ(std::count_if(groundCorners.begin(), groundCorners.end(), [&](engine::Vec2 p) { return Solid(*side, p); }), 0)
        << side->name << ": of " << groundCorners.size() << " points of ground in the corners some still stand";
  EXPECT_EQ(hitsOnHost, hitsOnHostCopy);

  for (auto* collider : twin) collider->SetEnabled(true);

  // The dig: round cuts straight down.
  const int cutsBefore = hostManager.TerrainCuts();
  script.next.move = {0, -1};
  script.next.dig = true;
  StepFor(90);
  script.next = {};
  EXPECT_GT(shooter.digs, 0);
  ASSERT_TRUE(StepUntil([&] {
    return hostManager.TerrainCuts() == guestManager.TerrainCuts() && Terrain(host) == Terrain(guest);
  }, 120));
  EXPECT_GT(hostManager.TerrainCuts(), cutsBefore);

  // A client joining now replays every cut in its shape: its terrain is the same.
  Side& late = AddSide("Late");
  bb::GameManager& lateManager = StartMatch(late, "Meadow");
  StepFor(2);
  Enter(late, "Meadow", 3);
  ASSERT_TRUE(StepUntil([&] { return lateManager.TerrainCuts() == hostManager.TerrainCuts(); }, 300));
  StepFor(2);
  EXPECT_EQ(Terrain(late), Terrain(host));
}

}  // namespace
