// Curve geometry over the database's DXF groups. A bulged segment is a circular arc whose bulge
// is the tangent of a quarter of its included angle, positive counter-clockwise; its length, the
// area between it and its chord and that area's centroid are exact closed forms, so a closed
// two-vertex polyline with bulges of 1 measures as the circle it is.
#include "db/curves.h"

#include <cmath>
#include <numbers>

#include "db/database.h"

namespace host {
namespace {

constexpr double kPi = std::numbers::pi;

template <typename T>
std::optional<T> groupValue(const Object& obj, short code) {
  const Value* v = obj.find(code);
  const T* t = v ? std::get_if<T>(v) : nullptr;
  return t ? std::optional<T>(*t) : std::nullopt;
}

short flagsOf(const Object& obj) { return groupValue<short>(obj, 70).value_or(0); }

// The full turns taken off an angle, to [0, 2 pi).
double normalized(double angle) {
  angle = std::fmod(angle, 2 * kPi);
  return angle < 0 ? angle + 2 * kPi : angle;
}

// An arc's included angle, counter-clockwise from start to end, in (0, 2 pi].
double sweepOf(const Curve& c) {
  double sweep = normalized(c.endAngle - c.startAngle);
  return sweep == 0 ? 2 * kPi : sweep;
}

// One segment of a polyline: from a vertex to the next (or back to the first).
struct Piece {
  Point a, b;
  double bulge;
};

std::vector<Piece> piecesOf(const Curve& c) {
  std::vector<Piece> pieces;
  std::size_t n = c.vertices.size();
  std::size_t count = c.closed ? n : (n ? n - 1 : 0);
  for (std::size_t i = 0; i < count; ++i)
    pieces.push_back({c.vertices[i], c.vertices[(i + 1) % n], c.threeD ? 0 : c.bulges[i]});
  return pieces;
}

double chordOf(const Piece& p, bool threeD) {
  double dx = p.b[0] - p.a[0], dy = p.b[1] - p.a[1], dz = threeD ? p.b[2] - p.a[2] : 0;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The arc length of a piece; its chord when straight or of no length.
double pieceLength(const Piece& p, bool threeD) {
  double chord = chordOf(p, threeD);
  if (p.bulge == 0 || chord == 0) return chord;
  double theta = 4 * std::atan(std::fabs(p.bulge));
  return chord * theta / (2 * std::sin(theta / 2));
}

// The signed area between a bulged piece and its chord (positive for a counter-clockwise arc,
// which lies to the right of its chord) and that area's centroid.
struct Cap {
  double area = 0;
  double x = 0, y = 0;
};

Cap capOf(const Piece& p) {
  double dx = p.b[0] - p.a[0], dy = p.b[1] - p.a[1];
  double chord = std::hypot(dx, dy);
  if (p.bulge == 0 || chord == 0) return {};
  double theta = 4 * std::atan(std::fabs(p.bulge));
  double r = chord / (2 * std::sin(theta / 2));
  double area = r * r / 2 * (theta - std::sin(theta));
  // the arc's middle point, and the unit vector from the centre towards it
  double mx = (p.a[0] + p.b[0]) / 2 + p.bulge / 2 * dy;
  double my = (p.a[1] + p.b[1]) / 2 - p.bulge / 2 * dx;
  double sign = p.bulge > 0 ? 1 : -1;
  double ux = sign * dy / chord, uy = -sign * dx / chord;
  double s = std::sin(theta / 2);
  double fromCentre = 4 * r * s * s * s / (3 * (theta - std::sin(theta)));
  return {sign * area, mx - (r - fromCentre) * ux, my - (r - fromCentre) * uy};
}

// Signed area and first moments of the region a closed polyline bounds.
struct Moments {
  double area = 0, mx = 0, my = 0;
};

Moments momentsOf(const Curve& c) {
  Moments m;
  Curve closed = c;
  closed.closed = true;
  for (const Piece& p : piecesOf(closed)) {
    double cross = p.a[0] * p.b[1] - p.b[0] * p.a[1];
    m.area += cross / 2;
    m.mx += (p.a[0] + p.b[0]) * cross / 6;
    m.my += (p.a[1] + p.b[1]) * cross / 6;
    if (c.threeD) continue;
    Cap cap = capOf(p);
    m.area += cap.area;
    m.mx += cap.area * cap.x;
    m.my += cap.area * cap.y;
  }
  return m;
}

bool readPolyline(const Database& db, const Object& obj, Curve& c) {
  c.type = Curve::Type::Polyline;
  short flags = flagsOf(obj);
  c.closed = flags & 1;
  if (obj.type == L"LWPOLYLINE") {
    for (const Group& g : obj.records) {
      if (g.code == 10) {
        c.vertices.push_back(std::get<Point>(g.value));
        c.bulges.push_back(0);
      } else if (g.code == 42 && !c.bulges.empty()) {
        c.bulges.back() = std::get<double>(g.value);
      }
    }
    return !c.vertices.empty();
  }
  if (flags & (16 | 64)) return false;  // polygon and polyface meshes are no curves
  c.threeD = flags & 8;
  for (ObjectId v = db.nextEntity(obj.id); v; v = db.nextEntity(v)) {
    const Object* vertex = db.object(v);
    if (vertex->owner != obj.id || vertex->type != L"VERTEX") break;
    if (flagsOf(*vertex) & 16) continue;  // a spline frame's control point is not on the curve
    c.vertices.push_back(groupValue<Point>(*vertex, 10).value_or(Point{}));
    c.bulges.push_back(groupValue<double>(*vertex, 42).value_or(0));
  }
  return !c.vertices.empty();
}

}  // namespace

std::optional<Curve> curveOf(const Database& db, ObjectId id) {
  const Object* obj = db.object(id);
  if (!obj || obj->erased || !obj->isEntity()) return std::nullopt;
  Curve c;
  const std::wstring& type = obj->type;
  if (type == L"LINE") {
    c.type = Curve::Type::Line;
    c.vertices = {groupValue<Point>(*obj, 10).value_or(Point{}), groupValue<Point>(*obj, 11).value_or(Point{})};
    c.bulges = {0, 0};
    c.threeD = true;
    return c;
  }
  if (type == L"CIRCLE" || type == L"ARC") {
    c.type = type == L"ARC" ? Curve::Type::Arc : Curve::Type::Circle;
    c.center = groupValue<Point>(*obj, 10).value_or(Point{});
    c.radius = groupValue<double>(*obj, 40).value_or(0);
    c.startAngle = groupValue<double>(*obj, 50).value_or(0);
    c.endAngle = groupValue<double>(*obj, 51).value_or(0);
    c.closed = type == L"CIRCLE";
    return c;
  }
  if ((type == L"LWPOLYLINE" || type == L"POLYLINE") && readPolyline(db, *obj, c)) return c;
  return std::nullopt;
}

double curveLength(const Curve& c) {
  switch (c.type) {
    case Curve::Type::Circle: return 2 * kPi * c.radius;
    case Curve::Type::Arc: return sweepOf(c) * c.radius;
    default: {
      double total = 0;
      for (const Piece& p : piecesOf(c)) total += pieceLength(p, c.threeD);
      return total;
    }
  }
}

double endParam(const Curve& c) {
  switch (c.type) {
    case Curve::Type::Circle: return 2 * kPi;
    case Curve::Type::Polyline: return static_cast<double>(piecesOf(c).size());
    default: return curveLength(c);
  }
}

std::optional<double> distAtParam(const Curve& c, double param) {
  double end = endParam(c);
  if (!(param >= 0 && param <= end * (1 + 1e-12) + 1e-12)) return std::nullopt;
  switch (c.type) {
    case Curve::Type::Circle: return param * c.radius;
    case Curve::Type::Polyline: {
      double total = 0;
      for (const Piece& p : piecesOf(c)) {
        double len = pieceLength(p, c.threeD);
        if (param <= 1) return total + std::max(param, 0.0) * len;  // arc length grows with the angle
        total += len;
        param -= 1;
      }
      return total;
    }
    default: return std::min(param, end);
  }
}

double curveArea(const Curve& c) {
  switch (c.type) {
    case Curve::Type::Line: return 0;
    case Curve::Type::Circle: return kPi * c.radius * c.radius;
    case Curve::Type::Arc: {
      double theta = sweepOf(c);
      return c.radius * c.radius / 2 * (theta - std::sin(theta));
    }
    case Curve::Type::Polyline: return std::fabs(momentsOf(c).area);
  }
  return 0;
}

std::optional<AreaProps> regionOf(const Curve& c) {
  if (!c.closed) return std::nullopt;
  AreaProps props;
  props.perimeter = curveLength(c);
  if (c.type == Curve::Type::Circle) {
    if (c.radius <= 0) return std::nullopt;
    props.area = curveArea(c);
    props.centroid = {c.center[0], c.center[1], 0};
    return props;
  }
  Moments m = momentsOf(c);
  if (!(std::fabs(m.area) > 0) || !std::isfinite(m.area)) return std::nullopt;
  props.area = std::fabs(m.area);
  props.centroid = {m.mx / m.area, m.my / m.area, 0};
  return props;
}

}  // namespace host
