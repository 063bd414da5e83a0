// kcCore's curve functions through the host, on entities of the drawing and on lists, with the
// wrong kinds of argument that give nil.
#include <gtest/gtest.h>

#include "testing.h"

namespace {

// Each test loads kcCore into a fresh host session and draws six entities, each kept in a LISP
// variable that the cases below name.
class CurveHandlers : public kctest::HostTest {
 protected:
  CurveHandlers() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(session().loadModule(L"kcCore"));
    // A circle of radius 5 at the origin; the line below runs along the x axis through it, so the
    // full line meets it at x = -5 and x = 5.
    eval(L"(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 5.0)))(setq circle (entlast))");
    // A quarter arc from angle 0 to π/2, so of the line's two points only (5 0) lies on it.
    eval(L"(entmake '((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . 5.0) (50 . 0.0) (51 . 1.5707963267948966)))(setq arc (entlast))");
    eval(L"(entmake '((0 . \"LINE\") (10 -10.0 0.0 0.0) (11 10.0 0.0 0.0)))(setq line (entlast))");
    // Two vertices 10 apart, each with bulge 1, make two half circles of radius 5 around (0 2):
    // length 10π ≈ 31.415927 and area 25π ≈ 78.539816.
    eval(L"(entmake '((0 . \"LWPOLYLINE\") (90 . 2) (70 . 1) (10 -5.0 2.0) (42 . 1.0) (10 5.0 2.0) (42 . 1.0)))"
         L"(setq round (entlast))");
    // An open path (0 0) → (4 0) → (4 3): length 4 + 3 = 7. Its area is expected as 6, the 3-4-5
    // triangle, while its centre is expected as nil.
    eval(L"(entmake '((0 . \"LWPOLYLINE\") (90 . 3) (70 . 0) (10 0.0 0.0) (10 4.0 0.0) (10 4.0 3.0)))"
         L"(setq open (entlast))");
    // A text entity, which is not a curve, so the measuring cases on it expect nil.
    eval(L"(entmake '((0 . \"TEXT\") (10 0.0 0.0 0.0) (40 . 1.0) (1 . \"x\")))(setq text (entlast))");
  }
};

TEST_F(CurveHandlers, Results) {
  struct Case {
    const wchar_t *call, *result;
  } cases[] = {
      {L"(cxl circle line)", L"((-5.0 0.0 0.0) (5.0 0.0 0.0))"},
      {L"(cxl circle '((0 0) (10 0)))", L"((5.0 0.0 0.0))"},
      {L"(cxl circle '((0 0) (10 0)) T nil)", L"((-5.0 0.0 0.0) (5.0 0.0 0.0))"},
      {L"(cxl (list '(0 0) 5 0 (/ pi 2)) '((3 -10) (3 10)))", L"((3.0 4.0 0.0))"},
      {L"(cxl (list '(0 0) 5 0 (/ pi 2)) '((3 -10) (3 10)) nil)", L"((3.0 -4.0 0.0) (3.0 4.0 0.0))"},
      {L"(cxl '((0 0) 5 0 0) '((3 -10) (3 10)))", L"((3.0 -4.0 0.0) (3.0 4.0 0.0))"},
      {L"(cxl arc line)", L"((5.0 0.0 0.0))"},
      {L"(cxl line circle)", L"nil"},
      {L"(cxl text line)", L"nil"},
      {L"(cxl circle text)", L"nil"},
      {L"(cxl '((0 0) 5 0) line)", L"nil"},
      {L"(cxl)", L"nil"},
      {L"(rtos (curv_len round) 2 6)", L"\"31.415927\""},
      {L"(rtos (curv_area round) 2 6)", L"\"78.539816\""},
      {L"(curv_cen round)", L"(0.0 2.0 0.0)"},
      {L"(curv_len open)", L"7.0"},
      {L"(curv_area open)", L"6.0"},
      {L"(curv_cen open)", L"nil"},
      {L"(rtos (curv_len arc) 2 6)", L"\"7.853982\""},
      {L"(curv_len line)", L"20.0"},
      {L"(curv_len text)", L"nil"},
      {L"(curv_area \"x\")", L"nil"},
      {L"(curv_cen line)", L"nil"},
      {L"(clockwise_polygon '((0 0) (0 1) (1 1) (1 0)))", L"1"},
      {L"(clockwise_polygon '((1 0) (1 1) (0 1) (0 0)))", L"-1"},
      {L"(clockwise_polygon '((0 0)))", L"-1"},
      {L"(clockwise_polygon 5)", L"0"},
      {L"(side 0.5 0.2)", L"1"},
      {L"(side 0.2 0.5)", L"nil"},
      {L"(side 1 1)", L"nil"},
      {L"(side \"a\" 1)", L"nil"},
  };
  // Every call must print exactly its expected text; the call is added to the message so a failure
  // names it.
  for (const Case& c : cases) EXPECT_EQ(show(c.call), c.result) << c.call;
}

TEST_F(CurveHandlers, ErasedEntitiesGiveNil) {
  // Once the polyline is erased, its name still holds a value, but all three measurements are
  // expected to give nil.
  eval(L"(entdel round)");
  EXPECT_EQ(show(L"(list (curv_len round) (curv_area round) (curv_cen round))"), L"(nil nil nil)");
}

}  // namespace
