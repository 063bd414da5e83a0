// The LISP side of curve measurement: circles, arcs and lines come as entity names or as lists,
// curves are opened through the host's object classes, and wrong arguments give nil.
#include "curves/curve_handlers.h"

#include <cmath>
#include <memory>
#include <optional>

#include "curves/curve_math.h"
#include "frame/args.h"
#include "host/acdb.h"
#include "host/dbobjects.h"

namespace core::fn {
namespace {

// One full turn; used below to bring a list angle given at or above 2pi down by one turn.
constexpr double kTwoPi = 2 * 3.14159265358979323846;

// Deleter so a chain from acdbEntGet is released on every return path.
struct RelRb {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using Chain = std::unique_ptr<resbuf, RelRb>;

// Real, short and long all count; numberOf reads the field that matches the type and relies on
// isNumber having been checked first.
bool isNumber(const resbuf* rb) {
  return rb && (rb->restype == RTREAL || rb->restype == RTSHORT || rb->restype == RTLONG);
}
double numberOf(const resbuf* rb) {
  return rb->restype == RTREAL ? rb->resval.rreal : rb->restype == RTSHORT ? rb->resval.rint : rb->resval.rlong;
}
// 2D and 3D points are both accepted; only x and y are read.
bool isPoint(const resbuf* rb) { return rb && (rb->restype == RTPOINT || rb->restype == RT3DPOINT); }

// The items of a list argument (between RTLB and RTLE, nested lists not taken apart); nullopt
// when the argument is no list. Moves past it.
std::optional<std::vector<const resbuf*>> listItems(const resbuf*& rb) {
  // Only top-level items are collected: (a (b c) d) gives a, the inner RTLB and d. An unclosed
  // list gives nullopt with rb run off to null.
  if (!rb || rb->restype != RTLB) return std::nullopt;
  std::vector<const resbuf*> items;
  int depth = 0;
  for (rb = rb->rbnext; rb; rb = rb->rbnext) {
    // On success rb is left on whatever follows the closing RTLE, ready for the next argument.
    if (rb->restype == RTLE && depth == 0) {
      rb = rb->rbnext;
      return items;
    }
    if (depth == 0) items.push_back(rb);
    if (rb->restype == RTLB) ++depth;
    if (rb->restype == RTLE) --depth;
  }
  return std::nullopt;
}

// The entity's groups; null when it is no entity of the drawing.
Chain entityData(const resbuf* rb) {
  // Anything but an entity name gives null without asking the host.
  if (!rb || rb->restype != RTENAME) return nullptr;
  return Chain(acdbEntGet(rb->resval.rlname));
}

const resbuf* group(const resbuf* chain, int code) {
  for (; chain; chain = chain->rbnext)
    if (chain->restype == code) return chain;
  return nullptr;
}

std::wstring typeOf(const resbuf* data) {
  const resbuf* t = group(data, 0);
  // The type from group 0 in upper case, so comparisons ignore case; empty when the group is
  // missing.
  std::wstring s = t && t->resval.rstring ? t->resval.rstring : L"";
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

// A circle or arc argument, entity or (centre radius start end); moves past it.
std::optional<CircleOrArc> circleArg(const resbuf*& rb) {
  // From an entity, the centre and radius come from groups 10 and 40; arcs also take groups 50 and
  // 51.
  CircleOrArc c;
  if (rb && rb->restype == RTENAME) {
    Chain data = entityData(rb);
    rb = rb->rbnext;
    std::wstring type = typeOf(data.get());
    if (type != L"CIRCLE" && type != L"ARC") return std::nullopt;
    const resbuf *center = group(data.get(), 10), *radius = group(data.get(), 40);
    if (!center || !radius) return std::nullopt;
    c.center = {center->resval.rpoint[0], center->resval.rpoint[1]};
    c.radius = radius->resval.rreal;
    if (type == L"ARC") {
      c.isArc = true;
      c.start = group(data.get(), 50)->resval.rreal;
      c.end = group(data.get(), 51)->resval.rreal;
    }
    return c;
  }
  auto items = listItems(rb);
  if (!items || items->size() != 4 || !isPoint((*items)[0]) || !isNumber((*items)[1]) || !isNumber((*items)[2]) ||
      !isNumber((*items)[3]))
    return std::nullopt;
  c.center = {(*items)[0]->resval.rpoint[0], (*items)[0]->resval.rpoint[1]};
  c.radius = numberOf((*items)[1]);
  // Subtracts one turn at most: 7.0 becomes about 0.717. Negative angles pass unchanged.
  auto reduced = [](double a) { return a >= kTwoPi ? a - kTwoPi : a; };
  c.start = reduced(numberOf((*items)[2]));
  c.end = reduced(numberOf((*items)[3]));
  // Compares the angles as given, before reducing: 0 and 2pi count as an arc, though both reduce
  // to 0.
  c.isArc = numberOf((*items)[2]) != numberOf((*items)[3]);  // equal angles: a full circle
  return c;
}

// A line argument, entity or list of two points; moves past it.
std::optional<std::array<Point2, 2>> lineArg(const resbuf*& rb) {
  if (rb && rb->restype == RTENAME) {
    Chain data = entityData(rb);
    rb = rb->rbnext;
    if (typeOf(data.get()) != L"LINE") return std::nullopt;
    const resbuf *a = group(data.get(), 10), *b = group(data.get(), 11);
    if (!a || !b) return std::nullopt;
    return std::array<Point2, 2>{Point2{a->resval.rpoint[0], a->resval.rpoint[1]},
                                 Point2{b->resval.rpoint[0], b->resval.rpoint[1]}};
  }
  auto items = listItems(rb);
  if (!items || items->size() != 2 || !isPoint((*items)[0]) || !isPoint((*items)[1])) return std::nullopt;
  return std::array<Point2, 2>{Point2{(*items)[0]->resval.rpoint[0], (*items)[0]->resval.rpoint[1]},
                               Point2{(*items)[1]->resval.rpoint[0], (*items)[1]->resval.rpoint[1]}};
}

// A switch argument: off only when present and nil.
bool switchOn(const resbuf*& rb) {
  // A missing switch is on. Only an explicit nil turns it off, and that consumes the argument.
  if (!rb) return true;
  bool on = rb->restype != RTNIL;
  rb = rb->rbnext;
  return on;
}

// The entity argument opened as a curve; null when it is none.
struct CloseObject {
  void operator()(AcDbObject* o) const { o->close(); }
};
// Takes an entity name, finds its object id and opens the object for read as a curve; any failing
// step gives null. The deleter closes the object when the pointer goes.
std::unique_ptr<AcDbCurve, CloseObject> curveArg(resbuf* args) {
  ads_name name;
  kc::Args in(args);
  AcDbObjectId id;
  AcDbCurve* curve = nullptr;
  if (!in.takeName(name) || acdbGetObjectId(id, name) != Acad::eOk ||
      acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk)
    return nullptr;
  return std::unique_ptr<AcDbCurve, CloseObject>(curve);
}

// Empty input returns nothing, so the LISP caller sees nil. Otherwise one list of 3D points with z
// 0 is returned.
void returnPoints(const std::vector<Point2>& points) {
  if (points.empty()) return;
  resbuf* head = nullptr;
  resbuf** tail = &head;
  // tail always points at the last rbnext, so each append links the new buffer without walking the
  // chain.
  auto append = [&](resbuf* rb) {
    *tail = rb;
    tail = &rb->rbnext;
  };
  append(acutNewRb(RTLB));
  for (const Point2& p : points) {
    resbuf* rb = acutNewRb(RT3DPOINT);
    rb->resval.rpoint[0] = p[0];
    rb->resval.rpoint[1] = p[1];
    rb->resval.rpoint[2] = 0;
    append(rb);
  }
  append(acutNewRb(RTLE));
  acedRetList(head);
  acutRelRb(head);
}

}  // namespace

// Two numbers; 1 when clockwiseOf holds for them, nil otherwise or when either is missing.
int side(resbuf* args) {
  kc::Args in(args);
  auto b = in.takeNumber(), d = in.takeNumber();
  if (b && d && clockwiseOf(*b, *d)) acedRetInt(1);
  return RTNORM;
}

// The arguments are a circle or arc, a line, then two optional switches. A bad circle or line
// returns nil; the switches become the arc and segment tests of lineMeetsCircle.
int cxl(resbuf* args) {
  const resbuf* rb = args;
  auto circle = circleArg(rb);
  if (!circle) return RTNORM;
  auto line = lineArg(rb);
  if (!line) return RTNORM;
  bool arcTest = switchOn(rb);
  bool segmentTest = switchOn(rb);
  returnPoints(lineMeetsCircle(*circle, (*line)[0], (*line)[1], arcTest, segmentTest));
  return RTNORM;
}

int curv_len(resbuf* args) {
  auto curve = curveArg(args);
  double end = 0, length = 0;
  // The curve's length is the distance at its end parameter; any failing step leaves the result
  // nil.
  if (curve && curve->getEndParam(end) == Acad::eOk && curve->getDistAtParam(end, length) == Acad::eOk)
    acedRetReal(length);
  return RTNORM;
}

int curv_area(resbuf* args) {
  auto curve = curveArg(args);
  double area = 0;
  if (curve && curve->getArea(area) == Acad::eOk) acedRetReal(area);
  return RTNORM;
}

int curv_cen(resbuf* args) {
  auto curve = curveArg(args);
  if (!curve) return RTNORM;
  // The curve alone must form exactly one region; any regions made are deleted on every path,
  // including failure.
  AcDbVoidPtrArray curves{curve.get()}, regions;
  Acad::ErrorStatus es = AcDbRegion::createFromCurves(curves, regions);
  auto deleteAll = [&] {
    for (void* r : regions) delete static_cast<AcRxObject*>(r);
  };
  if (es != Acad::eOk || regions.size() != 1) {
    deleteAll();
    return RTNORM;
  }
  auto* region = AcDbRegion::cast(static_cast<AcRxObject*>(regions[0]));
  double perimeter, area, moments[2], product, principal[2];
  AcGePoint2d centroid, low, high;
  AcGeVector2d axes[2];
  // Properties are taken in the plane through the world origin with the world x and y axes, so the
  // centroid's x and y are returned with z 0.
  if (region && region->getAreaProp({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, perimeter, area, centroid, moments, product,
                                    principal, axes, low, high) == Acad::eOk) {
    ads_point p{centroid.x, centroid.y, 0};
    acedRetPoint(p);
  }
  deleteAll();
  return RTNORM;
}

int clockwise_polygon(resbuf* args) {
  const resbuf* rb = args;
  auto items = listItems(rb);
  // A non-list argument gives 0 rather than nil. Items that are not points are skipped before
  // clockwise is asked.
  if (!items) {
    acedRetInt(0);
    return RTNORM;
  }
  std::vector<Point2> points;
  for (const resbuf* item : *items)
    if (isPoint(item)) points.push_back({item->resval.rpoint[0], item->resval.rpoint[1]});
  acedRetInt(clockwise(points));
  return RTNORM;
}

}  // namespace core::fn
