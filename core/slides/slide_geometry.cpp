// Block slides: arcs cut into vectors by a step of a tenth of the window's height, bulges turned
// into arcs, extents with the axis points an arc passes, and the slide file's bytes.
#include "slides/slide_geometry.h"

#include <algorithm>
#include <cmath>

namespace core::slides {

namespace {

// The value of π used for all angle work; kHalfPi marks the quarter-turn boundaries that
// arcExtents tests against.
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
// The slide's dot grid: the highest X and Y dot, written into the header and used by slideWindow
// to fit the drawing window onto it.
constexpr int kHighX = 573, kHighY = 413;
constexpr std::uint32_t kAspect = 13873232;  // 573 / 413 times 10,000,000
constexpr int kMaxDot = 32767;  // a larger word would read as a record code

Pt onCircle(Pt c, double r, double angle) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)}; }

// Brings an angle into [0, 2π): fmod keeps the sign of its input, so -π/2 becomes 3π/2.
double normalised(double angle) {
  angle = std::fmod(angle, 2 * kPi);
  return angle < 0 ? angle + 2 * kPi : angle;
}

// Cuts an arc into chords, counter-clockwise from start to end. The count is the arc length over a
// tenth of the window height, truncated and clamped to 2..100000. With height 100 and radius 100
// over a quarter turn, 157.08 / 10 gives 15 chords. A radius-1 arc of 0.1 rad gives 0, which is
// raised to 2. When end is below start, a full turn is added so the arc still runs
// counter-clockwise through angle 0.
void arcVectors(const Arc& arc, double height, std::vector<Segment>& out) {
  double a = arc.start, b = arc.end;
  if (a > b) b += 2 * kPi;
  double step10 = height / 10;
  // Without a positive step length, the count falls back to the minimum of two chords.
  long n = step10 > 0 ? static_cast<long>(std::trunc((b - a) * arc.radius / step10)) : 2;
  n = std::clamp(n, 2L, 100000L);
  double step = (b - a) / n;
  // Repeated addition drifts: the last point is still drawn when the angle passes b by a hair.
  double limit = b + std::fabs(step) * 1e-6;
  Pt previous = onCircle(arc.centre, arc.radius, a);
  for (double angle = a + step; angle <= limit; angle += step) {
    // min puts the final point exactly on the end angle, even when the summed angle has gone
    // slightly past it.
    Pt next = onCircle(arc.centre, arc.radius, std::min(angle, b));
    out.push_back({previous, next});
    previous = next;
  }
}

// Chains each vertex to the next, and for a closed polyline the last vertex back to the first. A
// nonzero bulge at vertex i turns that segment into arc chords. A bulge list shorter than the
// vertex list leaves the remaining segments straight.
void polylineVectors(const Polyline& p, double height, std::vector<Segment>& out) {
  std::size_t n = p.vertices.size();
  auto segment = [&](std::size_t i, std::size_t j) {
    double bulge = i < p.bulges.size() ? p.bulges[i] : 0;
    if (bulge != 0)
      arcVectors(bulgeArc(p.vertices[i], p.vertices[j], bulge), height, out);
    else
      out.push_back({p.vertices[i], p.vertices[j]});
  };
  for (std::size_t i = 0; i + 1 < n; ++i) segment(i, i + 1);
  if (p.closed && n > 1) segment(n - 1, 0);
}

// Bounds an arc by its two end points plus each axis point (a multiple of π/2) it crosses, found
// from the quarter each angle lies in. From 0.1 to π/2+0.1 the quarters are 0 and 1, so d = 1 and
// the top point at π/2 is added. When both ends share a quarter but start > end, or d reaches ±4,
// the arc wraps all the way round and the whole circle's box is taken.
void arcExtents(const Arc& arc, Extents& e) {
  e.add(onCircle(arc.centre, arc.radius, arc.start));
  e.add(onCircle(arc.centre, arc.radius, arc.end));
  int qs = static_cast<int>(arc.start / kHalfPi), qe = static_cast<int>(arc.end / kHalfPi);
  int d = qe - qs;
  if ((d == 0 && arc.start > arc.end) || d >= 4 || d <= -4) {
    e.add({arc.centre.x - arc.radius, arc.centre.y - arc.radius});
    e.add({arc.centre.x + arc.radius, arc.centre.y + arc.radius});
    return;
  }
  // A negative d means the arc passes angle 0. From π+0.1 to 0.1, d = -2 and crossed = 2, so the
  // points at 3π/2 and 2π are added.
  int crossed = d >= 0 ? d : d + 4;  // quarter-turns passed counter-clockwise
  for (int i = 1; i <= crossed; ++i) e.add(onCircle(arc.centre, arc.radius, (qs + i) * kHalfPi));
}

// Writes the low byte first: a little-endian 16-bit word.
void put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// A coordinate in dots: truncated towards zero, never negative, never beyond a word's range.
int dot(double value, double origin, double scale) {
  double d = std::trunc((value - origin) / scale);
  // NaN fails both tests and gives 0, while +infinity gives kMaxDot. -0.5 dots truncates to -0,
  // which is not below zero, and casts to 0.
  return d < 0 || !std::isfinite(d) ? (d > 0 ? kMaxDot : 0) : static_cast<int>(std::min(d, double(kMaxDot)));
}

}  // namespace

// Extents starts inverted (1e100 / -1e100), so the first point sets both corners. With no points
// at all, lower stays above upper.
void Extents::add(Pt p) {
  lower.x = std::min(lower.x, p.x), lower.y = std::min(lower.y, p.y);
  upper.x = std::max(upper.x, p.x), upper.y = std::max(upper.y, p.y);
}

// The scale is the larger of width per X dot and height per Y dot, so the whole window fits the
// 573 by 413 grid. For (0,0)-(100,10) the width wins with 100/573. Corners in the wrong order, a
// zero span or a non-finite value fail the test below.
std::optional<Window> slideWindow(Pt c1, Pt c2) {
  double sx = (c2.x - c1.x) / kHighX, sy = (c2.y - c1.y) / kHighY;
  double s = sy > sx ? sy : sx;
  if (!(s > 0) || !std::isfinite(s)) return std::nullopt;
  return Window{c1, s, kHighY * s};
}

// The centre lies on the chord's perpendicular bisector. t = π/2 − 2·atan(bulge) is its angle from
// the chord, and half the chord over cos t is the signed distance to it. For bulge 1 on
// (0,0)-(2,0): t = 0, centre (1,0), angles π and 0. A negative bulge makes the distance negative,
// so the radius takes the absolute value and the angles swap to keep the arc counter-clockwise.
Arc bulgeArc(Pt p1, Pt p2, double bulge) {
  double dx = p2.x - p1.x, dy = p2.y - p1.y;
  double d = std::hypot(dx, dy);
  double t = kHalfPi - 2 * std::atan(bulge);
  double distance = (d / 2) / std::cos(t);
  double direction = std::atan2(dy, dx) + t;
  Pt centre{p1.x + distance * std::cos(direction), p1.y + distance * std::sin(direction)};
  double a1 = normalised(std::atan2(p1.y - centre.y, p1.x - centre.x));
  double a2 = normalised(std::atan2(p2.y - centre.y, p2.x - centre.x));
  Arc arc{centre, std::fabs(distance), bulge > 0 ? a1 : a2, bulge > 0 ? a2 : a1};
  return arc;
}

std::vector<Segment> vectorsOf(const Shape& shape, const Window& w) {
  std::vector<Segment> out;
  if (auto* l = std::get_if<Line>(&shape)) {
    out.push_back({l->from, l->to});
  } else if (auto* c = std::get_if<Circle>(&shape)) {
    // Two half arcs, each with its own chord count: radius 100 at height 100 gives trunc(314.16 /
    // 10) = 31 chords per half.
    arcVectors({c->centre, c->radius, 0, kPi}, w.height, out);
    arcVectors({c->centre, c->radius, kPi, 2 * kPi}, w.height, out);
  } else if (auto* a = std::get_if<Arc>(&shape)) {
    arcVectors(*a, w.height, out);
  } else if (auto* p = std::get_if<PointMark>(&shape)) {
    // Each arm of the point cross reaches a hundredth of the window height to either side.
    double r = w.height / 100;
    out.push_back({{p->at.x - r, p->at.y}, {p->at.x + r, p->at.y}});
    out.push_back({{p->at.x, p->at.y - r}, {p->at.x, p->at.y + r}});
  } else if (auto* pl = std::get_if<Polyline>(&shape)) {
    polylineVectors(*pl, w.height, out);
  }
  return out;
}

void addExtents(const Shape& shape, Extents& e) {
  if (auto* l = std::get_if<Line>(&shape)) {
    e.add(l->from), e.add(l->to);
  } else if (auto* c = std::get_if<Circle>(&shape)) {
    e.add({c->centre.x - c->radius, c->centre.y - c->radius});
    e.add({c->centre.x + c->radius, c->centre.y + c->radius});
  } else if (auto* a = std::get_if<Arc>(&shape)) {
    arcExtents(*a, e);
  } else if (auto* p = std::get_if<PointMark>(&shape)) {
    e.add(p->at);
  } else if (auto* pl = std::get_if<Polyline>(&shape)) {
    std::size_t n = pl->vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      e.add(pl->vertices[i]);
      double bulge = i < pl->bulges.size() ? pl->bulges[i] : 0;
      bool last = i + 1 == n;
      // The last vertex's bulge counts only when a closed polyline leads from it back to vertex 0.
      if (bulge != 0 && (!last || (pl->closed && n > 1)))
        arcExtents(bulgeArc(pl->vertices[i], pl->vertices[last ? 0 : i + 1], bulge), e);
    }
  } else if (auto* t = std::get_if<TextBox>(&shape)) {
    e.add(t->lowerLeft), e.add(t->upperRight);
  }
}

// Layout: 17 signature bytes, two header bytes, six header words, the colour record, eight bytes
// per vector and the two-byte end record. One line therefore gives 31 + 2 + 8 + 2 = 43 bytes.
std::string slideFile(const std::vector<Segment>& vectors, const Window& w) {
  std::string out("AutoCAD Slide\r\n\x1a\0", 17);
  out += static_cast<char>(0x56);
  out += static_cast<char>(2);
  put16(out, kHighX);
  put16(out, kHighY);
  put16(out, kAspect & 0xFFFF);
  put16(out, kAspect >> 16);
  put16(out, 2);
  put16(out, 0x1234);
  out += static_cast<char>(7);
  out += static_cast<char>(0xFF);
  // Each segment becomes four words, in the order from.x, from.y, to.x, to.y.
  for (const Segment& s : vectors) {
    put16(out, dot(s.from.x, w.origin.x, w.scale));
    put16(out, dot(s.from.y, w.origin.y, w.scale));
    put16(out, dot(s.to.x, w.origin.x, w.scale));
    put16(out, dot(s.to.y, w.origin.y, w.scale));
  }
  out += '\0';
  out += static_cast<char>(0xFC);
  return out;
}

}  // namespace core::slides
