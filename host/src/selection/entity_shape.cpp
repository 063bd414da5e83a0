// Entity outlines from their DXF groups. Only the groups entget shows are read, so every kind of
// entity the database keeps has a shape: lines, arcs, circles, points, light and old-style
// polylines (with bulges), text, block references, solids and faces, multilines and ellipses.
#include "entity_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::selection {

namespace {

constexpr double kPi = std::numbers::pi;

const Point* pointAt(const Groups& g, short code) {
  for (const Group& x : g)
    if (x.code == code)
      if (auto p = std::get_if<Point>(&x.value)) return p;
  return nullptr;
}

double realAt(const Groups& g, short code, double fallback = 0) {
  for (const Group& x : g)
    if (x.code == code)
      if (auto r = std::get_if<double>(&x.value)) return *r;
  return fallback;
}

int intAt(const Groups& g, short code) {
  for (const Group& x : g)
    if (x.code == code) {
      if (auto s = std::get_if<short>(&x.value)) return *s;
      if (auto l = std::get_if<std::int32_t>(&x.value)) return *l;
    }
  return 0;
}

std::wstring textAt(const Groups& g, short code) {
  for (const Group& x : g)
    if (x.code == code)
      if (auto s = std::get_if<std::wstring>(&x.value)) return *s;
  return {};
}

Point polarOf(const Point& c, double angle, double r) { return {c[0] + r * std::cos(angle), c[1] + r * std::sin(angle), c[2]}; }

// Traces an arc counter-clockwise from start to end (radians), its quadrant points included.
void addArc(Shape& s, const Point& c, double r, double start, double end, bool full) {
  if (end <= start) end += 2 * kPi;
  if (full) end = start + 2 * kPi;
  std::vector<double> angles;
  constexpr int steps = 72;
  // Seventy-three evenly spaced angles, both ends included, so the traced path starts and stops
  // exactly on the arc's end points.
  for (int i = 0; i <= steps; ++i) angles.push_back(start + (end - start) * i / steps);
  // Multiples of a quarter turn from -2π to 4π are tried, which covers any start from atan2 (down
  // to -π) and any end up to start plus a full turn. A quadrant exactly at an open arc's end is
  // not counted, so an arc from 0° to 90° gets no quadrants and one from 45° to 135° gets only the
  // top one.
  for (int q = -4; q <= 8; ++q) {
    double a = q * kPi / 2;
    bool within = full ? a >= 0 && a < 2 * kPi : a > start && a < end;
    if (within) {
      // For a circle a quadrant angle below its start is moved up a turn so it still falls inside
      // the traced sweep.
      angles.push_back(full && a < start ? a + 2 * kPi : a);
      s.quadrants.push_back(polarOf(c, a, r));
    }
  }
  // Sorting threads the quadrant angles into the samples, keeping the path in angle order.
  std::sort(angles.begin(), angles.end());
  std::vector<Point> path;
  for (double a : angles) path.push_back(polarOf(c, a, r));
  s.paths.push_back(std::move(path));
  s.centers.push_back(c);
  // A circle has no end or mid snap points, only its centre and four quadrants.
  if (!full) {
    s.ends.push_back(polarOf(c, start, r));
    s.ends.push_back(polarOf(c, end, r));
    s.mids.push_back(polarOf(c, (start + end) / 2, r));
  }
}

// One polyline segment from a to b with a bulge (the tangent of a quarter of its arc's angle).
void addSegment(Shape& s, const Point& a, const Point& b, double bulge) {
  // Both end points are snap ends even when the segment turns out to have no length.
  s.ends.push_back(a);
  s.ends.push_back(b);
  if (std::fabs(bulge) < 1e-12) {
    s.paths.push_back({a, b});
    s.mids.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
    return;
  }
  double chord = std::hypot(b[0] - a[0], b[1] - a[1]);
  // A bulged segment whose ends share XY has no arc to trace; it keeps only its two ends.
  if (chord == 0) return;
  // A bulge of 1 gives θ = π, a semicircle; a negative bulge gives a negative sweep, a clockwise
  // arc.
  double theta = 4 * std::atan(bulge);  // signed sweep
  // Worked: chord 2 with bulge 1 gives r = 2 / (2·sin(π/2)) = 1.
  double r = chord / (2 * std::sin(std::fabs(theta) / 2));
  double mx = (a[0] + b[0]) / 2, my = (a[1] + b[1]) / 2;
  // A semicircle gives d = 0, so the centre sits on the chord; a sweep over π makes d negative and
  // puts the centre on the other side.
  double d = r * std::cos(theta / 2);  // from the chord's middle to the centre
  double ux = -(b[1] - a[1]) / chord, uy = (b[0] - a[0]) / chord;  // left normal
  double sign = bulge > 0 ? 1 : -1;
  // Worked: a = (0,0), b = (2,0), bulge 1 gives centre (1,0), sa = π, sb = 0, and addArc traces π
  // to 2π, the half below the chord.
  Point c{mx + sign * d * ux, my + sign * d * uy, a[2]};
  double sa = std::atan2(a[1] - c[1], a[0] - c[0]), sb = std::atan2(b[1] - c[1], b[0] - c[0]);
  // A scratch shape keeps addArc's own end points out of s, since this segment has already
  // recorded a and b.
  Shape arc;
  // A clockwise arc is traced counter-clockwise from b back to a, so its path runs from b to a.
  if (bulge > 0)
    addArc(arc, c, r, sa, sb, false);
  else
    addArc(arc, c, r, sb, sa, false);
  s.paths.push_back(std::move(arc.paths[0]));
  s.centers.push_back(c);
  s.quadrants.insert(s.quadrants.end(), arc.quadrants.begin(), arc.quadrants.end());
  s.mids.push_back(arc.mids[0]);
}

// Vertices and bulges of a polyline, then its segments (closing back when closed).
void addPolyline(Shape& s, const std::vector<Point>& pts, const std::vector<double>& bulges, bool closed) {
  // A lone vertex becomes a one-point path with no end points.
  if (pts.size() == 1) s.paths.push_back({pts[0]});
  std::size_t n = pts.size();
  // An open polyline of n vertices gives n-1 segments and a closed one n, the last wrapping to the
  // first through the modulo. Bulge i belongs to the segment leaving vertex i, and a vertex
  // without a bulge counts as straight.
  for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0) && n > 1; ++i)
    addSegment(s, pts[i], pts[(i + 1) % n], i < bulges.size() ? bulges[i] : 0);
}

// Straight sides only; used for boxes and faces whose corners are already known.
void addClosedOutline(Shape& s, const std::vector<Point>& corners) { addPolyline(s, corners, {}, true); }

void lwpolyline(Shape& s, const Groups& g) {
  std::vector<Point> pts;
  std::vector<double> bulges;
  // The vertices carry only X and Y, so every one takes its Z from the elevation group, 0 when
  // absent.
  double elevation = realAt(g, 38);
  for (const Group& x : g) {
    if (x.code == 10) {
      if (auto p = std::get_if<Point>(&x.value)) {
        pts.push_back({(*p)[0], (*p)[1], elevation});
        // Each vertex starts straight; a 42 group that follows it replaces that bulge, and a 42
        // before the first vertex is ignored.
        bulges.push_back(0);
      }
    } else if (x.code == 42 && !bulges.empty()) {
      bulges.back() = std::get<double>(x.value);
    }
  }
  // Bit 1 of the flags group marks a closed polyline; a missing group reads as 0, open.
  addPolyline(s, pts, bulges, intAt(g, 70) & 1);
}

void oldPolyline(Shape& s, const Database& db, ObjectId id, const Groups& g) {
  std::vector<Point> pts;
  std::vector<double> bulges;
  Groups vg;
  // Vertices are the entities that follow the polyline, read while each views as VERTEX; the first
  // that is not (its SEQEND), or a null id or a failed view, ends the walk.
  for (ObjectId v = db.nextEntity(id); v && db.view(v, nullptr, vg) && textAt(vg, 0) == L"VERTEX"; v = db.nextEntity(v)) {
    // A vertex without a point is skipped along with its bulge, so bulges stay paired with the
    // kept points.
    if (const Point* p = pointAt(vg, 10)) {
      pts.push_back(*p);
      bulges.push_back(realAt(vg, 42));
    }
  }
  addPolyline(s, pts, bulges, intAt(g, 70) & 1);
}

// A text's box: its height above the baseline and a width guessed from the characters (the
// database keeps no font metrics), turned by its rotation.
void textBox(Shape& s, const Groups& g, bool mtext) {
  const Point* at = pointAt(g, 10);
  // Without an insertion point there is no shape at all.
  if (!at) return;
  double h = realAt(g, 40, 1);
  std::wstring text = textAt(g, 1);
  // Worked: a TEXT of height 2.5 reading "ABCD" gets 2.5 · 0.8 · 4 = 8 wide; an empty string still
  // gets one character's width. MTEXT uses its group 41 width when that is positive.
  double w = mtext && realAt(g, 41) > 0 ? realAt(g, 41) : h * 0.8 * std::max<std::size_t>(1, text.size());
  // Group 50 holds degrees; MTEXT is drawn unrotated here.
  double rot = mtext ? 0 : realAt(g, 50) * kPi / 180;
  double top = mtext ? -h : h;  // multiline text hangs below its insertion point
  // Turns an offset (x along the baseline, y up) by the rotation about the insertion point.
  auto corner = [&](double x, double y) {
    return Point{(*at)[0] + x * std::cos(rot) - y * std::sin(rot), (*at)[1] + x * std::sin(rot) + y * std::cos(rot), (*at)[2]};
  };
  s.inserts.push_back(*at);
  std::vector<Point> box{corner(0, 0), corner(w, 0), corner(w, top), corner(0, top)};
  // A scratch shape keeps the box corners and side middles out of s's snap points; only the
  // outline path is kept.
  Shape outline;
  addClosedOutline(outline, box);
  s.paths.insert(s.paths.end(), outline.paths.begin(), outline.paths.end());
}

void ellipse(Shape& s, const Groups& g) {
  const Point* c = pointAt(g, 10);
  const Point* major = pointAt(g, 11);
  if (!c || !major) return;
  // Missing groups give a circle-like ellipse (ratio 1) traced over a full turn of its parameter.
  double ratio = realAt(g, 40, 1), start = realAt(g, 41, 0), end = realAt(g, 42, 2 * kPi);
  if (end <= start) end += 2 * kPi;
  // Group 11 is taken as the major axis vector relative to the centre; the minor axis is that
  // vector turned a quarter turn counter-clockwise and scaled by the ratio.
  double ax = (*major)[0], ay = (*major)[1];
  std::vector<Point> path;
  // Ninety-seven parameter samples; an ellipse gets only a centre snap, no ends or quadrants.
  for (int i = 0; i <= 96; ++i) {
    double t = start + (end - start) * i / 96;
    double x = std::cos(t), y = ratio * std::sin(t);
    path.push_back({(*c)[0] + x * ax - y * ay, (*c)[1] + x * ay + y * ax, (*c)[2]});
  }
  s.centers.push_back(*c);
  s.paths.push_back(std::move(path));
}

}  // namespace

Shape shapeOf(const Database& db, ObjectId id) {
  Shape s;
  Groups g;
  // An entity the database cannot view yields an empty shape, which no selection test or snap
  // accepts.
  if (!db.view(id, nullptr, g)) return s;
  std::wstring type = textAt(g, 0);
  const Point* p10 = pointAt(g, 10);
  if (type == L"LINE") {
    if (const Point* p11 = pointAt(g, 11); p10 && p11) addSegment(s, *p10, *p11, 0);
  } else if (type == L"CIRCLE" || type == L"ARC") {
    if (p10) {
      bool full = type == L"CIRCLE";
      // ARC angles are read in degrees and converted; a circle passes zeros because addArc ignores
      // them when full.
      addArc(s, *p10, realAt(g, 40), full ? 0 : realAt(g, 50) * kPi / 180, full ? 0 : realAt(g, 51) * kPi / 180, full);
    }
  } else if (type == L"POINT") {
    if (p10) {
      s.paths.push_back({*p10});
      s.nodes.push_back(*p10);
    }
  } else if (type == L"LWPOLYLINE") {
    lwpolyline(s, g);
  } else if (type == L"POLYLINE") {
    oldPolyline(s, db, id, g);
  } else if (type == L"TEXT" || type == L"ATTDEF" || type == L"MTEXT") {
    textBox(s, g, type == L"MTEXT");
  } else if (type == L"SOLID" || type == L"3DFACE" || type == L"TRACE") {
    std::vector<Point> corners;
    // Corner 13 comes before 12 so the outline walks around the face rather than across it;
    // missing corners are skipped and the rest still close.
    for (short code : {10, 11, 13, 12})
      if (const Point* p = pointAt(g, code)) corners.push_back(*p);
    addClosedOutline(s, corners);
  } else if (type == L"MLINE") {
    std::vector<Point> pts;
    for (const Group& x : g)
      if (x.code == 11)
        if (auto p = std::get_if<Point>(&x.value)) pts.push_back(*p);
    // The multiline is traced through its group 11 vertices; bit 2 of group 71 closes it.
    addPolyline(s, pts, {}, intAt(g, 71) & 2);
  } else if (type == L"ELLIPSE") {
    ellipse(s, g);
  } else if (p10) {  // block references and anything else: their insertion point
    s.paths.push_back({*p10});
    s.inserts.push_back(*p10);
  }
  return s;
}

Rect rectOf(const Point& a, const Point& b) {
  // The corners may come in any order; each axis is sorted into min and max.
  return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1])};
}

namespace {

// Edges count as inside.
bool pointIn(const Point& p, const Rect& r) { return p[0] >= r.x0 && p[0] <= r.x1 && p[1] >= r.y0 && p[1] <= r.y1; }

// True when segment a-b meets segment c-d in XY.
bool segmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) {
  auto cross = [](const Point& o, const Point& p, const Point& q) {
    return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0]);
  };
  double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  // A proper crossing: each segment's end points lie strictly on opposite sides of the other's
  // line.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto onSeg = [](const Point& p, const Point& q, const Point& x) {
    return std::min(p[0], q[0]) <= x[0] && x[0] <= std::max(p[0], q[0]) && std::min(p[1], q[1]) <= x[1] &&
           x[1] <= std::max(p[1], q[1]);
  };
  // Otherwise an end point lying on the other segment, as when they touch or overlap along a line,
  // counts as meeting.
  return (d1 == 0 && onSeg(c, d, a)) || (d2 == 0 && onSeg(c, d, b)) || (d3 == 0 && onSeg(a, b, c)) ||
         (d4 == 0 && onSeg(a, b, d));
}

bool segmentCrossesRect(const Point& a, const Point& b, const Rect& r) {
  // An end inside the rectangle covers a segment lying wholly within it; otherwise it must cross
  // one of the four sides.
  if (pointIn(a, r) || pointIn(b, r)) return true;
  Point c[4] = {{r.x0, r.y0, 0}, {r.x1, r.y0, 0}, {r.x1, r.y1, 0}, {r.x0, r.y1, 0}};
  for (int i = 0; i < 4; ++i)
    if (segmentsMeet(a, b, c[i], c[(i + 1) % 4])) return true;
  return false;
}

// The point of segment a-b nearest to p in XY.
Point nearestOnSegment(const Point& a, const Point& b, const Point& p) {
  double dx = b[0] - a[0], dy = b[1] - a[1], len2 = dx * dx + dy * dy;
  // t is the projection of p onto the segment, clamped to its ends; a zero-length segment gives a.
  // Worked: a = (0,0), b = (10,0), p = (3,4) gives t = 0.3 and the point (3,0).
  double t = len2 == 0 ? 0 : std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2, 0.0, 1.0);
  return {a[0] + t * dx, a[1] + t * dy, a[2] + t * (b[2] - a[2])};
}

// Ray casting: true when p lies inside the closed polygon.
bool pointInPolygon(const Point& p, const std::vector<Point>& poly) {
  bool in = false;
  // The polygon must have at least one point; the public tests pass only polygons of three or
  // more.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point &a = poly[i], &b = poly[j];
    // The first test makes the edge straddle p's Y, so b[1] - a[1] is never zero in the division;
    // each edge crossed to the right of p flips the result.
    if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
  }
  return in;
}

// True when any segment of the shape meets any segment of the line through pts (closed or not).
bool meetsLine(const Shape& shape, const std::vector<Point>& pts, bool closed) {
  std::size_t n = pts.size();
  for (const auto& path : shape.paths)
    for (std::size_t i = 0; i + 1 < path.size() || (path.size() == 1 && i == 0); ++i) {
      const Point& a = path[i];
      const Point& b = path.size() == 1 ? path[0] : path[i + 1];
      // An open line of n points has n-1 segments and a closed one n, the last wrapping to pts[0].
      for (std::size_t k = 0; k + 1 < n + (closed ? 1 : 0); ++k)
        if (segmentsMeet(a, b, pts[k], pts[(k + 1) % n])) return true;
    }
  return false;
}

}  // namespace

bool insidePolygon(const Shape& shape, const std::vector<Point>& polygon) {
  // An empty shape or a polygon of fewer than three points selects nothing.
  if (shape.paths.empty() || polygon.size() < 3) return false;
  for (const auto& path : shape.paths)
    for (const Point& p : path)
      if (!pointInPolygon(p, polygon)) return false;
  return !meetsLine(shape, polygon, true);  // a concave outline may cut a segment between vertices
}

bool crossesPolygon(const Shape& shape, const std::vector<Point>& polygon) {
  if (polygon.size() < 3) return false;
  // Any vertex inside is enough; otherwise an outline segment must meet the border.
  for (const auto& path : shape.paths)
    for (const Point& p : path)
      if (pointInPolygon(p, polygon)) return true;
  return meetsLine(shape, polygon, true);
}

bool crossesFence(const Shape& shape, const std::vector<Point>& fence) {
  // A fence needs at least one segment.
  return fence.size() >= 2 && meetsLine(shape, fence, false);
}

bool inside(const Shape& shape, const Rect& r) {
  // A shape with no outline is never inside, so a window never picks it.
  if (shape.paths.empty()) return false;
  for (const auto& path : shape.paths)
    for (const Point& p : path)
      if (!pointIn(p, r)) return false;
  return true;
}

bool crosses(const Shape& shape, const Rect& r) {
  for (const auto& path : shape.paths) {
    // A lone point counts only when it lies in the rectangle.
    if (path.size() == 1 && pointIn(path[0], r)) return true;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
      if (segmentCrossesRect(path[i], path[i + 1], r)) return true;
  }
  return false;
}

std::optional<Point> nearestPoint(const Shape& shape, const Point& p) {
  std::optional<Point> best;
  // bestD means nothing until best is set; ties keep the first point found.
  double bestD = 0;
  auto consider = [&](const Point& q) {
    double d = std::hypot(q[0] - p[0], q[1] - p[1]);
    if (!best || d < bestD) {
      best = q;
      bestD = d;
    }
  };
  for (const auto& path : shape.paths) {
    if (path.size() == 1) consider(path[0]);
    // Each segment offers its point nearest to p; a path of one point offers that point.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) consider(nearestOnSegment(path[i], path[i + 1], p));
  }
  return best;
}

std::optional<double> distanceTo(const Shape& shape, const Point& p) {
  auto q = nearestPoint(shape, p);
  // nullopt when the shape has no path points.
  if (!q) return std::nullopt;
  return std::hypot((*q)[0] - p[0], (*q)[1] - p[1]);
}

}  // namespace host::selection
