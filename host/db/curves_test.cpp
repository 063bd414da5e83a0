// Curve measurement and the object classes, against shapes measured by hand: a bulged two-vertex
// polyline is a circle, a square with a half-disc on one side, 2D and 3D polylines, lines, arcs.
#include <cmath>
#include <numbers>

#include "db/curves.h"
#include "db/undo.h"
#include "host/dbobjects.h"
#include "test_support.h"

namespace host::test {
namespace {

constexpr double kPi = std::numbers::pi;

ObjectId make(Database& db, Groups groups) {
  ObjectId id = 0;
  // A failed make is recorded but does not stop the test; the returned id then stays 0.
  EXPECT_EQ(db.make(groups, &id), RTNORM);
  return id;
}

Groups lwpolyline(std::vector<std::pair<Point, double>> vertices, bool closed) {
  // Flag 70 bit 1 closes the polyline; each vertex gets its 10 point and then its 42 bulge, which
  // readPolyline attaches to that vertex.
  Groups g{{0, std::wstring(L"LWPOLYLINE")}, {70, short(closed ? 1 : 0)}};
  for (auto& [p, bulge] : vertices) {
    g.push_back({10, p});
    g.push_back({42, bulge});
  }
  return g;
}

ObjectId polyline(Database& db, std::vector<Point> vertices, short flags) {
  // readPolyline reads the VERTEX entities that directly follow the header and stops at the first
  // one that is not a vertex. The vertices must therefore be made in order, right after the
  // header. Flag 8 marks 3D and flag 64 a polyface mesh.
  ObjectId id = make(db, {{0, std::wstring(L"POLYLINE")}, {70, flags}});
  for (const Point& p : vertices) make(db, {{0, std::wstring(L"VERTEX")}, {10, p}});
  make(db, {{0, std::wstring(L"SEQEND")}});
  return id;
}

struct Measured {
  double length, area, endParam;
};

Measured measure(Database& db, ObjectId id) {
  auto c = curveOf(db, id);
  EXPECT_TRUE(c.has_value());
  // When no curve is found, all three measures are 0, so the case's comparisons fail as well.
  if (!c) return {};
  return {curveLength(*c), curveArea(*c), endParam(*c)};
}

class CurvesTest : public DrawingTest {};

TEST_F(CurvesTest, ShapesMeasureAsComputedByHand) {
  const Point o{0, 0, 0};
  struct Case {
    const char* what;
    Groups groups;
    Measured expected;
  };
  double halfDisc = kPi * 25 / 2;
  // In the circle case, each piece is a half circle on a chord of 10, giving length 10 pi and area
  // 25 pi, with one parameter unit per piece (2). In the zero-length case, the piece from o to o
  // adds no length and no cap, which leaves a right triangle of area 50. For the line, endParam
  // equals its length of 13. The last arc sweeps from 3 pi/2 to pi/2, which normalizes to pi, so
  // its area is 1/2 (pi - sin pi).
  Case cases[] = {
      {"two vertices with bulges of 1 are a circle of radius 5",
       lwpolyline({{{-5, 0, 0}, 1}, {{5, 0, 0}, 1}}, true), {10 * kPi, 25 * kPi, 2}},
      {"closed square", lwpolyline({{o, 0}, {{10, 0, 0}, 0}, {{10, 10, 0}, 0}, {{0, 10, 0}, 0}}, true), {40, 100, 4}},
      {"open square: the area is closed by the chord",
       lwpolyline({{o, 0}, {{10, 0, 0}, 0}, {{10, 10, 0}, 0}, {{0, 10, 0}, 0}}, false), {30, 100, 3}},
      {"square with a half-disc outward on its top side",
       lwpolyline({{o, 0}, {{10, 0, 0}, 0}, {{10, 10, 0}, 1}, {{0, 10, 0}, 0}}, true), {30 + 5 * kPi, 100 + halfDisc, 4}},
      {"the same half-disc cut inward", lwpolyline({{o, 0}, {{10, 0, 0}, 0}, {{10, 10, 0}, -1}, {{0, 10, 0}, 0}}, true),
       {30 + 5 * kPi, 100 - halfDisc, 4}},
      {"clockwise square", lwpolyline({{o, 0}, {{0, 10, 0}, 0}, {{10, 10, 0}, 0}, {{10, 0, 0}, 0}}, true), {40, 100, 4}},
      {"a zero-length segment adds nothing",
       lwpolyline({{o, 1}, {o, 0}, {{10, 0, 0}, 0}, {{10, 10, 0}, 0}}, true), {10 + 10 + std::sqrt(200.0), 50, 4}},
      {"line", {{0, std::wstring(L"LINE")}, {10, o}, {11, Point{3, 4, 12}}}, {13, 0, 13}},
      {"circle", {{0, std::wstring(L"CIRCLE")}, {10, Point{1, 1, 0}}, {40, 2.0}}, {4 * kPi, 4 * kPi, 2 * kPi}},
      {"quarter arc: the area between it and its chord",
       {{0, std::wstring(L"ARC")}, {10, o}, {40, 2.0}, {50, 0.0}, {51, kPi / 2}}, {kPi, kPi - 2, kPi}},
      {"arc through angle 0", {{0, std::wstring(L"ARC")}, {10, o}, {40, 1.0}, {50, 3 * kPi / 2}, {51, kPi / 2}},
       {kPi, kPi / 2, kPi}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Measured m = measure(db, make(db, c.groups));
    EXPECT_NEAR(m.length, c.expected.length, 1e-9);
    EXPECT_NEAR(m.area, c.expected.area, 1e-9);
    EXPECT_NEAR(m.endParam, c.expected.endParam, 1e-9);
  }
}

TEST_F(CurvesTest, OldStylePolylinesIn2dAnd3d) {
  // A closed 3-4-5 triangle: perimeter 12, area 6.
  ObjectId flat = polyline(db, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 1);
  Measured m = measure(db, flat);
  EXPECT_NEAR(m.length, 12, 1e-12);
  EXPECT_NEAR(m.area, 6, 1e-12);
  // Flag 8 makes the segments use z: the segment of 5 up z plus the segment of 5 across give 10,
  // over 2 pieces.
  ObjectId spatial = polyline(db, {{0, 0, 0}, {0, 0, 5}, {3, 4, 5}}, 8);
  m = measure(db, spatial);
  EXPECT_NEAR(m.length, 10, 1e-12);
  EXPECT_NEAR(m.endParam, 2, 1e-12);
  // a polyface mesh is no curve
  EXPECT_FALSE(curveOf(db, polyline(db, {{0, 0, 0}, {1, 0, 0}}, 64)));
}

TEST_F(CurvesTest, DistanceAtParameterFollowsEachSegment) {
  // An open polyline with a straight piece of 10, then a half circle on a chord of 10 (bulge 1,
  // radius 5, length 5 pi).
  auto c = curveOf(db, make(db, lwpolyline({{{0, 0, 0}, 0}, {{10, 0, 0}, 1}, {{10, 10, 0}, 0}}, false)));
  ASSERT_TRUE(c);
  EXPECT_NEAR(*distAtParam(*c, 0.5), 5, 1e-12);
  // The parameter's fraction scales the arc's length directly, so 1.5 is halfway round the arc: 10
  // + 5 pi/2.
  EXPECT_NEAR(*distAtParam(*c, 1.5), 10 + 5 * kPi / 2, 1e-12);
  EXPECT_NEAR(*distAtParam(*c, 2), 10 + 5 * kPi, 1e-12);
  // 2.5 lies past endParam 2 and -1 lies below 0, so neither has a distance.
  EXPECT_FALSE(distAtParam(*c, 2.5));
  EXPECT_FALSE(distAtParam(*c, -1));
}

TEST_F(CurvesTest, RegionCentroids) {
  auto centroidOf = [&](Groups g) { return regionOf(*curveOf(db, make(db, std::move(g)))); };
  // Two half circles about (0, 2): each cap's centroid sits off the chord, and together they
  // balance to the centre.
  auto circle = centroidOf(lwpolyline({{{-5, 2, 0}, 1}, {{5, 2, 0}, 1}}, true));
  ASSERT_TRUE(circle);
  EXPECT_NEAR(circle->centroid[0], 0, 1e-12);
  EXPECT_NEAR(circle->centroid[1], 2, 1e-12);
  // square (area 100, centroid y 5) plus a half-disc of radius 5 on top (centroid 10 + 20/(3 pi))
  auto capped = centroidOf(lwpolyline({{{0, 0, 0}, 0}, {{10, 0, 0}, 0}, {{10, 10, 0}, 1}, {{0, 10, 0}, 0}}, true));
  ASSERT_TRUE(capped);
  double disc = kPi * 25 / 2;
  EXPECT_NEAR(capped->centroid[0], 5, 1e-12);
  EXPECT_NEAR(capped->centroid[1], (100 * 5 + disc * (10 + 20 / (3 * kPi))) / (100 + disc), 1e-12);
  EXPECT_FALSE(centroidOf(lwpolyline({{{0, 0, 0}, 0}, {{10, 0, 0}, 0}}, false))) << "open";
  // An open curve has no region, and a closed two-vertex straight polyline encloses zero area.
  EXPECT_FALSE(centroidOf(lwpolyline({{{0, 0, 0}, 0}, {{10, 0, 0}, 0}}, true))) << "no area";
}

TEST_F(CurvesTest, ObjectClassesByKind) {
  struct Case {
    Groups groups;
    const wchar_t* className;
    bool curve;
  };
  Case cases[] = {
      {lwpolyline({{{0, 0, 0}, 0}}, false), L"AcDbPolyline", true},
      {{{0, std::wstring(L"LINE")}, {10, Point{}}, {11, Point{1, 0, 0}}}, L"AcDbLine", true},
      {{{0, std::wstring(L"TEXT")}, {10, Point{}}, {40, 1.0}, {1, std::wstring(L"x")}}, L"AcDbText", false},
  };
  for (const Case& c : cases) {
    AcDbObjectId id(&db, make(db, c.groups));
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(obj->isA()->name(), c.className);
    // The class name and the AcDbCurve cast must agree with the kind: text opens but is no curve.
    EXPECT_EQ(AcDbCurve::cast(obj) != nullptr, c.curve);
    obj->close();
    AcDbCurve* curve = nullptr;
    EXPECT_EQ(acdbOpenObject(curve, id, AcDb::kForRead) == Acad::eOk, c.curve);
    if (curve) curve->close();
  }
  AcDbObject* obj = nullptr;
  // POLYLINE with flag 8 opens as a 3D polyline class.
  acdbOpenObject(obj, AcDbObjectId(&db, polyline(db, {{0, 0, 0}, {1, 1, 1}}, 8)), AcDb::kForRead);
  EXPECT_STREQ(obj->isA()->name(), L"AcDb3dPolyline");
  obj->close();
  ObjectId erased = make(db, {{0, std::wstring(L"LINE")}, {10, Point{}}, {11, Point{1, 0, 0}}});
  db.toggleErase(erased);
  // After toggleErase, opening the id reports eWasErased rather than giving an object.
  EXPECT_EQ(acdbOpenObject(obj, AcDbObjectId(&db, erased), AcDb::kForRead), Acad::eWasErased);
}

TEST_F(CurvesTest, RegionsFromCurves) {
  AcDbCurve* circle = nullptr;
  AcDbObjectId id(&db, make(db, {{0, std::wstring(L"CIRCLE")}, {10, Point{3, 4, 0}}, {40, 1.0}}));
  ASSERT_EQ(acdbOpenObject(circle, id, AcDb::kForRead), Acad::eOk);
  AcDbVoidPtrArray curves{circle}, regions;
  // A single circle gives a single region, whose centroid is the circle's centre (3, 4) and whose
  // area is pi for radius 1.
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  ASSERT_EQ(regions.size(), 1u);
  auto* region = AcDbRegion::cast(static_cast<AcRxObject*>(regions[0]));
  ASSERT_TRUE(region);
  double perimeter, area, mom[2], prod, prin[2];
  AcGePoint2d centroid, low, high;
  AcGeVector2d axes[2];
  ASSERT_EQ(region->getAreaProp({}, {1, 0, 0}, {0, 1, 0}, perimeter, area, centroid, mom, prod, prin, axes, low, high),
            Acad::eOk);
  EXPECT_NEAR(centroid.x, 3, 1e-12);
  EXPECT_NEAR(centroid.y, 4, 1e-12);
  EXPECT_NEAR(area, kPi, 1e-12);
  // The test owns the created region and deletes it, but only closes the circle it opened.
  delete region;
  circle->close();
}

// Counts what a module's database reactor hears.
struct Heard : AcDbDatabaseReactor {
  std::vector<std::wstring> modified;
  // Records the class name of every object reported modified, in order.
  void objectModified(const AcDbDatabase*, const AcDbObject* obj) override { modified.push_back(obj->isA()->name()); }
};

TEST_F(CurvesTest, DatabaseReactorsHearEntmodAndUndo) {
  Heard heard;
  db.api()->addReactor(&heard);
  ObjectId id = make(db, lwpolyline({{{0, 0, 0}, 0}, {{1, 0, 0}, 0}}, false));
  // Ending the step after each change keeps them apart, so undo(1) reverses only the modification.
  db.undo().endStep();
  // The -1 group picks the object by id, and 70 = 1 closes the polyline.
  Groups changed{{-1, Ref{id}}, {70, short(1)}};
  ASSERT_EQ(db.modify(changed), RTNORM);
  db.undo().endStep();
  ASSERT_EQ(db.undo().undo(1), 1);
  // Two reports: one from the modification and one when undo restores the earlier groups.
  EXPECT_EQ(heard.modified, (std::vector<std::wstring>{L"AcDbPolyline", L"AcDbPolyline"}));
  db.api()->removeReactor(&heard);
}

}  // namespace
}  // namespace host::test
