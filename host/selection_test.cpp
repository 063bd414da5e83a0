// Selection sets in the host: ssget's modes and filter lists over a small plan made by entmake,
// the set functions of LISP and of the modules (one set seen from both sides), the user's pick
// through the editor's hook, the pick-first set, object snaps, angle and length text, and the
// environment settings.
#include <gtest/gtest.h>

#include "host/acdb.h"
#include "host/acedss.h"
#include "host/bridge.h"
#include "platform/registry.h"
#include "host/selection.h"
#include "testing.h"

namespace {

// One source text and the prin1 text its evaluation must give, or "error: " and the message when
// it fails.
struct Case {
  const wchar_t* source;
  const wchar_t* printed;
};

// A plan: two wall lines, a door swing circle, a closed room outline, a room label and a node.
constexpr const wchar_t* kPlan = LR"(
(entmake '((0 . "LINE") (8 . "WALL") (62 . 1) (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))
(entmake '((0 . "LINE") (8 . "WALL") (10 20.0 0.0 0.0) (11 30.0 0.0 0.0)))
(entmake '((0 . "CIRCLE") (8 . "DOOR") (10 50.0 50.0 0.0) (40 . 5.0)))
(entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (8 . "ROOM") (100 . "AcDbPolyline") (90 . 4) (70 . 1)
           (10 100.0 0.0) (10 110.0 0.0) (10 110.0 10.0) (10 100.0 10.0)))
(entmake '((0 . "TEXT") (8 . "TEXT") (10 0.0 20.0 0.0) (40 . 2.5) (1 . "A101")))
(entmake '((0 . "POINT") (8 . "0") (10 70.0 70.0 0.0)))
;; each selected entity as TYPE/LAYER, in the set's order
(defun tags (ss / i out)
  (setq i 0)
  (if ss (repeat (sslength ss)
           (setq out (cons (strcat (cdr (assoc 0 (entget (ssname ss i)))) "/" (cdr (assoc 8 (entget (ssname ss i))))) out)
                 i (1+ i))))
  (reverse out))
)";

// Each test runs a host session with the six entities of kPlan and the tags helper defined; hooks
// set by a test are cleared on teardown so they never reach the next test.
class Selection : public kctest::HostTest {
 protected:
  Selection() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    // The plan is made in a fixed order, so entlast is the point and ssget "X" lists entities in
    // creation order, which every expected tags list relies on.
    eval(kPlan);
  }
  void TearDown() override {
    // Cleared before HostTest::TearDown, so a picker lambda capturing a test's locals by reference
    // never outlives them.
    host::selection::setPicker(nullptr);
    host::selection::setPickFirst(nullptr);
    HostTest::TearDown();
  }
  std::wstring run(const std::wstring& source) {
    // A failed evaluation is reported in r rather than thrown, so an error case compares as text
    // like any other.
    auto r = session().evaluate(source);
    return r.failed ? L"error: " + r.message : lisp::prin1String(r.value);
  }
  void expectAll(std::span<const Case> cases) {
    // The source is streamed after a mismatch, so a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(run(c.source), c.printed) << c.source;
  }
};

// A window takes entities wholly inside and a crossing also those touching it: in (-1 -1)-(25 25)
// the first wall and the label at (0 20) lie inside, while the second wall from 20 to 30 only
// crosses, so only "C" adds it.
TEST_F(Selection, Modes) {
  const Case cases[] = {
      {L"(tags (ssget \"X\"))", L"(\"LINE/WALL\" \"LINE/WALL\" \"CIRCLE/DOOR\" \"LWPOLYLINE/ROOM\" \"TEXT/TEXT\" \"POINT/0\")"},
      {L"(tags (ssget \"_X\"))", L"(\"LINE/WALL\" \"LINE/WALL\" \"CIRCLE/DOOR\" \"LWPOLYLINE/ROOM\" \"TEXT/TEXT\" \"POINT/0\")"},
      {L"(tags (ssget \"L\"))", L"(\"POINT/0\")"},
      // a window takes what lies wholly inside; a crossing also what it touches
      {L"(tags (ssget \"W\" '(-1 -1) '(25 25)))", L"(\"LINE/WALL\" \"TEXT/TEXT\")"},
      {L"(tags (ssget \"C\" '(-1 -1) '(25 25)))", L"(\"LINE/WALL\" \"LINE/WALL\" \"TEXT/TEXT\")"},
      {L"(tags (ssget \"C\" '(25 -1) '(21 1)))", L"(\"LINE/WALL\")"},  // corners in any order
      {L"(tags (ssget \"C\" '(104 4) '(106 6)))", L"nil"},  // inside the room, touching no side
      {L"(tags (ssget \"W\" '(44 44) '(56 56)))", L"(\"CIRCLE/DOOR\")"},
      {L"(tags (ssget \"W\" '(44 44) '(54.9 56)))", L"nil"},  // the circle's right quadrant pokes out
      {L"(tags (ssget \"C\" '(54 49) '(56 51)))", L"(\"CIRCLE/DOOR\")"},
      {L"(tags (ssget \"WP\" '((-5 -5) (40 -5) (40 5) (-5 5))))", L"(\"LINE/WALL\" \"LINE/WALL\")"},
      {L"(tags (ssget \"CP\" '((5 -5) (25 -5) (25 5) (5 5))))", L"(\"LINE/WALL\" \"LINE/WALL\")"},
      {L"(tags (ssget \"F\" '((5 -5) (5 5) (105 5) (105 -5))))", L"(\"LINE/WALL\" \"LWPOLYLINE/ROOM\")"},
      {L"(ssget \"W\" '(0 0))", L"error: bad SSGET list value"},
      {L"(ssget \"Q\")", L"error: bad SSGET list value"},
      {L"(ssget \"W\" \"a\" '(1 1))", L"error: bad point argument"},
      {L"(ssget \"X\" '(1 2))", L"error: bad SSGET list"},
      {L"(ssget \"X\" '((8 . \"WALL\")) 1)", L"error: too many arguments"},
  };
  expectAll(cases);
}

TEST_F(Selection, PreviousIsTheLastSelection) {
  // No selection has been made yet in this session, so "P" has nothing to return.
  EXPECT_EQ(run(L"(ssget \"P\")"), L"nil");
  // This call only sets the previous set; its result is not used.
  run(L"(ssget \"X\" '((0 . \"CIRCLE\")))");
  EXPECT_EQ(run(L"(tags (ssget \"P\"))"), L"(\"CIRCLE/DOOR\")");
  // After the circle is erased the previous set yields nil, not an empty set.
  EXPECT_EQ(run(L"(entdel (ssname (ssget \"P\") 0)) (ssget \"P\")"), L"nil");  // erased since
}

// Covers comma lists and wildcards in names, colour 256 matching an unset colour, -4 groupings and
// relational operators, bitwise & on flags, and malformed groupings rejected as "bad SSGET list".
TEST_F(Selection, FilterLists) {
  const Case cases[] = {
      {L"(tags (ssget \"X\" '((0 . \"LINE,CIRCLE\"))))", L"(\"LINE/WALL\" \"LINE/WALL\" \"CIRCLE/DOOR\")"},
      {L"(tags (ssget \"X\" '((8 . \"w*\"))))", L"(\"LINE/WALL\" \"LINE/WALL\")"},  // names ignore case
      {L"(tags (ssget \"X\" '((0 . \"LINE\") (62 . 1))))", L"(\"LINE/WALL\")"},
      {L"(tags (ssget \"X\" '((0 . \"LINE\") (62 . 256))))", L"(\"LINE/WALL\")"},  // BYLAYER when not set
      {L"(tags (ssget \"X\" '((-4 . \"<OR\") (8 . \"DOOR\") (0 . \"TEXT\") (-4 . \"OR>\"))))", L"(\"CIRCLE/DOOR\" \"TEXT/TEXT\")"},
      {L"(tags (ssget \"X\" '((-4 . \"<NOT\") (8 . \"WALL,ROOM\") (-4 . \"NOT>\"))))", L"(\"CIRCLE/DOOR\" \"TEXT/TEXT\" \"POINT/0\")"},
      {L"(tags (ssget \"X\" '((-4 . \"<AND\") (8 . \"WALL\") (-4 . \"<NOT\") (62 . 1) (-4 . \"NOT>\") (-4 . \"AND>\"))))", L"(\"LINE/WALL\")"},
      {L"(tags (ssget \"X\" '((-4 . \"<XOR\") (8 . \"WALL\") (62 . 1) (-4 . \"XOR>\"))))", L"(\"LINE/WALL\")"},
      {L"(tags (ssget \"X\" '((0 . \"CIRCLE\") (-4 . \">=\") (40 . 5.0))))", L"(\"CIRCLE/DOOR\")"},
      {L"(tags (ssget \"X\" '((0 . \"CIRCLE\") (-4 . \"<\") (40 . 5.0))))", L"nil"},
      {L"(tags (ssget \"X\" '((-4 . \">,<,*\") (10 15.0 10.0 0.0))))", L"(\"LINE/WALL\" \"LWPOLYLINE/ROOM\")"},
      {L"(tags (ssget \"X\" '((-4 . \"&\") (70 . 1))))", L"(\"LWPOLYLINE/ROOM\")"},
      {L"(tags (ssget \"X\" '((-4 . \"!=\") (8 . \"WALL\") (0 . \"~*LINE\"))))", L"(\"CIRCLE/DOOR\" \"TEXT/TEXT\" \"POINT/0\")"},
      {L"(tags (ssget \"X\" '((1 . \"A1*\"))))", L"(\"TEXT/TEXT\")"},
      {L"(tags (ssget \"W\" '(-1 -1) '(200 200) '((8 . \"ROOM\"))))", L"(\"LWPOLYLINE/ROOM\")"},
      {L"(ssget \"X\" '((-4 . \"<OR\") (8 . \"WALL\")))", L"error: bad SSGET list"},  // unclosed
      {L"(ssget \"X\" '((-4 . \"OR>\")))", L"error: bad SSGET list"},  // stray
      {L"(ssget \"X\" '((-4 . \"<NOT\") (8 . \"A\") (8 . \"B\") (-4 . \"NOT>\")))", L"error: bad SSGET list"},
      {L"(ssget \"X\" '((-4 . \"<>=\") (40 . 1.0)))", L"error: bad SSGET list"},
      {L"(ssget \"X\" '((-4 . \">\")))", L"error: bad SSGET list"},  // an operator needs a group
  };
  // In the point test ">,<,*" means x > 15, y < 10, any z; only the second wall's start (20 0) and
  // the outline's first vertex (100 0) pass, so those two match.
  expectAll(cases);
}

TEST_F(Selection, FilterOnExtendedData) {
  // The application must be registered before entmod can attach extended data under its name.
  ASSERT_EQ(acdbRegApp(L"KC_ROOM"), RTNORM);
  // The data goes on the last entity, the point, so the -3 filter with the "KC_*" wildcard picks
  // only it and an unregistered name picks nothing.
  eval(L"(setq e (entget (entlast))) (entmod (append e '((-3 (\"KC_ROOM\" (1000 . \"x\"))))))");
  EXPECT_EQ(run(L"(tags (ssget \"X\" '((-3 (\"KC_*\")))))"), L"(\"POINT/0\")");
  EXPECT_EQ(run(L"(ssget \"X\" '((-3 (\"OTHER\"))))"), L"nil");
}

// ss and held name one set: ssadd changes it in place and ignores a member already there, ssdel
// returns the set or nil, and ssname gives nil out of range and takes a real index.
TEST_F(Selection, SetFunctionsShareTheSet) {
  const Case cases[] = {
      {L"(setq ss (ssget \"X\" '((8 . \"WALL\"))) held ss) (sslength ss)", L"2"},
      {L"(type ss)", L"PICKSET"},
      {L"(ssadd (entlast) ss) (sslength held)", L"3"},  // changed in place
      {L"(ssadd (entlast) ss) (sslength ss)", L"3"},  // once only
      {L"(eq (ssmemb (entlast) ss) (entlast))", L"T"},
      {L"(eq (ssdel (entlast) ss) ss)", L"T"},
      {L"(ssdel (entlast) ss)", L"nil"},
      {L"(ssmemb (entlast) ss)", L"nil"},
      {L"(ssname ss 2)", L"nil"},
      {L"(ssname ss -1)", L"nil"},
      {L"(equal (ssname ss 1.0) (ssname ss 1))", L"T"},
      {L"(sslength (ssadd))", L"0"},
      {L"(sslength (ssadd (entnext)))", L"1"},
      {L"(ssname \"x\" 0)", L"error: bad argument type: lselsetp \"x\""},
      {L"(ssadd 1 ss)", L"error: bad argument type: lentityp 1"},
      {L"(sslength nil)", L"error: bad argument type: lselsetp nil"},
      {L"(equal (vl-princ-to-string ss) (strcat \"<Selection set: \" (substr (vl-princ-to-string ss) 17)))", L"T"},
  };
  expectAll(cases);
}

TEST_F(Selection, ModulesAndLispShareSets) {
  ads_name ss, ent, result;
  // "X" with no filter selects all six plan entities.
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
  std::int32_t n = 0;
  ASSERT_EQ(acedSSLength(ss, &n), RTNORM);
  EXPECT_EQ(n, 6);
  ASSERT_EQ(acedSSName(ss, 5, ent), RTNORM);
  // Indices run 0 to 5, so 6 is out of range and an error.
  EXPECT_EQ(acedSSName(ss, 6, ent), RTERROR);
  EXPECT_EQ(acedSSMemb(ent, ss), RTNORM);
  EXPECT_EQ(acedSSDel(ent, ss), RTNORM);
  // A second delete of the same entity fails, as does membership after it; the add puts it back
  // and hands back the same set in result.
  EXPECT_EQ(acedSSDel(ent, ss), RTERROR);
  EXPECT_EQ(acedSSMemb(ent, ss), RTERROR);
  EXPECT_EQ(acedSSAdd(ent, ss, result), RTNORM);
  EXPECT_EQ(result[0], ss[0]);

  // The module hands its set to LISP, which sees and changes the same set.
  resbuf* rb = acutNewRb(RTPICKS);
  // Only the set's id goes in, so LISP's fromModule is the module's set and the LISP ssdel below
  // drops the module's count to 5.
  rb->resval.rlname[0] = ss[0];
  ASSERT_EQ(acedPutSym(L"fromModule", rb), RTNORM);
  acutRelRb(rb);
  EXPECT_EQ(show(L"(sslength fromModule)"), L"6");
  eval(L"(ssdel (entlast) fromModule)");
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 5);

  // After the module frees it, LISP still holds it; once both let go it is gone.
  EXPECT_EQ(acedSSFree(ss), RTNORM);
  EXPECT_EQ(show(L"(sslength fromModule)"), L"5");
  eval(L"(setq fromModule nil)");
  EXPECT_EQ(acedSSLength(ss, &n), RTERROR);
  EXPECT_EQ(acedSSFree(ss), RTERROR);

  // A window from a module, and a polygon given as a chain of points.
  ads_point a = {-1, -1, 0}, b = {25, 25, 0};
  // The module's window over the first wall and the label selects the same two as in LISP.
  ASSERT_EQ(acedSSGet(L"W", a, b, nullptr, ss), RTNORM);
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 2);
  acedSSFree(ss);
  // acutBuildList takes type and value pairs ending in 0; this OR filter matches the door and the
  // room.
  resbuf* filter = acutBuildList(-4, L"<OR", 8, L"DOOR", 8, L"ROOM", -4, L"OR>", 0);
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, filter, ss), RTNORM);
  acutRelRb(filter);
  acedSSLength(ss, &n);
  EXPECT_EQ(n, 2);
  acedSSFree(ss);
  // A null name for the result is rejected.
  EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, nullptr), RTERROR);
  resbuf* none = acutBuildList(8, L"NOSUCH", 0);
  // An empty selection is RTERROR for a module, where LISP gets nil.
  EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, none, ss), RTERROR);  // nothing selected
  acutRelRb(none);
}

TEST_F(Selection, LispSetsReachModulesAsPicks) {
  eval(L"(setq ss (ssget \"X\" '((0 . \"LINE\"))))");
  resbuf* value = nullptr;
  // acedGetSym allocates the buffer, so it is released with acutRelRb once checked.
  ASSERT_EQ(acedGetSym(L"ss", &value), RTNORM);
  ASSERT_EQ(value->restype, RTPICKS);
  std::int32_t n = 0;
  EXPECT_EQ(acedSSLength(value->resval.rlname, &n), RTNORM);
  EXPECT_EQ(n, 2);
  acutRelRb(value);
}

TEST_F(Selection, UserPicksThroughTheEditorHook) {
  // Without a picker the interactive ssget has nobody to ask and gives nil.
  EXPECT_EQ(run(L"(ssget)"), L"nil");  // no editor: nothing picked
  std::vector<host::selection::PickRequest> asked;
  // The picker records each request and returns the last entity twice; tags shows one point, so
  // the set holds it once.
  host::selection::setPicker([&](const host::selection::PickRequest& r) {
    asked.push_back(r);
    ads_name last;
    acdbEntLast(last);
    return std::optional<std::vector<host::ObjectId>>({last[0], last[0]});
  });
  EXPECT_EQ(run(L"(tags (ssget))"), L"(\"POINT/0\")");
  // The picked point is no circle, so the filter empties the set although the user picked.
  EXPECT_EQ(run(L"(tags (ssget \"_:S\" '((0 . \"CIRCLE\"))))"), L"nil");  // the filter still applies
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_FALSE(asked[0].single);
  EXPECT_TRUE(asked[1].single);
  // A picker returning nullopt stands for a cancelled pick: LISP sees nil and a module RTCAN.
  host::selection::setPicker([](const host::selection::PickRequest&) { return std::nullopt; });
  EXPECT_EQ(run(L"(ssget)"), L"nil");  // cancelled
  ads_name ss;
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTCAN);
}

// A point pick reaches as far as PICKBOX: (5 1) lies 1 from the first wall, while the circle's
// centre lies 5 from its edge and is only reached after PICKBOX is set to 10.
TEST_F(Selection, PickAtAPoint) {
  const Case cases[] = {
      {L"(tags (ssget '(5 1)))", L"(\"LINE/WALL\")"},  // within PICKBOX of the wall
      {L"(tags (ssget '(55 51)))", L"(\"CIRCLE/DOOR\")"},
      {L"(tags (ssget '(50 50)))", L"nil"},  // the circle's centre is no part of it
      {L"(setvar \"PICKBOX\" 10) (tags (ssget '(50 50)))", L"(\"CIRCLE/DOOR\")"},
  };
  expectAll(cases);
  // (25 1) picks the second wall running from 20 to 30; its entity goes back to LISP through an
  // ename buffer so entget can show its start (20 0 0).
  ads_point p = {25, 1, 0};
  ads_name ss, ent;
  ASSERT_EQ(acedSSGet(nullptr, p, nullptr, nullptr, ss), RTNORM);
  acedSSName(ss, 0, ent);
  acedSSFree(ss);
  resbuf* rb = acutNewRb(RTENAME);
  rb->resval.rlname[0] = ent[0];
  acedPutSym(L"picked", rb);
  acutRelRb(rb);
  EXPECT_EQ(show(L"(cdr (assoc 10 (entget picked)))"), L"(20.0 0.0 0.0)");
}

// The pick-first set starts empty; sssetfirst installs the very set given, as eq confirms, "I"
// then reads it, and nil clears it.
TEST_F(Selection, PickFirst) {
  const Case cases[] = {
      {L"(ssgetfirst)", L"(nil nil)"},
      {L"(ssget \"I\")", L"nil"},
      {L"(setq ss (ssget \"X\" '((8 . \"DOOR\")))) (length (sssetfirst nil ss))", L"2"},
      {L"(eq (cadr (ssgetfirst)) ss)", L"T"},  // the same set
      {L"(sslength (cadr (ssgetfirst)))", L"1"},
      {L"(tags (ssget \"I\"))", L"(\"CIRCLE/DOOR\")"},
      {L"(sssetfirst nil nil) (ssgetfirst)", L"(nil nil)"},
      {L"(sssetfirst nil 5)", L"error: bad argument type: lselsetp 5"},
  };
  expectAll(cases);
}

// With several modes the expected answer is the closer candidate: from (4 1) the midpoint (5 0)
// rather than the end (0 0), from (56 50) the quadrant (55 50) rather than the centre.
TEST_F(Selection, ObjectSnaps) {
  const Case cases[] = {
      {L"(osnap '(9 1) \"_end\")", L"(10.0 0.0 0.0)"},
      {L"(osnap '(4 1) \"_end,_mid\")", L"(5.0 0.0 0.0)"},
      {L"(osnap '(56 50) \"_cen\")", L"(50.0 50.0 0.0)"},
      {L"(osnap '(56 50) \"_cen,_qua\")", L"(55.0 50.0 0.0)"},
      {L"(osnap '(51 56) \"qua\")", L"(50.0 55.0 0.0)"},
      {L"(osnap '(70 71) \"_nod\")", L"(70.0 70.0 0.0)"},
      {L"(osnap '(3 2) \"_nea\")", L"(3.0 0.0 0.0)"},
      {L"(osnap '(110.5 9) \"_end\")", L"(110.0 10.0 0.0)"},
      {L"(osnap '(1 21) \"_ins\")", L"(0.0 20.0 0.0)"},
      {L"(osnap '(500 500) \"_end\")", L"nil"},  // nothing in the aperture
      {L"(osnap '(9 1) \"_non\")", L"nil"},
      {L"(osnap '(9 1) 5)", L"error: bad argument type: stringp 5"},
  };
  expectAll(cases);
  // A vertical line at x 5 crosses the first wall, giving the intersection (5 0) for "_int".
  eval(L"(entmake '((0 . \"LINE\") (8 . \"0\") (10 5.0 -5.0 0.0) (11 5.0 5.0 0.0)))");
  EXPECT_EQ(show(L"(osnap '(6 1) \"_int\")"), L"(5.0 0.0 0.0)");
}

// angtos modes 0 to 4 write degrees, degrees-minutes-seconds, grads, radians and surveyor
// bearings; 0.5 radians is about 28.6479 degrees, written 28d38'52" at precision 4 and rounded to
// 28d39' at 2; an unknown mode gives nil, and angtof and distof read the same forms back.
TEST_F(Selection, AnglesAndLengthsAsText) {
  const Case cases[] = {
      {L"(angtos (/ pi 4) 0 4)", L"\"45.0000\""},
      {L"(angtos (/ pi 4))", L"\"45\""},  // AUNITS 0, AUPREC 0
      {L"(angtos 0.5 1 4)", L"\"28d38'52\\\"\""},
      {L"(angtos 0.5 1 2)", L"\"28d39'\""},
      {L"(angtos 0.5 1 6)", L"\"28d38'52.40\\\"\""},
      {L"(angtos pi 2 2)", L"\"200.00g\""},
      {L"(angtos pi 3 3)", L"\"3.142r\""},
      {L"(angtos (/ pi 4) 4 4)", L"\"N 45d0'0\\\" E\""},
      {L"(angtos (* pi 1.25) 4 0)", L"\"S 45d W\""},
      {L"(angtos (/ pi 2) 4 4)", L"\"N\""},
      {L"(angtos (- (/ pi 4)) 0 2)", L"\"315.00\""},
      {L"(angtos 1 7)", L"nil"},
      {L"(angtos \"a\")", L"error: bad argument type: numberp: \"a\""},
      {L"(setvar \"AUNITS\" 2) (angtos pi)", L"\"200g\""},
      {L"(angtof \"45\" 0)", L"0.785398"},
      {L"(angtof \"28d38'52.4\\\"\" 1)", L"0.5"},
      {L"(angtof \"200g\" 2)", L"3.14159"},
      {L"(angtof \"1.5r\" 3)", L"1.5"},
      {L"(angtof \"N 45d0'0\\\" E\" 4)", L"0.785398"},
      {L"(angtof \"S 45d W\" 4)", L"3.92699"},
      {L"(angtof \"-90\" 0)", L"4.71239"},
      {L"(angtof \"abc\" 0)", L"nil"},
      {L"(angtof \"45d99\" 1)", L"nil"},
      {L"(distof \"12.5\")", L"12.5"},
      {L"(distof \"1.25E+01\" 1)", L"12.5"},
      {L"(distof \"3'-4\\\"\" 4)", L"40.0"},
      {L"(distof \"3'4-1/2\\\"\" 4)", L"40.5"},
      {L"(distof \"2'6.5\\\"\" 3)", L"30.5"},
      {L"(distof \"4 1/2\" 5)", L"4.5"},
      {L"(distof \"-1/2\" 5)", L"-0.5"},
      {L"(distof \"3'\" 2)", L"nil"},  // decimal units take numbers only
      {L"(distof \"12 m\")", L"nil"},
      {L"(distof \"1/0\" 5)", L"nil"},
  };
  expectAll(cases);
}

// setenv stores under the profile's General key in the current-user hive, names match without
// case, and an empty name or a non-string value is an error.
TEST_F(Selection, EnvironmentLivesInTheUserProfile) {
  const Case cases[] = {
      {L"(getenv \"KcRoomPrefix\")", L"nil"},
      {L"(setenv \"KcRoomPrefix\" \"房間\")", L"\"房間\""},
      {L"(getenv \"kcroomprefix\")", L"\"房間\""},
      {L"(setenv \"KcRoomPrefix\" 1)", L"error: bad argument type: stringp 1"},
      {L"(setenv \"\" \"x\")", L"error: bad argument value: \"\""},
  };
  expectAll(cases);
  auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, L"Software\\KcHost\\FixedProfile\\General");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->query(L"KcRoomPrefix")->text(), L"房間");
  // The two-character value needs three ACHARs with its terminator, so a buffer of 2 must fail
  // rather than return a cut value.
  ACHAR small[2], big[16];
  EXPECT_EQ(acedGetEnv(L"KcRoomPrefix", small, 2), RTERROR);  // never cut short
  EXPECT_EQ(acedGetEnv(L"KcRoomPrefix", big, 16), RTNORM);
  EXPECT_EQ(std::wstring(big), L"房間");
  EXPECT_EQ(acedSetEnv(L"Other", L"1"), RTNORM);
  // The value written by the module is read after a restart, so it must come from the registry and
  // not the session.
  restartSession();
  EXPECT_EQ(show(L"(getenv \"Other\")"), L"\"1\"");
}

}  // namespace
