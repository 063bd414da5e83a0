// Line-circle meeting points, polygon orientation and the half-turn test on plain numbers.
#include "curves/curve_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace core {
namespace {

// The same value as the constant the tested code uses.
constexpr double kPi = std::numbers::pi;

TEST(CurveMath, LineMeetsCircleOrArc) {
  // isArc is false, so the arc test has no effect on this circle.
  CircleOrArc circle{{0, 0}, 5};
  // The line x = 3 meets the full circle at (3 −4) and (3 4); only (3 4), at about 0.93 radians,
  // is within 0 to π/2.
  CircleOrArc quarter{{0, 0}, 5, true, 0, kPi / 2};
  struct Case {
    const char* what;
    CircleOrArc c;
    Point2 a, b;
    bool arcTest, segmentTest;
    std::vector<Point2> expected;
  } cases[] = {
      {"through the centre", circle, {-10, 0}, {10, 0}, true, true, {{-5, 0}, {5, 0}}},
      {"half the segment", circle, {0, 0}, {10, 0}, true, true, {{5, 0}}},
      {"segment test off", circle, {0, 0}, {10, 0}, true, false, {{-5, 0}, {5, 0}}},
      {"vertical line on a quarter arc", quarter, {3, -10}, {3, 10}, true, true, {{3, 4}}},
      {"arc test off", quarter, {3, -10}, {3, 10}, false, true, {{3, -4}, {3, 4}}},
      {"tangent: two equal points", circle, {-10, 5}, {10, 5}, true, true, {{0, 5}, {0, 5}}},
      // a line that misses still gives two points on the line, from the absolute discriminant
      {"a miss", circle, {6, -10}, {6, 10}, true, false, {{6, -std::sqrt(11.0)}, {6, std::sqrt(11.0)}}},
  };
  for (const Case& c : cases) {
    // Names the failing case in every message from the checks below.
    SCOPED_TRACE(c.what);
    auto got = lineMeetsCircle(c.c, c.a, c.b, c.arcTest, c.segmentTest);
    // ASSERT, so that the index loop never reads past the shorter list.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i][0], c.expected[i][0], 1e-9);
      EXPECT_NEAR(got[i][1], c.expected[i][1], 1e-9);
    }
  }
}

TEST(CurveMath, ArcThroughAngleZero) {
  // The x axis meets this circle at angles π and 0; only angle 0, that is (5 0), is inside the arc
  // from 3π/2 through 0 to π/2.
  CircleOrArc arc{{0, 0}, 5, true, 3 * kPi / 2, kPi / 2};  // the right half
  auto got = lineMeetsCircle(arc, {-10, 0}, {10, 0}, true, true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0][0], 5, 1e-9);
}

TEST(CurveMath, PolygonOrientation) {
  // Up, right, then down: the trapezoid sum is 2, so the polygon is clockwise.
  EXPECT_EQ(clockwise({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1);
  EXPECT_EQ(clockwise({{1, 0}, {1, 1}, {0, 1}, {0, 0}}), -1);
  // One point and no points both give a zero sum, so both give −1.
  EXPECT_EQ(clockwise({{0, 0}}), -1);
  EXPECT_EQ(clockwise({}), -1);
}

TEST(CurveMath, SideOfDirections) {
  // 0.2 is 0.3 radians clockwise of 0.5.
  EXPECT_TRUE(clockwiseOf(0.5, 0.2));
  EXPECT_FALSE(clockwiseOf(0.2, 0.5));
  EXPECT_FALSE(clockwiseOf(0.5, 0.5));
  EXPECT_TRUE(clockwiseOf(0.1, 2 * kPi - 0.1));  // across angle 0
  // −0.1 is brought round to 2π − 0.1, so this is the same case as the line before.
  EXPECT_TRUE(clockwiseOf(0.1, -0.1));  // negative angles come round once
}

}  // namespace
}  // namespace core
