/*
 * Tests how SetCanvasSafeArea fits a panel into the part of the screen that is free for content.
 * The fixture supplies the safe rectangle through a provider, and the component divides it by the
 * screen size to get the panel's anchors. Tests change the rectangle or the screen size, step a
 * frame and read the anchors back. Provider, simulated device and simulation switch are static, so
 * each has to be put back after use.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "services/feedback/SafeArea.h"
#include "services/feedback/SetCanvasSafeArea.h"

using namespace engine;
using bb::SafeArea;
using bb::SafeRect;
using bb::SetCanvasSafeArea;
using bb::SimDevice;

namespace {

class SafeAreaTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Screen::SetSize(2000, 1000);
    area = {100, 50, 1800, 900};
    // The provider reads the field on each call, so a test only has to assign area. It captures
    // the fixture, which is why TearDown must clear it before the fixture is gone.
    SafeArea::SetProvider([this] { return area; });
    canvas = &UiFactory::Canvas("Canvas");
    panelObject = &UiFactory::Node("Panel", *canvas);
    panel = panelObject->GetComponent<RectTransform>();
    panel->StretchToParent();
  }
  void TearDown() override {
    SafeArea::ClearProvider();
    SetCanvasSafeArea::Sim = SimDevice::None;
    ServicesTest::TearDown();
  }
  SafeRect area;
  GameObject* canvas = nullptr;
  GameObject* panelObject = nullptr;
  RectTransform* panel = nullptr;
};

TEST_F(SafeAreaTest, PanelAnchorsFollowTheSafeAreaFromTheFirstFrame) {
  auto& safe = panelObject->AddComponent<SetCanvasSafeArea>();
  // Applied while the component is being added, with no frame needed. 100 / 2000 and 50 / 1000
  // give 0.05; (100 + 1800) / 2000 and (50 + 900) / 1000 give 0.95.
  EXPECT_EQ(panel->anchorMin, (Vec2{0.05f, 0.05f}));
  EXPECT_EQ(panel->anchorMax, (Vec2{0.95f, 0.95f}));
  EXPECT_EQ(safe.LastSafeArea, area);

  area = {0, 0, 1900, 1000};  // a notch on the right only
  Frames(1);
  EXPECT_EQ(panel->anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(panel->anchorMax, (Vec2{0.95f, 1}));
}

TEST_F(SafeAreaTest, RotatingReappliesEvenWhenTheReportedAreaIsUnchanged) {
  auto& safe = panelObject->AddComponent<SetCanvasSafeArea>();
  panel->anchorMin = panel->anchorMax = {0.5f, 0.5f};  // disturbed: only a change re-applies
  Frames(1);
  EXPECT_EQ(panel->anchorMin, (Vec2{0.5f, 0.5f}));
  // The area keeps its old numbers, so only the new screen size can trigger the update: 100 / 1000
  // = 0.1, 50 / 2000 = 0.025, 1900 / 1000 = 1.9 and 950 / 2000 = 0.475. Anchors are not clamped to
  // 1.
  Screen::SetSize(1000, 2000);  // the phone turned upright
  Frames(1);
  EXPECT_EQ(safe.LastOrientation, ScreenOrientation::Portrait);
  EXPECT_EQ(panel->anchorMin, (Vec2{0.1f, 0.025f}));
  EXPECT_EQ(panel->anchorMax, (Vec2{1.9f, 0.475f}));
}

TEST_F(SafeAreaTest, ConformOffKeepsTheFullScreenOnThatAxisAndNegativeAreasAreIgnored) {
  auto& safe = panelObject->AddComponent<SetCanvasSafeArea>();
  safe.ConformY = false;
  safe.ApplySafeArea(area);
  EXPECT_EQ(panel->anchorMin, (Vec2{0.05f, 0}));
  EXPECT_EQ(panel->anchorMax, (Vec2{0.95f, 1}));
  safe.ConformY = true;
  // One negative coordinate rejects the whole rectangle. The y anchor stays 0 even though ConformY
  // is on again, which shows that nothing was applied.
  safe.ApplySafeArea({-10, 0, 100, 100});
  EXPECT_EQ(panel->anchorMin, (Vec2{0.05f, 0}));  // unchanged
}

TEST_F(SafeAreaTest, LoggingNamesThePanelAndTheArea) {
  auto& safe = panelObject->AddComponent<SetCanvasSafeArea>();
  safe.Logging = true;
  // The sequence number marks where this test's messages start; calling back() on an empty
  // snapshot would be undefined.
  std::uint64_t last = Log::Snapshot().empty() ? 0 : Log::Snapshot().back().sequence;
  safe.ApplySafeArea({100, 50, 1800, 900});
  auto entries = Log::Since(last);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().text, "New safe area applied to Panel: x=100, y=50, w=1800, h=900 on full extents w=2000, h=1000");
}

TEST_F(SafeAreaTest, SimulatedDevicesUseTheirPortraitOrLandscapeRectangles) {
  struct Case {
    SimDevice device;
    int width, height;
    SafeRect expected;
  };
  // Expected values are fractions of the screen size, and the same device gives a different
  // rectangle when width and height swap. For Pixel3XL_LSR in landscape, x is 171 and the width
  // 2789, together the full 2960; LSL has the same width but starts at 0.
  const Case cases[] = {
      {SimDevice::iPhoneX, 2436, 1125, {0.054187194f * 2436, 0.056f * 1125, 0.89162564f * 2436, 0.944f * 1125}},
      {SimDevice::iPhoneX, 1125, 2436, {0, 0.04187192f * 2436, 1125, 0.9039409f * 2436}},
      {SimDevice::iPhoneXsMax, 2688, 1242, {0.04910714f * 2688, 0.050724637f * 1242, 0.90178573f * 2688, 0.9492754f * 1242}},
      {SimDevice::Pixel3XL_LSL, 2960, 1440, {0, 0, 0.94222975f * 2960, 1440}},
      {SimDevice::Pixel3XL_LSR, 2960, 1440, {0.05777027f * 2960, 0, 0.94222975f * 2960, 1440}},
      {SimDevice::Pixel3XL_LSR, 1440, 2960, {0, 0, 1440, 0.94222975f * 2960}},
  };
  for (const Case& c : cases) {
    SafeRect r = SafeArea::Simulated(c.device, c.width, c.height);
    EXPECT_NEAR(r.x, c.expected.x, 1e-2);
    EXPECT_NEAR(r.y, c.expected.y, 1e-2);
    EXPECT_NEAR(r.width, c.expected.width, 1e-2);
    EXPECT_NEAR(r.height, c.expected.height, 1e-2);
  }
  SetCanvasSafeArea::Sim = SimDevice::Pixel3XL_LSR;
  auto& safe = panelObject->AddComponent<SetCanvasSafeArea>();
  // The fixture's screen is 2000 x 1000, so the landscape fractions apply and the anchor equals
  // the fraction itself.
  EXPECT_NEAR(panel->anchorMin.x, 0.05777027f, 1e-5);
  SafeArea::SetSimulationAvailable(false);  // on a phone the simulation never applies
  EXPECT_EQ(safe.GetSafeArea(), area);
  // TearDown does not reset this switch, so it is turned on again here for the tests that follow.
  SafeArea::SetSimulationAvailable(true);
}

TEST_F(SafeAreaTest, WithoutARectangleTheComponentRemovesItsObjectAndSaysWhy) {
  GameObject& loose = GameObject::Create("Loose");
  Ref<GameObject> ref(loose);
  std::uint64_t last = Log::Snapshot().empty() ? 0 : Log::Snapshot().back().sequence;
  // Loose has no RectTransform. The error is logged during this call and the object is gone a
  // frame later, so the returned reference is not kept.
  loose.AddComponent<SetCanvasSafeArea>();
  auto entries = Log::Since(last);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().level, LogLevel::Error);
  EXPECT_NE(entries.back().text.find("Loose"), std::string::npos);
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(SafeAreaTest, DesktopReportsTheWholeScreenWithoutAProvider) {
  SafeArea::ClearProvider();
  EXPECT_EQ(SafeArea::Reported(), (SafeRect{0, 0, 2000, 1000}));
}

}  // namespace
