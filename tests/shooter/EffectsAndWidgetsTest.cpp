// The effect pool, the match camera and the lobby widgets.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "shooter/Effects.h"
#include "shooter/LobbyWidgetViews.h"
#include "shooter/MatchCameraController.h"
#include "support/FastAppTest.h"

namespace {

// Checks the effect pool, the match camera and the lobby widgets, each on live game objects. The
// fixture registers the effect prefabs once the application is up, since the pool spawns them by
// name. Effects age by running whole frames, the camera is moved by calling Step with a fixed
// time, and the widgets respond directly to calls and report through listeners that collect what
// they send.
class TemplateTest : public FastAppTest {
 protected:
  void SetUp() override {
    FastAppTest::SetUp();
    shooter::RegisterEffectPrefabs();
  }
};

TEST_F(TemplateTest, EffectsAreReusedOnceTheyHaveEndedAndUnknownNamesAreRefused) {
  auto& pool = shooter::EffectsManager::Instance();
  engine::GameObject* first = pool.Spawn("LandDust", {1, 2});
  engine::GameObject* second = pool.Spawn("LandDust", {3, 4});
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second) << "a playing effect is not handed out twice";
  EXPECT_EQ(first->transform().position(), (engine::Vec3{1, 2, 0}));
  // Nothing calls Return here, so the inactive object below shows that the effect ended and went
  // back by itself.
  Frames(120);
  EXPECT_FALSE(first->activeSelf()) << "an ended effect goes back by itself";
  engine::GameObject* again = pool.Spawn("LandDust", {5, 6});
  // Either object will do, since the order in which free ones are handed out is not fixed by this
  // test.
  EXPECT_TRUE(again == first || again == second);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform().position(), (engine::Vec3{5, 6, 0}));
  // Three spawns but two objects: the third spawn reused one of the first pair.
  EXPECT_EQ(pool.CreatedCount("LandDust"), 2u);

  pool.Return(*again);
  EXPECT_FALSE(again->activeSelf());

  for (const char* name : {"DamagePopup", "LandDust", "BodyHit", "HitSpark", "ObstacleHit", "ShieldHit", "Explosion",
                           "PortalEnter", "PortalExit", "DigDust", "MuzzleFlash", "AcidBurn"})
    EXPECT_NE(pool.Spawn(name, {}), nullptr) << name;

  // The log may already hold entries, so its size is noted first and the refusal must add a new
  // one that names the effect.
  auto mark = engine::Log::Snapshot().size();
  EXPECT_EQ(pool.Spawn("NoSuchEffect", {}), nullptr);
  auto log = engine::Log::Snapshot();
  ASSERT_GT(log.size(), mark);
  EXPECT_NE(log.back().text.find("NoSuchEffect"), std::string::npos);
}

TEST_F(TemplateTest, ADamagePopupShowsItsNumberRisesAndGoesBack) {
  auto& pool = shooter::EffectsManager::Instance();
  engine::GameObject* popup = pool.SpawnDamagePopup({0, 1}, 52);
  ASSERT_NE(popup, nullptr);
  auto* view = popup->GetComponent<shooter::DamagePopup>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->value, 52);
  Frames(20);
  EXPECT_GT(popup->transform().position().y, 1.2f);
  Frames(60);
  EXPECT_FALSE(popup->activeSelf());
  engine::GameObject* next = pool.SpawnDamagePopup({0, 0}, 0);
  // Getting the same object back is also what keeps the view pointer from above meaningful for the
  // next check.
  EXPECT_EQ(next, popup);
  EXPECT_EQ(view->value, 0) << "a reused popup shows the new number, 0 included";
}

TEST_F(TemplateTest, TheMatchCameraSnapsToItsTargetThenFollowsSmoothlyWithinTheMapBounds) {
  engine::GameObject& target = engine::GameObject::Create("Target");
  target.transform().SetPosition({10, 10});
  engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 5;
  auto& follow = cameraObject.AddComponent<shooter::MatchCameraController>();
  // With no lead, the expected positions follow from the target's place and the offset alone.
  follow.leadSeconds = 0;
  follow.Follow(&target);
  // The first step after Follow must land on the target at once. Later steps cover only part of
  // the distance, as the move from 10 to 14 shows.
  follow.Step(1 / 60.0f);
  EXPECT_NEAR(cameraObject.transform().position().x, 10, 1e-4f);
  EXPECT_NEAR(cameraObject.transform().position().y, 10 + follow.offset.y, 1e-4f);

  target.transform().SetPosition({14, 10});
  follow.Step(1 / 60.0f);
  float x = cameraObject.transform().position().x;
  EXPECT_GT(x, 10);
  EXPECT_LT(x, 14);
  for (int i = 0; i < 120; ++i) follow.Step(1 / 60.0f);
  EXPECT_NEAR(cameraObject.transform().position().x, 14, 0.01f);

  follow.bounds = shooter::CameraBounds{{0, 0}, {100, 40}};
  target.transform().SetPosition({1, 1});
  for (int i = 0; i < 240; ++i) follow.Step(1 / 60.0f);
  // The view reaches 5 units up and down from its centre, so on a map starting at y = 0 the centre
  // cannot go below 5, although the target stands at 1.
  EXPECT_NEAR(cameraObject.transform().position().y, 5, 0.01f) << "the view's bottom stays on the map";
  // A loose limit: the view's half width depends on the screen's shape, and is at least 5 when the
  // screen is no taller than wide.
  EXPECT_GE(cameraObject.transform().position().x, 5);

  EXPECT_EQ(follow.AimCamera(), &camera);
  follow.Shake(0.3f, 0.1f);
  EXPECT_TRUE(camera.IsShaking());
}

TEST_F(TemplateTest, AnOptionSelectorWrapsAndClampsAndReportsChanges) {
  auto& selector = engine::GameObject::Create("Maps").AddComponent<shooter::OptionSelectorView>();
  std::vector<int> changes;
  selector.onSelectionChanged.AddListener([&](int index) { changes.push_back(index); });
  EXPECT_EQ(selector.selected(), nullptr);
  // With no items, stepping leaves the index at -1 and reports nothing; the list of changes at the
  // end has no entry for it.
  selector.Next();
  EXPECT_EQ(selector.selectedIndex(), -1);

  selector.SetItems({{"Meadow", "", 0}, {"Canyon", "", 1}, {"Arena", "", 8}}, 9);
  EXPECT_EQ(selector.selectedIndex(), 2) << "clamped";
  EXPECT_EQ(selector.selected()->value, 8);
  selector.Next();
  EXPECT_EQ(selector.selectedIndex(), 0);
  selector.Previous();
  EXPECT_EQ(selector.selectedIndex(), 2);
  selector.Select(7);
  selector.Select(2);
  EXPECT_EQ(selector.selectedIndex(), 2);
  // The entries come from SetItems (9 clamped to 2), Next (wrapping to 0) and Previous (wrapping
  // back to 2). The two Select calls leave the index at 2, so they add none.
  EXPECT_EQ(changes, (std::vector<int>{2, 0, 2}));
}

TEST_F(TemplateTest, TheChatKeepsItsLastLinesAndSendsOnlyRealText) {
  auto& chat = engine::GameObject::Create("Chat").AddComponent<shooter::ChatBoxView>();
  chat.maxLines = 3;
  chat.maxLineLength = 5;
  std::vector<std::string> sent;
  chat.onSend.AddListener([&](const std::string& text) { sent.push_back(text); });

  chat.AddSystemLine(shooter::ChatLineKind::Join, "Pip joined the game.");
  // The limit of 5 counts characters, not bytes: é takes two bytes in UTF-8, so a byte cut would
  // give "héll". The name in front is not counted.
  chat.AddLine({shooter::ChatLineKind::Player, "Pip", "héllo there"});
  chat.AddLine({shooter::ChatLineKind::Player, "Rue", "hi"});
  chat.AddSystemLine(shooter::ChatLineKind::Leave, "Pip left the game.");
  ASSERT_EQ(chat.lines().size(), 3u);
  EXPECT_EQ(chat.lines().back().kind, shooter::ChatLineKind::Leave);
  // Four lines were added with room for three, so the join line is gone. The leave line is longer
  // than 5 characters yet stays whole, so the length limit does not apply to system lines.
  EXPECT_EQ(chat.Render(), "Pip: héllo\nRue: hi\nPip left the game.");

  chat.Submit("");
  chat.Submit("   ");
  chat.Submit("gg wp all");
  // Empty and blank texts are not sent, and "gg wp all" is cut to its first five characters.
  EXPECT_EQ(sent, std::vector<std::string>{"gg wp"});

  auto& row = engine::GameObject::Create("Row").AddComponent<shooter::PlayerRowView>();
  row.Setup("Pip", true, true);
  EXPECT_EQ(row.text(), "Pip (host) (you)");
  auto& room = engine::GameObject::Create("Room").AddComponent<shooter::RoomRowView>();
  room.Setup("Burrow", 3, 8);
  std::string joined;
  room.onJoin.AddListener([&](const std::string& name) { joined = name; });
  room.Join();
  EXPECT_EQ(joined, "Burrow");
}

}  // namespace
