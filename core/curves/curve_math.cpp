// Line-circle meeting points by the slope-intercept formula (a vertical line by its own), the
// signed trapezoid sum of a polygon, and the half-turn test of two directions.
#include "curves/curve_math.h"

#include <algorithm>
#include <cmath>

namespace core {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Radians of slack at each end of an arc, so a point that rounding puts just outside an end still
// counts as on the arc.
constexpr double kAngleTolerance = 1e-7;

// True when the point lies on the arc, with the arc's angular tolerance.
bool onArc(const CircleOrArc& c, const Point2& p) {
  // atan2 gives (-π, π]; the next line moves it into [0, 2π), the range the arc angles are
  // compared in.
  double a = std::atan2(p[1] - c.center[1], p[0] - c.center[0]);
  if (a < 0) a += 2 * kPi;
  double s = c.start, e = c.end;
  // An arc starting at 0 needs only its end checked, because a is never negative.
  if (s == 0) return a <= e + kAngleTolerance;
  // A start at or past the end means the arc crosses angle 0. For example, start 3π/2 and end π/2
  // keep a = 0 (a ≤ e) but reject a = π.
  if (s >= e - kAngleTolerance) return a <= e + kAngleTolerance || a >= s - kAngleTolerance;  // through angle 0
  return s - kAngleTolerance <= a && a <= e + kAngleTolerance;
}

bool inBox(const Point2& p, const Point2& a, const Point2& b) {
  return p[0] >= std::min(a[0], b[0]) && p[0] <= std::max(a[0], b[0]) && p[1] >= std::min(a[1], b[1]) &&
         p[1] <= std::max(a[1], b[1]);
}

}  // namespace

std::vector<Point2> lineMeetsCircle(const CircleOrArc& c, Point2 a, Point2 b, bool arcTest, bool segmentTest) {
  double cx = c.center[0], cy = c.center[1], r = c.radius;
  Point2 p1, p2;
  // A run under 1e-6 is treated as vertical, since the slope below would divide by nearly zero.
  // Here half = √(r² − (x − cx)²); for x = 3 and r = 5 that is 4, giving (3 −4) and (3 4).
  if (std::fabs(a[0] - b[0]) < 1e-6) {
    double d = 4 * r * r - 4 * (a[0] - cx) * (a[0] - cx);
    double half = std::sqrt(std::fabs(d)) / 2;
    p1 = {a[0], cy - half};
    p2 = {a[0], cy + half};
  } else {
    // The line is y = kx + w; substituting into the circle gives e·x² + bb·x + … = 0. For y = 0
    // and r = 5: k = 0, w = 0, e = 1, bb = 0, d = 100, f = 10, so p1 = −5 and p2 = 5.
    double k = (a[1] - b[1]) / (a[0] - b[0]);
    double w = a[1] - a[0] * k;
    double e = k * k + 1;
    double bb = -2 * (cx - w * k + cy * k);
    double d = bb * bb + 4 * e * (r * r - cx * cx - (w - cy) * (w - cy));
    double f = std::sqrt(std::fabs(d));
    p1[0] = (f + bb) / (-2 * e);
    p2[0] = (bb - f) / (-2 * e);
    p1[1] = p1[0] * k + w;
    p2[1] = p2[0] * k + w;
  }
  std::vector<Point2> kept;
  // The two points stay in order, p1 first, which is the smaller x when the line is not vertical.
  for (const Point2& p : {p1, p2}) {
    if (segmentTest && !inBox(p, a, b)) continue;
    if (arcTest && c.isArc && !onArc(c, p)) continue;
    kept.push_back(p);
  }
  return kept;
}

int clockwise(const std::vector<Point2>& pts) {
  double s = 0;
  // A trapezoid sum over the edges, with the closing edge added below. For (0 0) (0 1) (1 1) (1 0)
  // the edge terms are 0, 2, 0, and 0 for the closing edge, so s = 2 > 0 and the result is 1.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) s += (pts[i][1] + pts[i + 1][1]) * (pts[i + 1][0] - pts[i][0]);
  if (!pts.empty()) s += (pts.back()[1] + pts.front()[1]) * (pts.front()[0] - pts.back()[0]);
  // A zero sum, as with one point or none, gives −1.
  return s > 0 ? 1 : -1;
}

bool clockwiseOf(double b, double d) {
  // Shifts by at most one turn, so an angle in (−2π, 4π) lands in [0, 2π].
  auto once = [](double a) { return a < 0 ? a + 2 * kPi : a > 2 * kPi ? a - 2 * kPi : a; };
  b = once(b);
  d = once(d);
  // For b = 0.1 and d = 2π − 0.1, d becomes −0.1, which lies just below b, as the test across
  // angle 0 needs.
  if (b < kPi && d > kPi) d -= 2 * kPi;
  // Both bounds are strict, so equal directions, or d exactly half a turn below b, give false.
  return b > d && d > b - kPi;
}

}  // namespace core
