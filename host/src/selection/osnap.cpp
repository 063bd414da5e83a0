// Object snaps: acedOsnap and the LISP function osnap. The entities whose outline passes within
// the aperture of the point are asked for their snap points of the wanted kinds; the one nearest
// to the point wins. Intersections are those of the outlines of the entities in the aperture.
#include <cmath>
#include <optional>

#include "entity_shape.h"
#include "lisp/interpreter.h"
#include "host/selection.h"

namespace host::selection {

namespace {

// The aperture in drawing units: APERTURE where the drawing has it, else ten units.
double aperture(const Database& db) {
  host::Value v;
  // Only a short value is taken; any other value or a missing variable gives the default.
  if (db.vars().get(L"APERTURE", v) == RTNORM)
    if (auto s = std::get_if<short>(&v)) return *s;
  return 10;
}

// The snap kinds a mode string names, by their first three letters.
std::vector<std::wstring> modesOf(const std::wstring& text) {
  std::vector<std::wstring> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(L',', start);
    // Worked: "_end, midpoint" gives "END" and "MID"; leading underscores and spaces and trailing
    // spaces are stripped, and empty pieces are dropped.
    std::wstring m = upper(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    while (!m.empty() && (m[0] == L'_' || m[0] == L' ')) m.erase(0, 1);
    while (!m.empty() && m.back() == L' ') m.pop_back();
    if (!m.empty()) out.push_back(m.substr(0, 3));
    if (comma == std::wstring::npos) return out;
    start = comma + 1;
  }
}

// Where segments a-b and c-d cross in XY, when they do.
std::optional<Point> crossing(const Point& a, const Point& b, const Point& c, const Point& d) {
  double rx = b[0] - a[0], ry = b[1] - a[1], sx = d[0] - c[0], sy = d[1] - c[1];
  double den = rx * sy - ry * sx;
  // Parallel or collinear segments give no single crossing point.
  if (std::fabs(den) < 1e-12) return std::nullopt;
  double t = ((c[0] - a[0]) * sy - (c[1] - a[1]) * sx) / den;
  double u = ((c[0] - a[0]) * ry - (c[1] - a[1]) * rx) / den;
  // The small tolerance lets segments that just touch at an end still count.
  if (t < -1e-9 || t > 1 + 1e-9 || u < -1e-9 || u > 1 + 1e-9) return std::nullopt;
  // The height is taken from the first segment at the crossing.
  return Point{a[0] + t * rx, a[1] + t * ry, a[2] + t * (b[2] - a[2])};
}

void addIntersections(const Shape& x, const Shape& y, std::vector<Point>& out) {
  // Every segment of one outline is tried against every segment of the other; one-point paths have
  // no segments and give no intersections.
  for (const auto& p : x.paths)
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
      for (const auto& q : y.paths)
        for (std::size_t k = 0; k + 1 < q.size(); ++k)
          if (auto hit = crossing(p[i], p[i + 1], q[k], q[k + 1])) out.push_back(*hit);
}

}  // namespace

std::optional<Point> snap(const Database& db, const Point& at, const std::wstring& modeText) {
  auto modes = modesOf(modeText);
  double reach = aperture(db);
  std::vector<Shape> near;
  for (ObjectId id = db.firstEntity(); id; id = db.nextEntity(id)) {
    const Object* obj = db.object(id);
    // Polyline vertices, sequence ends and attributes are skipped; their owners are shaped and
    // tested instead.
    if (!obj || obj->type == L"VERTEX" || obj->type == L"SEQEND" || obj->type == L"ATTRIB") continue;
    Shape s = shapeOf(db, id);
    auto d = distanceTo(s, at);
    // A shape with no outline has no distance and is never near.
    if (d && *d <= reach) near.push_back(std::move(s));
  }
  std::vector<Point> candidates;
  for (const std::wstring& m : modes) {
    // "NON" anywhere in the list gives no snap, even when earlier modes have already found
    // candidates.
    if (m == L"NON") return std::nullopt;
    for (std::size_t i = 0; i < near.size(); ++i) {
      const Shape& s = near[i];
      // An unrecognised mode adds nothing.
      const std::vector<Point>* list = m == L"END" ? &s.ends : m == L"MID" ? &s.mids : m == L"CEN" ? &s.centers
                                     : m == L"QUA" ? &s.quadrants : m == L"NOD" ? &s.nodes : m == L"INS" ? &s.inserts
                                                                                          : nullptr;
      if (list) candidates.insert(candidates.end(), list->begin(), list->end());
      if (m == L"NEA")
        if (auto p = nearestPoint(s, at)) candidates.push_back(*p);
      // Each pair of shapes is tried once, the earlier with each later one; a shape is never
      // tested against itself.
      if (m == L"INT")
        for (std::size_t k = i + 1; k < near.size(); ++k) addIntersections(s, near[k], candidates);
    }
  }
  std::optional<Point> best;
  double bestD = 0;
  // The winner is the candidate nearest in XY; it need not lie within the aperture itself, only
  // its entity's outline must.
  for (const Point& p : candidates) {
    double d = std::hypot(p[0] - at[0], p[1] - at[1]);
    if (!best || d < bestD) {
      best = p;
      bestD = d;
    }
  }
  return best;
}

namespace {

lisp::Value osnap(lisp::Interpreter&, std::span<const lisp::Value> a) {
  // osnap takes exactly two arguments, a point of two or three numbers and a mode string.
  if (a.size() < 2) throw lisp::Error(L"too few arguments");
  if (a.size() > 2) throw lisp::Error(L"too many arguments");
  auto items = a[0].isCons() ? a[0].listToVector() : std::vector<lisp::Value>{};
  bool ok = items.size() == 2 || items.size() == 3;
  for (const auto& x : items) ok = ok && x.isNumber();
  if (!ok) throw lisp::Error(L"bad argument type: 2D/3D point: " + lisp::prin1String(a[0]));
  if (!a[1].isString()) throw lisp::Error(L"bad argument type: stringp " + lisp::prin1String(a[1]));
  // A 2D point gets Z = 0.
  ads_point pt = {items[0].asNumber(), items[1].asNumber(), items.size() == 3 ? items[2].asNumber() : 0};
  ads_point out;
  // No snap found returns an empty value.
  if (acedOsnap(pt, a[1].asString().c_str(), out) != RTNORM) return {};
  return lisp::Value::makeList({lisp::Value::real(out[0]), lisp::Value::real(out[1]), lisp::Value::real(out[2])});
}

}  // namespace

void defineOsnapBuiltin() { lisp::Interpreter::defineBuiltin(L"osnap", osnap); }

}  // namespace host::selection

int acedOsnap(const ads_point pt, const ACHAR* mode, ads_point result) {
  host::Database* db = host::currentDatabase();
  // Without a current database or with any null argument nothing is looked up.
  if (!db || !pt || !mode || !result) return RTERROR;
  auto p = host::selection::snap(*db, {pt[0], pt[1], pt[2]}, mode);
  if (!p) return RTERROR;
  for (int i = 0; i < 3; ++i) result[i] = (*p)[i];
  return RTNORM;
}
