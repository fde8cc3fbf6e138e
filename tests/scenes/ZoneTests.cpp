// The poison zone: the acid window itself, and a whole battle-royale match on the short test map in which
// the standing placeholders die in the closing zone until the match ends on its own.
#include <algorithm>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiFactory.h"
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

class ZoneMatchTest : public MatchTest {};

// On the test map the match time runs out, the acid shows, the zone counts down its pause and shrinks
// step by step; the standing characters die in it until the match is over for the human, whose rank and
// trophies are decided once.
TEST_F(ZoneMatchTest, TheClosingZoneEndsAMatchOfStandingCharacters) {
  StartServer();
  Side& host = AddSide("Host");
  Enter(host, "QuickRoyale");
  SeatBots(host, 7);
  bb::GameManager& manager = StartMatch(host);
  bb::MatchHud& hud = bb::MatchHud::Build(engine::UiFactory::Canvas("HudCanvas"));
  manager.hud = hud;
  // The hint texts as the HUD shows them, each new one once.
  std::vector<std::string> hints;
  auto stepUntil = [&](auto done, int frames = 6000) {
    return StepUntil(
        [&] {
          const std::string& now = hud.hintText->text;
          if (!now.empty() && (hints.empty() || hints.back() != now)) hints.push_back(now);
          return done();
        },
        frames);
  };
  ASSERT_TRUE(stepUntil([&] { return manager.GameStarted(); }));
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
  ASSERT_TRUE(stepUntil([&] { return acid->GetSideSize() <= steps[0].deadZoneRadius; }));
  EXPECT_EQ(acid->GetSideSize(), steps[0].deadZoneRadius);
  EXPECT_LT(steps[0].deadZoneRadius, startSide);
  ASSERT_TRUE(stepUntil([&] { return manager.IsGameOver(); }, 60 * 60));
  // The first zone frame already took a frame off the pause: 0.98 s left shows as 0.
  const std::vector<std::string> expected = {bb::ZoneShrinkingInHint(steps[0].pauseBeforeStart - 1.0f / 60),
                                             std::string(bb::ZoneShrinkingHint)};
  // The HUD's own opening hint comes before the zone's.
  std::erase_if(hints, [](const std::string& h) { return h.rfind("Safe area", 0) != 0; });
  ASSERT_GE(hints.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(hints.begin(), hints.begin() + 2), expected);
  const auto& bots = manager.Bots();
  EXPECT_TRUE(std::any_of(bots.begin(), bots.end(), [](const bb::PlayerInstance& bot) { return bot.deaths == 1; }))
      << "the zone's deaths are scored";

  const int rank = bb::DataCarrier::matchPosition;
  ASSERT_GE(rank, 1);
  EXPECT_EQ(manager.FinishingPosition(), rank);
  EXPECT_EQ(bb::PlayerModel::Instance().Trophies, bb::TrophyGainFor(*data, 0, rank));
}

}  // namespace
