// The character on records alone: a recording played back gives the same records and the same run, and a
// shot asked for waits for the gun while the control set is told of the shot and of the aim held for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "CharacterFixture.h"
#include "match/weapons/Weapon.h"
#include "shooter/CharacterMovement.h"
#include "shooter/ControlsManager.h"
#include "shooter/InputRecording.h"

namespace {

using shooter::CharacterInput;

// Where a body was at every fixed step (the body's own position: the transform is interpolated for drawing).
class PathLog : public engine::Cloneable<PathLog> {
 public:
  std::vector<engine::Vec2> path;
  void FixedUpdate() override { path.push_back(GetComponent<engine::Rigidbody2D>()->position()); }
};

class RecordedRunTest : public CharacterTest {
 protected:
  engine::GameObject& Box(const std::string& name, engine::Vec2 center, engine::Vec2 size) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetPosition(center);
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.size = size;
    box.friction = 0.6f;
    return object;
  }

  // The local human's character standing on the floor at `x`, running on the records of `source` only.
  PathLog& Hero(float x, shooter::InputSource& source, bb::HeroType hero = bb::HeroType::Rifler) {
    Record(++lastId_, hero, 1, true, false);
    engine::GameObject* object = engine::Prefabs::Instantiate(bb::CharacterPrefabName(static_cast<int>(hero)),
                                                              {x, bb::CharacterBodyHeight / 2 + 0.05f, 0});
    auto* character = object->GetComponent<bb::PlayerController>();
    character->match = match;
    character->localPlayerId = lastId_;
    character->input = &source;
    return object->AddComponent<PathLog>();
  }

 private:
  int lastId_ = 0;
};

TEST_F(RecordedRunTest, ARecordingPlayedBackGivesTheSameRecordsAndTheSameRun) {
  // Walk right, jump and fly on the pack, let go, stand, walk back left.
  std::vector<CharacterInput> script(150);
  for (std::size_t i = 0; i < script.size(); ++i) {
    CharacterInput& r = script[i];
    r.walk = r.move.x = i < 60 ? 1.0f : (i < 100 ? 0.0f : -1.0f);
    r.jumpHeld = i >= 30 && i < 55;
    r.jumpPressed = i == 30;
  }
  const long steps = static_cast<long>(script.size()) + 20;
  Box("Floor", {0, -0.5f}, {40, 1});

  engine::GameObject& first = engine::GameObject::Create("Script");
  auto& scripted = first.AddComponent<shooter::InputPlayer>();
  scripted.records = script;
  auto& recorder = first.AddComponent<shooter::InputRecorder>();
  recorder.source = engine::Ref<shooter::InputSource>(&scripted);
  PathLog& live = Hero(0, recorder);
  Steps(steps);
  ASSERT_GE(recorder.records().size(), script.size());
  EXPECT_EQ(std::vector<CharacterInput>(recorder.records().begin(), recorder.records().begin() + script.size()), script)
      << "the recorder passes the records through unchanged";
  EXPECT_GT(live.path[60].x, 5.0f) << "the run walked right first";
  const std::vector<engine::Vec2> livePath = live.path;
  engine::GameObject::Destroy(live.gameObject());
  Steps(1);

  engine::GameObject& second = engine::GameObject::Create("Replay");
  auto& player = second.AddComponent<shooter::InputPlayer>();
  player.records = recorder.records();
  auto& again = second.AddComponent<shooter::InputRecorder>();
  again.source = engine::Ref<shooter::InputSource>(&player);
  PathLog& replay = Hero(0, again);
  Steps(steps);

  const std::size_t n = std::min(livePath.size(), replay.path.size());
  ASSERT_GE(n, script.size());
  EXPECT_EQ(std::vector<CharacterInput>(again.records().begin(), again.records().begin() + script.size()),
            std::vector<CharacterInput>(recorder.records().begin(), recorder.records().begin() + script.size()))
      << "played back, the recording gives the same records";
  float worst = 0;
  bool flew = false;
  for (std::size_t i = 0; i < n; ++i) {
    worst = std::max(worst, (replay.path[i] - livePath[i]).Length());
    flew = flew || livePath[i].y > 2.5f;
  }
  EXPECT_LT(worst, 1e-3f) << "the replayed hero does what the recorded one did";
  EXPECT_TRUE(flew) << "the run used the jump pack";
}

TEST_F(RecordedRunTest, AShotWaitsForTheGunAndTheControlSetIsToldOfItAndOfTheHeldAim) {
  Box("Floor", {0, -0.5f}, {40, 1});
  std::vector<CharacterInput> script(120);
  script[0].shootPressed = true;  // a drag released upwards
  script[0].aim = {0, 1};
  script[1].shootPressed = true;  // a tap right after: the gun is not ready yet
  script[1].autoAim = true;
  engine::GameObject& sources = engine::GameObject::Create("Script");
  auto& player = sources.AddComponent<shooter::InputPlayer>();
  auto& view = engine::GameObject::Create("Controls").AddComponent<shooter::ControlsManager>();
  view.readKeyboard = view.readGamepad = false;
  match->controlSet = &view;
  auto* hero = Hero(0, player, bb::HeroType::ShotGunner).GetComponent<bb::PlayerController>();
  player.records = script;
  view.SetShoot(true);  // what the view shows after the release

  Steps(2);
  EXPECT_EQ(hero->shots, 1);
  EXPECT_FALSE(view.shoot()) << "the shot taken is acknowledged on the view";
  EXPECT_TRUE(view.aimLocked()) << "and the aim held there while the gun gets ready";
  EXPECT_TRUE(hero->aimLocked());
  EXPECT_NEAR(hero->lastAimPos().y, 1, 1e-5f) << "the first shot went up";
  const float secondsPerShot = 1 / hero->curWeapon()->settings.rateOfFire;
  Steps(static_cast<long>(secondsPerShot * 50) + 10);
  EXPECT_EQ(hero->shots, 2) << "the second press waited for the gun and fired once";
  Steps(static_cast<long>(secondsPerShot * 50) + 10);
  EXPECT_EQ(hero->shots, 2);
  EXPECT_FALSE(view.aimLocked()) << "the aim is free again once nothing waits and the gun is ready";
  EXPECT_FALSE(hero->aimLocked());
}

}  // namespace
