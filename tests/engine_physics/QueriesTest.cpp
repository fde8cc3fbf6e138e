/*
 * Checks Physics2D's ray, circle-sweep and overlap queries against a fixed row of boxes, and the
 * splitting of a concave polygon. SetUp places the boxes and runs a frame before a query is made.
 * Results are compared as object names: hits along a path keep their returned order, while overlap
 * results are sorted first.
 */
#include "PhysicsFixture.h"

#include <algorithm>

namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::RaycastHit2D;
using engine::Vec2;

// Keeps the order of the hits, because the tests check the sorting by distance through it.
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
  std::vector<std::string> names;
  for (const auto& hit : hits) names.push_back(hit.collider->gameObject().name);
  return names;
}

// Sorts by name, so the expected lists are alphabetical and the order in which an overlap query
// returns its results is not tested.
std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
  std::vector<std::string> names;
  for (const auto* collider : colliders) names.push_back(collider->gameObject().name);
  std::sort(names.begin(), names.end());
  return names;
}

// Unit boxes along the x axis, made far-to-near so creation order is not distance order, and a trigger.
class QueriesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Box("Far", {9, 0}, {1, 1});
    Box("Near", {3, 0}, {1, 1});
    Box("Middle", {6, 0}, {1, 1});
    Box("Pickup", {4.5f, 0}, {0.4f, 0.4f}, true);
    GameObject& other = Box("OtherLayer", {7.5f, 0}, {0.4f, 0.4f});
    other.layer = 5;
    // The layer is changed after Box has added the collider, so the collider is refreshed for the
    // layer filter to see it.
    other.GetComponent<Collider2D>()->Refresh();
    Box("Above", {6, 2}, {1, 1});
    Frames(1);
  }
};

TEST_F(QueriesTest, RayHitsComeSortedByDistanceWithTheirPointsAndNormals) {
  auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Near", "Pickup", "Middle", "OtherLayer", "Far"}));
  ASSERT_EQ(hits.size(), 5u);
  // Near is centred at 3 and one unit wide, so the ray meets its face at 2.5; Far's face is at
  // 8.5.
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4);
  EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-4);
  EXPECT_NEAR(hits[0].normal.x, -1, 1e-4);
  EXPECT_NEAR(hits[4].distance, 8.5f, 1e-4);
  // The fraction is relative to the requested length: 8.5 / 20 = 0.425.
  EXPECT_NEAR(hits[4].fraction, 8.5f / 20, 1e-5);

  struct Case {
    const char* what;
    Vec2 origin, direction;
    float distance;
    engine::QueryFilter filter;
    std::vector<std::string> names;
  };
  // A filter is a layer mask and a flag for including triggers. 2.4 stops just short of Near's
  // face at 2.5, and the backward ray ends at x = 6, inside Middle and before Pickup. Direction
  // {7, 0} with length 3 must reach x = 3, not 21, so only Near is hit.
  const std::vector<Case> cases = {
      {"no triggers", {0, 0}, {1, 0}, 20, {Physics2D::AllLayers, false}, {"Near", "Middle", "OtherLayer", "Far"}},
      {"without layer 5", {0, 0}, {1, 0}, 20, {~(1u << 5), true}, {"Near", "Pickup", "Middle", "Far"}},
      {"only layer 5", {0, 0}, {1, 0}, 20, {1u << 5, true}, {"OtherLayer"}},
      {"too short", {0, 0}, {1, 0}, 2.4f, {}, {}},
      {"backwards from beyond", {20, 0}, {-1, 0}, 14, {}, {"Far", "OtherLayer", "Middle"}},
      {"unnormalised direction", {0, 0}, {7, 0}, 3, {}, {"Near"}},
      {"upward through two", {6, -5}, {0, 1}, 10, {}, {"Middle", "Above"}},
      {"zero length", {0, 0}, {1, 0}, 0, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Names(Physics2D::RaycastAll(c.origin, c.direction, c.distance, c.filter)), c.names) << c.what;
  }
  auto first = Physics2D::Raycast({0, 0}, {1, 0}, 20, {Physics2D::AllLayers, false});
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->collider->gameObject().name, "Near");
}

TEST_F(QueriesTest, ACircleSweepReportsEveryHitAlongItsPathInOrder) {
  // Radius 0.6 from y 0.95: it reaches from 0.35 to 1.55, so it clips the unit boxes on the axis and "Above"
  // (bottom at 1.5) but passes over the small ones.
  auto hits = Physics2D::CircleCastAll({0, 0.95f}, 0.6f, {1, 0}, 20);
  // Middle comes before Above although both are centred at x = 6. The circle's centre is 0.45
  // above Middle's top but 0.55 below Above's bottom, so it touches Middle at about x = 5.10 and
  // Above at about 5.26.
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Near", "Middle", "Above", "Far"}));
  ASSERT_GE(hits.size(), 1u);
  // The circle's front touches Near's corner region: its centre must still be left of x = 2.5.
  EXPECT_LT(hits[0].centroid.x, 2.5f);
  EXPECT_GT(hits[0].centroid.x, 1.8f);
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i].distance, hits[i - 1].distance);

  // On the axis the first contact is exact: centre at 2.5 - 0.5.
  auto straight = Physics2D::CircleCastAll({0, 0}, 0.5f, {1, 0}, 20, {Physics2D::AllLayers, false});
  ASSERT_FALSE(straight.empty());
  EXPECT_EQ(straight[0].collider->gameObject().name, "Near");
  EXPECT_NEAR(straight[0].centroid.x, 2.0f, 0.02f);
  EXPECT_NEAR(straight[0].point.x, 2.5f, 0.02f);
  EXPECT_NEAR(straight[0].normal.x, -1, 1e-3);
  EXPECT_EQ(Names(straight), (std::vector<std::string>{"Near", "Middle", "OtherLayer", "Far"}));

  // A path beside the boxes misses them; a narrow one between Middle and Above too.
  EXPECT_TRUE(Physics2D::CircleCastAll({0, -2}, 0.5f, {1, 0}, 20).empty());
  // The circle covers y from 0.8 to 1.2, inside the gap from 0.5 to 1.5.
  EXPECT_EQ(Names(Physics2D::CircleCastAll({4, 1}, 0.2f, {1, 0}, 5)), std::vector<std::string>{});
}

TEST_F(QueriesTest, ASweepStartingInsideAColliderReportsItFirstAtDistanceZero) {
  // The sweep ends with its front at 3 + 4 + 0.2 = 7.2, just before OtherLayer's edge at 7.3.
  auto hits = Physics2D::CircleCastAll({3, 0}, 0.2f, {1, 0}, 4, {Physics2D::AllLayers, false});
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"Near", "Middle"}));
  EXPECT_FLOAT_EQ(hits[0].distance, 0);
  // Middle's face is at 5.5, so the centre stops one radius earlier, at 5.3.
  EXPECT_NEAR(hits[1].centroid.x, 5.3f, 0.02f);
}

TEST_F(QueriesTest, OverlapsOfACircleAndOfARotatedBox) {
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 0.9f)), (std::vector<std::string>{"Near", "Pickup"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 0.9f, {Physics2D::AllLayers, false})),
            (std::vector<std::string>{"Near"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({6, 1}, 0.45f)), (std::vector<std::string>{}));
  // The gap leaves 0.5 on either side of y = 1: a radius of 0.45 misses both boxes and 0.55
  // reaches both.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({6, 1}, 0.55f)), (std::vector<std::string>{"Above", "Middle"}));
  // A thin box between Middle and Above touches neither; turned upright it reaches both.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({6, 1}, {3, 0.4f}, 0)), (std::vector<std::string>{}));
  // The angle is in degrees. Upright, the box's 3 units run from y = -0.5 to 2.5, through both
  // neighbours.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({6, 1}, {3, 0.4f}, 90)), (std::vector<std::string>{"Above", "Middle"}));
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({9.2f, 0.1f})), (std::vector<std::string>{"Far"}));
  EXPECT_EQ(Physics2D::OverlapCircle({20, 20}, 1), nullptr);
}

TEST_F(PhysicsTest, AConcavePolygonIsCutIntoPiecesThatLeaveItsNotchOpen) {
  GameObject& l = GameObject::Create("L");
  auto& polygon = l.AddComponent<engine::PolygonCollider2D>();
  // An L: a 3 x 1 foot and a 1 x 3 upright on its left.
  polygon.points = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  polygon.Refresh();
  Frames(1);
  // An L is not convex, so at least two convex pieces are needed to cover it.
  EXPECT_GE(polygon.fixtures().size(), 2u);
  // The ray stops at y = 1.5, above the foot's top at 1. A collider filled out to the convex hull
  // would be hit at y = 2, on the line from (3, 1) to (1, 3).
  EXPECT_TRUE(Physics2D::RaycastAll({2, 5}, {0, -1}, 3.5f).empty()) << "the notch above the foot is open";
  auto down = Physics2D::Raycast({2, 5}, {0, -1}, 10);
  ASSERT_TRUE(down.has_value());
  EXPECT_NEAR(down->point.y, 1, 1e-4);
  EXPECT_TRUE(polygon.OverlapPoint({0.5f, 2.5f}));
  EXPECT_FALSE(polygon.OverlapPoint({2, 2}));
}

}  // namespace
