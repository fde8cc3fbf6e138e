// The poison zone: the acid window itself, and a whole battle-royale match on the short test map in which
// the standing placeholders die in the closing zone until the match ends on its own.
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "match/AcidCircle.h"
#include "match/DeadZoneSchedule.h"
#include "match/MatchReward.h"
#include "support/FastAppTest.h"

namespace {

using bb::AcidCircle;

class AcidCircleTest : public FastAppTest {};

engine::Vec3 PanelCentre(AcidCircle& acid, const std::string& name) {
  for (engine::Transform* child : acid.transform().children())
    if (child->gameObject().name == name) return child->position();
  ADD_FAILURE() << "no panel " << name;
  return {};
}

// The panels frame a size.x by size.y window 1000 m deep on each side; the window is the safe area, a
// square: its corners are as safe as its middle.
TEST_F(AcidCircleTest, ThePanelsFrameTheSquareSafeWindow) {
  AcidCircle& acid = AcidCircle::Create({0, 0, 0}, 20);
  struct Case {
    engine::Vec3 at;
    bool inAcid;
  };
  for (const Case& c : {Case{{9.9f, 0, 0}, false}, Case{{10.1f, 0, 0}, true}, Case{{0, -10.1f, 0}, true},
                        Case{{9.9f, 9.9f, 0}, false}, Case{{-9.9f, 10.1f, 0}, true}, Case{{10, 10, 0}, false}}) {
    EXPECT_EQ(acid.IsInAcid(c.at), c.inAcid) << c.at.x << ", " << c.at.y;
  }
  acid.SetAcidHoleSize({8, 8, 8});
  EXPECT_FLOAT_EQ(acid.GetSideSize(), 8);
  EXPECT_FLOAT_EQ(PanelCentre(acid, "AcidLeft").x, -504);
  EXPECT_FLOAT_EQ(PanelCentre(acid, "AcidRight").x, 504);
  EXPECT_FLOAT_EQ(PanelCentre(acid, "AcidTop").y, 504);
  EXPECT_FLOAT_EQ(PanelCentre(acid, "AcidBottom").y, -504);
  EXPECT_TRUE(acid.IsInAcid({4.1f, 0, 0}));
  EXPECT_FALSE(acid.IsVisible()) << "hidden until the match time runs out";
}

// The hint texts and the acid as the HUD and the players see them.
struct RecordingHud : bb::MatchHud {
  std::vector<std::string> hints;
  void SetHint(const std::string& text) override {
    if (hints.empty() || hints.back() != text) hints.push_back(text);
  }
  void ShowHint(bool) override {}
  void ShowMessage(const std::string&, bb::HudMessageType) override {}
  void SomeoneKilledSomeone(const bb::PlayerInstance&, const bb::PlayerInstance*) override { ++deaths; }
  void UpdateBoards() override {}
  int deaths = 0;
};

class ZoneMatchTest : public MatchTest {};

// On the test map the match time runs out, the acid shows, the zone counts down its pause and shrinks
// step by step; the standing characters die in it until the match is over for the human, whose rank and
// trophies are decided once.
TEST_F(ZoneMatchTest, TheClosingZoneEndsAMatchOfStandingCharacters) {
  StartServer();
  Side& host = AddSide("Host");
  Enter(host, "QuickRoyale");
  SeatBots(host, 7);
  RecordingHud hud;
  bb::GameManager& manager = StartMatch(host);
  manager.hud = &hud;
  ASSERT_TRUE(StepUntil([&] { return manager.GameStarted(); }));
  AcidCircle* acid = manager.CurrentMap()->acidCircle.get();
  ASSERT_NE(acid, nullptr);
  const float startSide = acid->GetSideSize();
  EXPECT_FALSE(acid->IsVisible());
  ASSERT_TRUE(StepUntil(
      [&] { return manager.RemainingGameTime() < 0 || manager.TimeElapsed() > manager.CurrentMap()->gameLength; }));
  app->Step();
  EXPECT_TRUE(acid->IsVisible());

  const auto& steps = manager.CurrentMap()->deadZoneShrinkSteps;
  ASSERT_EQ(steps.size(), 2u);
  ASSERT_TRUE(StepUntil([&] { return acid->GetSideSize() <= steps[0].deadZoneRadius; }));
  EXPECT_EQ(acid->GetSideSize(), steps[0].deadZoneRadius);
  EXPECT_LT(steps[0].deadZoneRadius, startSide);
  ASSERT_TRUE(StepUntil([&] { return manager.IsGameOver(); }, 60 * 60));
  ASSERT_GE(hud.hints.size(), 2u);
  // The first zone frame already took a frame off the pause: 0.98 s left shows as 0.
  EXPECT_EQ(hud.hints[0], bb::ZoneShrinkingInHint(steps[0].pauseBeforeStart - 1.0f / 60));
  EXPECT_EQ(hud.hints[1], bb::ZoneShrinkingHint);
  EXPECT_GT(hud.deaths, 0);

  const int rank = bb::DataCarrier::matchPosition;
  ASSERT_GE(rank, 1);
  EXPECT_EQ(manager.FinishingPosition(), rank);
  EXPECT_EQ(bb::PlayerModel::Instance().Trophies, bb::TrophyGainFor(*data, 0, rank));
}

}  // namespace
