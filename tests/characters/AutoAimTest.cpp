// Auto-aim from higher ground: the shot goes at the chosen target's body, not at its position (a dummy's
// position is its feet, so a shot aimed there would strike the soil in front of it).
#include <cmath>

#include "CharacterFixture.h"
#include "engine/physics/Physics2D.h"
#include "match/arena/ArenaPrefabs.h"
#include "support/ScriptedInput.h"

namespace {

using bb::HeroType;

// The match offers the crates and dummies the test places to the characters' auto-aim.
class AimMatch : public TestMatch {
 public:
  std::vector<engine::GameObject*> crates, dummies;
  std::vector<engine::GameObject*> Crates() const override { return crates; }
  std::vector<engine::GameObject*> TutorialDummies() const override { return dummies; }
};

class AutoAimTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    bb::RegisterArenaPrefabs();
    engine::Physics2D::SetGravity({0, 0});
    auto& aim = engine::GameObject::Create("AimMatch").AddComponent<AimMatch>();
    aim.layout = match->layout;
    engine::GameObject::Destroy(match->gameObject());
    Frames(1);
    aimMatch = &aim;
    match = &aim;
  }
  AimMatch* aimMatch = nullptr;
};

TEST_F(AutoAimTest, TheShotGoesAtTheCentreOfTheTargetsBody) {
  struct Case {
    const char* what;
    engine::Vec3 bodyOverPosition;  // where the body's centre is from the target's position
  };
  const Case cases[] = {
      {bb::arena_prefabs::TutorialDummyEnemy, {0, 0.85f, 0}},
      {bb::arena_prefabs::PowerUpCrate, {0, 0, 0}},
      {"character", {0, 0, 0}},
  };
  int id = 1;
  for (const Case& c : cases) {
    Record(id, HeroType::Sniper, 1, true, false);
    bb::PlayerController& p = Spawn(id, {0, 4});
    ScriptedInput script;
    p.input = &script;
    PastProtection();

    const engine::Vec3 at{5, 0, 0};
    engine::GameObject* target = nullptr;
    aimMatch->crates.clear();
    aimMatch->dummies.clear();
    if (std::string(c.what) == "character") {
      Record(id + 1, HeroType::Rifler, 1, false, true);
      target = &Spawn(id + 1, at.xy()).gameObject();
    } else {
      target = engine::Prefabs::Instantiate(c.what, at);
      ASSERT_NE(target, nullptr) << c.what;
      (std::string(c.what) == bb::arena_prefabs::PowerUpCrate ? aimMatch->crates : aimMatch->dummies).push_back(target);
      Frames(1);
    }

    script.next.shootPressed = true;
    script.next.autoAim = true;
    Steps(1);
    const engine::Vec3 mount = p.weaponHandler->transform().position();
    const engine::Vec3 body = target->transform().position() + c.bodyOverPosition;
    const engine::Vec2 expected = (body - mount).xy().Normalized();
    EXPECT_NEAR(p.lastAimPos().x, expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(p.lastAimPos().y, expected.y, 1e-3f) << c.what;

    engine::GameObject::Destroy(p.gameObject());
    engine::GameObject::Destroy(*target);
    Frames(1);
    id += 2;
  }
}

}  // namespace
