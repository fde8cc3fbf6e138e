/*
 * Builds small UI trees through UiFactory and checks the rectangles that anchors, layout groups,
 * scrolling and world following produce. Hierarchy and component settings go in first, then a
 * refresh or a run of frames applies them, and only then are positions read. Most expectations are
 * in canvas units, where y grows upwards; CanvasToScreen turns them into pixels, where y grows
 * downwards. The scroll tests share a fixture whose item positions are round numbers, so the
 * expected offsets can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GfxFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutRefresher.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScrollRectExtensions.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

class UiLayoutTest : public GfxTest {};

struct ScreenCase {
  int width, height;
  float scale;  // expected canvas pixels per unit at match 0.5
};

TEST_F(UiLayoutTest, AnchorsPivotAndReferenceScaleOnSeveralScreens) {
  // The expected scale is the geometric mean of the two ratios to a 1920 x 1080 reference: 2400 x
  // 1080 gives sqrt(1.25 * 1), about 1.118. For portrait the ratios 0.5625 and 1.7778 cancel out,
  // so the scale is 1 and the canvas is 1080 x 1920 units.
  const ScreenCase cases[] = {
      {1920, 1080, 1.0f},
      {1280, 720, 2.0f / 3.0f},
      {2400, 1080, std::sqrt(1.25f)},          // a tall phone held sideways: wider than the reference
      {1080, 1920, std::sqrt(0.5625f * 1.777778f)},  // portrait
  };
  GameObject& canvas = UiFactory::Canvas("Canvas");
  // Bottom-right corner panel, 200 x 100, 20 units in from both edges.
  GameObject& corner = UiFactory::Image("Corner", canvas, {-20, 20}, {200, 100}, Color::Red());
  auto* cornerRect = corner.GetComponent<RectTransform>();
  // Anchor and pivot share the bottom-right corner, so the position (-20, 20) is the gap between
  // the panel's own corner and the canvas's.
  cornerRect->anchorMin = cornerRect->anchorMax = {1, 0};
  cornerRect->pivot = {1, 0};
  // Stretched panel inset by 50 units on every side.
  GameObject& inset = UiFactory::Image("Inset", canvas, {}, {}, Color::White());
  auto* insetRect = inset.GetComponent<RectTransform>();
  insetRect->StretchToParent();
  // With stretched anchors sizeDelta is added to the parent's size: -100 shared between two sides
  // leaves a 50-unit inset on each.
  insetRect->sizeDelta = {-100, -100};

  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Screen::SetSize(c.width, c.height);
    auto* canvasComponent = canvas.GetComponent<Canvas>();
    // The size has just changed, so the canvas is refreshed before its scale and the rectangles
    // below it are read.
    canvasComponent->Refresh();
    float scale = canvasComponent->scaleFactor();
    EXPECT_NEAR(scale, c.scale, 1e-4);
    float canvasWidth = static_cast<float>(c.width) / scale;
    float canvasHeight = static_cast<float>(c.height) / scale;

    UiRect r = cornerRect->canvasRect();
    // The right edge is 20 from the canvas edge and the panel is 200 wide, which puts the left
    // edge at width - 220. On 1280 x 720 the canvas is 1920 units wide, so x is 1700.
    EXPECT_NEAR(r.x, canvasWidth - 220, 1e-3);
    EXPECT_NEAR(r.y, 20, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    EXPECT_NEAR(r.height, 100, 1e-3);
    // The rectangle's y is its bottom edge, so the top is y + height = 120 units up. The screen
    // counts from the top: 720 - 120 * 2/3 = 640 pixels.
    Vec2 screenTopLeft = canvasComponent->CanvasToScreen({r.x, r.y + r.height});
    EXPECT_NEAR(screenTopLeft.x, static_cast<float>(c.width) - 220 * scale, 1e-2);
    EXPECT_NEAR(screenTopLeft.y, static_cast<float>(c.height) - 120 * scale, 1e-2);

    UiRect i = insetRect->canvasRect();
    EXPECT_NEAR(i.x, 50, 1e-3);
    EXPECT_NEAR(i.y, 50, 1e-3);
    EXPECT_NEAR(i.width, canvasWidth - 100, 1e-3);
    EXPECT_NEAR(i.height, canvasHeight - 100, 1e-3);
  }
}

TEST_F(UiLayoutTest, ScaleOfAParentAppliesAboutItsPivotToChildren) {
  GameObject& canvas = UiFactory::Canvas("Canvas");
  GameObject& panel = UiFactory::Node("Panel", canvas, {0, 0}, {400, 200});  // centred on the canvas
  GameObject& child = UiFactory::Node("Child", panel, {100, 0}, {50, 50});
  // The panel's pivot is its centre at (960, 540). Doubling the scale moves the child's centre
  // from 100 to 200 units right of that point and doubles its width from 50 to 100. The height on
  // the canvas stays 540, as the child has no vertical offset to scale.
  panel.transform().localScale = {2, 2, 1};
  UiRect r = child.GetComponent<RectTransform>()->canvasRect();
  EXPECT_NEAR(r.center().x, 960 + 200, 1e-3);
  EXPECT_NEAR(r.center().y, 540, 1e-3);
  EXPECT_NEAR(r.width, 100, 1e-3);
  auto* rect = child.GetComponent<RectTransform>();
  // A round trip through both conversions must return the same point, so the parent's scale has to
  // be undone exactly as it was applied.
  Vec2 back = rect->CanvasToLocal(rect->LocalToCanvas({7, -3}));
  EXPECT_NEAR(back.x, 7, 1e-4);
  EXPECT_NEAR(back.y, -3, 1e-4);
}

TEST_F(UiLayoutTest, VerticalGroupStacksChildrenAndFitterSizesToThem) {
  GameObject& canvas = UiFactory::Canvas("Canvas");
  GameObject& list = UiFactory::Node("List", canvas, {}, {300, 10});
  auto& group = list.AddComponent<VerticalLayoutGroup>();
  group.padding = {10, 10, 10, 10};
  group.spacing = 5;
  // Width is controlled by the group, so the rows lose their own 80 units and fill 300 - 10 - 10 =
  // 280. Height is left to the rows, which keep 50, 60 and 70.
  group.childControlWidth = true;
  group.childForceExpandWidth = true;
  list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  RectTransform* rows[3];
  float heights[3] = {50, 60, 70};
  for (int i = 0; i < 3; ++i) rows[i] = UiFactory::Node("Row", list, {}, {80, heights[i]}).GetComponent<RectTransform>();

  LayoutRefresher::RefreshDynamicLayoutsRecursively(&canvas);
  auto* listRect = list.GetComponent<RectTransform>();
  // Padding, three rows and two gaps add up to 210, replacing the height of 10 the list was
  // created with.
  EXPECT_FLOAT_EQ(listRect->size().y, 10 + 50 + 5 + 60 + 5 + 70 + 10);
  LayoutRefresher::RefreshDynamicLayoutsRecursively(&canvas);  // the list's new height moves nothing
  UiRect listBox = listRect->canvasRect();
  float top = listBox.y + listBox.height;
  // Canvas y grows upwards, so the walk starts below the top padding and subtracts: the row tops
  // lie 10, 65 and 130 under the list's top.
  float expectedTop = top - 10;
  for (int i = 0; i < 3; ++i) {
    UiRect r = rows[i]->canvasRect();
    EXPECT_NEAR(r.width, 280, 1e-3) << i;
    EXPECT_NEAR(r.x, listBox.x + 10, 1e-3) << i;
    EXPECT_NEAR(r.y + r.height, expectedTop, 1e-3) << i;
    expectedTop -= heights[i] + 5;
  }

  rows[1]->gameObject().SetActive(false);  // inactive children take no room
  LayoutRefresher::RefreshDynamicLayoutsRecursively(&canvas);
  // The hidden row takes one gap with it as well as its 60 units: 210 - 65 = 145.
  EXPECT_FLOAT_EQ(listRect->size().y, 10 + 50 + 5 + 70 + 10);
}

TEST_F(UiLayoutTest, HorizontalGroupCentresItsRowAndRefreshSkipsInactiveBranches) {
  GameObject& canvas = UiFactory::Canvas("Canvas");
  GameObject& bar = UiFactory::Node("Bar", canvas, {}, {500, 100});
  auto& group = bar.AddComponent<HorizontalLayoutGroup>();
  group.spacing = 20;
  group.childAlignment = ChildAlignment::MiddleCenter;
  auto* a = UiFactory::Node("A", bar, {}, {100, 40}).GetComponent<RectTransform>();
  auto* b = UiFactory::Node("B", bar, {}, {100, 40}).GetComponent<RectTransform>();
  LayoutRefresher::RefreshDynamicLayoutsRecursively(&canvas);
  UiRect box = bar.GetComponent<RectTransform>()->canvasRect();
  // 220 units of content in 500: 140 free on each side.
  EXPECT_NEAR(a->canvasRect().x - box.x, 140, 1e-3);
  // The second item starts after the free space, the first item and the gap: 140 + 100 + 20 = 260.
  EXPECT_NEAR(b->canvasRect().x - box.x, 260, 1e-3);
  EXPECT_NEAR(a->canvasRect().center().y, box.center().y, 1e-3);

  // A position no layout pass would choose. If the refresh entered the inactive bar, the group
  // would place the item again and overwrite it.
  b->anchoredPosition = {999, 999};
  bar.SetActive(false);
  LayoutRefresher::RefreshDynamicLayoutsRecursively(&canvas);
  EXPECT_EQ(b->anchoredPosition, (Vec2{999, 999}));
  // A null root has to be accepted as nothing to refresh.
  LayoutRefresher::RefreshDynamicLayoutsRecursively(nullptr);
}

TEST_F(UiLayoutTest, FillAmountIsClampedAndCoversTheRightPart) {
  // The image belongs to no GameObject; displayedFill has to work from the fill settings alone.
  Image image;
  image.type = Image::Type::Filled;
  // Amounts outside 0 to 1 are limited when read, so -0.5 shows as 0 and 7 as 1, while values
  // inside the range pass through unchanged.
  for (auto [amount, shown] : {std::pair{-0.5f, 0.0f}, {0.0f, 0.0f}, {1.0f / 6.0f, 1.0f / 6.0f}, {1.0f, 1.0f}, {7.0f, 1.0f}}) {
    image.fillAmount = amount;
    EXPECT_FLOAT_EQ(image.displayedFill(), shown) << amount;
  }
  SDL_FRect full{100, 50, 300, 40};
  using M = Image::FillMethod;
  using O = Image::FillOrigin;
  // A quarter of 300 is 75 units, kept at the left end for Start.
  SDL_FRect left = Image::FilledPart(full, M::Horizontal, O::Start, 0.25f);
  EXPECT_FLOAT_EQ(left.x, 100);
  EXPECT_FLOAT_EQ(left.w, 75);
  SDL_FRect right = Image::FilledPart(full, M::Horizontal, O::End, 0.25f);
  // End keeps the right-hand quarter, so the part begins at 100 + 300 - 75 = 325.
  EXPECT_FLOAT_EQ(right.x, 325);
  SDL_FRect bottom = Image::FilledPart(full, M::Vertical, O::Start, 0.5f);
  EXPECT_FLOAT_EQ(bottom.y, 70);  // the lower half: screen y grows downwards
  EXPECT_FLOAT_EQ(bottom.h, 20);
  // FilledPart limits its amount by itself: 1.5 gives the full 300, not 450.
  SDL_FRect over = Image::FilledPart(full, M::Horizontal, O::Start, 1.5f);
  EXPECT_FLOAT_EQ(over.w, 300);
}

// A horizontal track of ten 200-unit items in a 1000-unit viewport, like the trophy road.
class ScrollIntoViewTest : public UiLayoutTest {
 protected:
  // Lays the track out once, before the test body moves the content. Zero padding and spacing put
  // item i between 200 * i and 200 * i + 200 from the content's left, and the scroll tests derive
  // their numbers from that. RefreshAll has to run after the items are added, or they would not
  // yet be placed.
  void SetUp() override {
    UiLayoutTest::SetUp();
    GameObject& canvas = UiFactory::Canvas("Canvas");
    area = &UiFactory::ScrollArea("Track", canvas, {}, {1000, 300}, false);
    auto* group = UiFactory::ContentOf(*area).GetComponent<HorizontalLayoutGroup>();
    group->padding = {};
    group->spacing = 0;
    for (int i = 0; i < 10; ++i) items.push_back(UiFactory::Node("Item", UiFactory::ContentOf(*area), {}, {200, 100}).GetComponent<RectTransform>());
    UiSystem::RefreshAll();
    scroll = area->GetComponent<ScrollRect>();
    content = scroll->content.get();
  }
  GameObject* area = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<RectTransform*> items;
};

TEST_F(ScrollIntoViewTest, LocalPositionWithinAncestorSumsTheChain) {
  // Item i's pivot (its centre) sits 200 i + 100 from the content's left, 150 below its top (height 300).
  Vec2 p = UiScrollRectExtensions::LocalPositionWithinAncestor(content->transform(), items[5]->transform());
  // Item 5's centre is 200 * 5 + 100 = 1100 from the content's left edge.
  EXPECT_NEAR(p.x, 1100, 1e-3);
  GameObject& badge = UiFactory::Node("Badge", items[5]->gameObject(), {30, 40}, {10, 10});
  Vec2 nested = UiScrollRectExtensions::LocalPositionWithinAncestor(content->transform(), badge.transform());
  // The badge's own offset is added to the item's: 1100 + 30 across, and 40 more in height.
  EXPECT_NEAR(nested.x, 1130, 1e-3);
  EXPECT_NEAR(nested.y - p.y, 40, 1e-3);
  // An ancestor that is not above the target: the sum runs to the top.
  Vec2 all = UiScrollRectExtensions::LocalPositionWithinAncestor(area->transform(), badge.transform());
  // Measuring from the area instead of the content adds two terms here: the content's own local
  // position and that of its parent rect.
  EXPECT_NEAR(all.x - nested.x, content->localPosition().x + content->parentRect()->localPosition().x, 1e-3);
}

TEST_F(ScrollIntoViewTest, MarginMinus800PlacesTheTargetAndNeverScrollsBack) {
  struct Case {
    int item;
    float start;
    float expected;
  };
  // A margin of -800 places the target's right edge 800 units from the viewport's left. Item 5
  // covers 1000 to 1200 of the content, so the content goes to -400. Item 0 would call for +600,
  // which the minimum with 0 turns into no scrolling.
  const Case cases[] = {
      {0, 0, 0},          // already in view at the start
      {5, 0, -400},       // min(0, -100 - 1100 + 800)
      {9, 0, -1200},      // the last item: its left edge at 600 of the viewport
      {5, -300, -400},    // scrolled a little: moves on to the same place
      {5, -500, -500},    // already further along with the item still in view: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " from " << c.start);
    // Setting the start directly keeps the cases independent of the offset the previous one left.
    content->anchoredPosition = {c.start, 0};
    UiScrollRectExtensions::EnsureScrollVisibleHorizontal(*scroll, *items[static_cast<std::size_t>(c.item)], -800);
    EXPECT_NEAR(content->anchoredPosition.x, c.expected, 1e-3);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
  }
}

TEST_F(ScrollIntoViewTest, ATargetLeftBehindTheViewportIsBroughtBackToItsLeftEdge) {
  // Scrolled far past item 2: keeping the content there would leave the item out of sight.
  content->anchoredPosition = {-1800, 0};
  UiScrollRectExtensions::EnsureScrollVisibleHorizontal(*scroll, *items[2], -800);
  EXPECT_NEAR(content->anchoredPosition.x, -400, 1e-3);  // the item's left edge at the viewport's left edge
}

TEST_F(ScrollIntoViewTest, DraggingScrollsTheContentAndStopsAtItsEnds) {
  auto* canvas = area->GetComponentInParent<Canvas>();
  UiRect view = scroll->viewRect()->canvasRect();
  Vec2 middle = canvas->CanvasToScreen(view.center());
  // Inertia would let the content coast on after the release, and the offset could then not be
  // compared with the drag distance.
  scroll->inertia = false;
  Drag(middle, middle + Vec2{-300, 0});
  EXPECT_NEAR(content->anchoredPosition.x, -300, 1.0f);
  // Two drags of 900 ask for far more than the 700 units left, so the end stop decides the result
  // and not the pointer distance.
  Drag(middle, middle + Vec2{-900, 0});
  Drag(middle, middle + Vec2{-900, 0});
  EXPECT_NEAR(content->anchoredPosition.x, -1000, 1e-3);  // 2000 of content in 1000 of viewport
  // 1800 units back is again more than the 1000 available, which tests the stop at the other end.
  Drag(middle, middle + Vec2{900, 0});
  Drag(middle, middle + Vec2{900, 0});
  EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3);
}

}  // namespace

namespace {

// The viewport is 300 high over twelve rows of 100. An offset of y shows the content from y to y +
// 300 below its top, so a larger y means scrolled further down.
TEST_F(UiLayoutTest, VerticalListScrollsATargetBelowUpToTheBottomAndOneAboveDownToTheTop) {
  GameObject& canvas = UiFactory::Canvas("Canvas");
  GameObject& area = UiFactory::ScrollArea("Rooms", canvas, {}, {400, 300}, true);
  auto* group = UiFactory::ContentOf(area).GetComponent<VerticalLayoutGroup>();
  group->padding = {};
  group->spacing = 0;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 12; ++i) rows.push_back(UiFactory::Node("Row", UiFactory::ContentOf(area), {}, {400, 100}).GetComponent<RectTransform>());
  UiSystem::RefreshAll();
  auto* scroll = area.GetComponent<ScrollRect>();
  RectTransform* content = scroll->content.get();

  // Row 6 hangs 650 below the content's top.
  UiScrollRectExtensions::EnsureScrollVisibleVertical(*scroll, *rows[6], 0);
  // Row 6 covers 600 to 700 below the top; its lower edge meets the viewport's at 700 - 300 = 400,
  // the smallest move that shows it whole.
  EXPECT_NEAR(content->anchoredPosition.y, 400, 1e-3);  // its bottom on the viewport's bottom
  // Now the view starts below the row, so the row has to be approached from the other side.
  content->anchoredPosition.y = 1000;
  UiScrollRectExtensions::EnsureScrollVisibleVertical(*scroll, *rows[6], 0);
  EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3);  // its top on the viewport's top
  UiScrollRectExtensions::EnsureScrollVisibleVertical(*scroll, *rows[7], 0);
  // The view covers 600 to 900 and row 7 covers 700 to 800, so nothing needs to move.
  EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3);  // already in view: unchanged
}

}  // namespace

#include "engine/render/Camera.h"
#include "engine/ui/UiFollowWorld.h"

namespace {

// The bar is positioned from world space: target plus offset, through the camera to the screen,
// then back into the bar's parent. The holder's offset and scale are there to expose a conversion
// that ignores the parent.
TEST_F(UiLayoutTest, WorldSpaceBarFollowsItsTargetThroughTheCameraAndHidesWithoutOne) {
  GameObject& cameraObject = GameObject::Create("Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  // The size is half the visible height, so 10 world units span 1080 pixels.
  camera.orthographicSize = 5;  // 108 pixels a unit on 1080
  GameObject& hero = GameObject::Create("Hero");
  hero.transform().localPosition = {2, 1, 0};
  GameObject& canvas = UiFactory::Canvas("Hud");
  GameObject& holder = UiFactory::Node("Bars", canvas, {100, 50}, {400, 400});  // an offset parent
  holder.transform().localScale = {2, 2, 1};
  GameObject& bar = UiFactory::Image("HealthBar", holder, {}, {60, 10}, Color::Red());
  auto& follow = bar.AddComponent<UiFollowWorld>();
  follow.target = hero;
  follow.worldOffset = {0, 1};
  Frames(1);
  auto* canvasComponent = canvas.GetComponent<Canvas>();
  Vec2 onScreen = canvasComponent->CanvasToScreen(bar.GetComponent<RectTransform>()->canvasRect().center());
  // Hero (2, 1) plus offset (0, 1) is world (2, 2), or 216 pixels right of and above the screen's
  // centre: (1176, 324).
  EXPECT_NEAR(onScreen.x, 960 + 2 * 108, 0.01f);
  EXPECT_NEAR(onScreen.y, 540 - 2 * 108, 0.01f);

  hero.transform().localPosition = {-1, 0, 0};
  Frames(1);
  onScreen = canvasComponent->CanvasToScreen(bar.GetComponent<RectTransform>()->canvasRect().center());
  EXPECT_NEAR(onScreen.x, 960 - 108, 0.01f);
  GameObject::Destroy(hero);
  Frames(2);
  // With its target destroyed, the bar deactivates its own object instead of staying at the last
  // position.
  EXPECT_FALSE(bar.activeSelf());
}

}  // namespace
