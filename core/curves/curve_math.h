// The plane geometry of kcCore's curve functions, on plain numbers: where a line meets a circle
// or an arc, which way a polygon runs, and on which side of one direction another lies.
#pragma once

#include <array>
#include <vector>

namespace core {

using Point2 = std::array<double, 2>;

// A circle, or an arc from its start angle counter-clockwise to its end angle (radians).
struct CircleOrArc {
  Point2 center{0, 0};
  double radius = 0;
  bool isArc = false;
  double start = 0, end = 0;
};

// The circle's meeting points with the infinite line through a and b, each kept when it lies in
// the segment's box (segmentTest) and on the arc (arcTest, arcs only). A line that misses the
// circle still yields two points, as the formula with the absolute discriminant gives.
std::vector<Point2> lineMeetsCircle(const CircleOrArc& circle, Point2 a, Point2 b, bool arcTest, bool segmentTest);

// 1 when the closed polygon runs clockwise, -1 when counter-clockwise or it has no area.
int clockwise(const std::vector<Point2>& points);

// True when direction d lies less than half a turn clockwise of direction b.
bool clockwiseOf(double b, double d);

}  // namespace core
