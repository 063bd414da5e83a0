// Plane and space geometry on points given as lists of two or three numbers: polar, distance,
// angle and inters. A 2D point stands for one in the XY plane; results keep the caller's
// dimension (a 2D point in, a 2D point out).
#include <array>
#include <cmath>
#include <numbers>

#include "objects.h"

namespace lisp {

namespace {

using Args = std::span<const Value>;

struct Pt {
  std::array<double, 3> c{};
  bool is3d = false;
};

// A point argument; "bad argument type: 2D/3D point" for anything else.
Pt pointArg(const Value& v) {
  std::vector<Value> items;
  if (v.isCons()) items = v.listToVector();
  bool ok = items.size() == 2 || items.size() == 3;
  for (const Value& x : items) ok = ok && x.isNumber();
  Value tail = v;
  for (std::size_t i = 0; ok && i < items.size(); ++i) tail = tail.cdr();
  if (!ok || !tail.isNil()) badType(L"2D/3D point", v);
  Pt p;
  for (std::size_t i = 0; i < items.size(); ++i) p.c[i] = items[i].asNumber();
  p.is3d = items.size() == 3;
  return p;
}

Value pointValue(const std::array<double, 3>& c, bool is3d) {
  if (is3d) return Value::makeList({Value::real(c[0]), Value::real(c[1]), Value::real(c[2])});
  return Value::makeList({Value::real(c[0]), Value::real(c[1])});
}

Value polar(Args a) {
  arity(a, 3, 3);
  Pt p = pointArg(a[0]);
  double angle = numArg(a[1]), dist = numArg(a[2]);
  return pointValue({p.c[0] + dist * std::cos(angle), p.c[1] + dist * std::sin(angle), p.c[2]}, p.is3d);
}

// Between a 2D and any point the distance is measured in the XY plane.
Value distance(Args a) {
  arity(a, 2, 2);
  Pt p = pointArg(a[0]), q = pointArg(a[1]);
  double dz = p.is3d && q.is3d ? q.c[2] - p.c[2] : 0;
  return Value::real(std::sqrt(std::pow(q.c[0] - p.c[0], 2) + std::pow(q.c[1] - p.c[1], 2) + dz * dz));
}

Value angle(Args a) {
  arity(a, 2, 2);
  Pt p = pointArg(a[0]), q = pointArg(a[1]);
  double r = std::atan2(q.c[1] - p.c[1], q.c[0] - p.c[0]);
  return Value::real(r < 0 ? r + 2 * std::numbers::pi : r);
}

// (inters p1 p2 p3 p4 [on-segments]): where line p1-p2 meets line p3-p4; nil for parallel lines,
// skew lines in space, or (by default) a meeting point outside either segment. Four 3D points
// meet in space; otherwise the lines are taken in the XY plane.
Value inters(Args a) {
  arity(a, 4, 5);
  Pt p[4];
  bool all3d = true;
  for (int i = 0; i < 4; ++i) {
    p[i] = pointArg(a[i]);
    all3d = all3d && p[i].is3d;
  }
  bool onSegments = a.size() < 5 || truthy(a[4]);
  int dims = all3d ? 3 : 2;
  std::array<double, 3> d1{}, d2{}, w{};
  for (int k = 0; k < dims; ++k) {
    d1[k] = p[1].c[k] - p[0].c[k];
    d2[k] = p[3].c[k] - p[2].c[k];
    w[k] = p[0].c[k] - p[2].c[k];
  }
  auto dot = [&](const std::array<double, 3>& x, const std::array<double, 3>& y) {
    return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
  };
  // The closest points of the two lines: p0 + t d1 and p2 + s d2.
  double aa = dot(d1, d1), bb = dot(d1, d2), cc = dot(d2, d2), dd = dot(d1, w), ee = dot(d2, w);
  double den = aa * cc - bb * bb;
  if (aa == 0 || cc == 0 || std::fabs(den) <= 1e-12 * aa * cc) return {};
  double t = (bb * ee - cc * dd) / den, s = (aa * ee - bb * dd) / den;
  constexpr double eps = 1e-10;
  if (onSegments && (t < -eps || t > 1 + eps || s < -eps || s > 1 + eps)) return {};
  std::array<double, 3> hit{}, other{};
  for (int k = 0; k < 3; ++k) {
    hit[k] = p[0].c[k] + t * (p[1].c[k] - p[0].c[k]);
    other[k] = p[2].c[k] + s * d2[k];
  }
  if (all3d) {
    double gap = std::sqrt(std::pow(hit[0] - other[0], 2) + std::pow(hit[1] - other[1], 2) + std::pow(hit[2] - other[2], 2));
    double scale = std::max({1.0, std::sqrt(aa), std::sqrt(cc)});
    if (gap > 1e-9 * scale) return {};
  }
  return pointValue(hit, all3d || (p[0].is3d && p[1].is3d));
}

}  // namespace

void registerGeometry() {
  auto def = Interpreter::defineBuiltin;
  def(L"polar", [](Interpreter&, Args a) { return polar(a); });
  def(L"distance", [](Interpreter&, Args a) { return distance(a); });
  def(L"angle", [](Interpreter&, Args a) { return angle(a); });
  def(L"inters", [](Interpreter&, Args a) { return inters(a); });
}

}  // namespace lisp
