// The functions real programs lean on beyond the classics: comparisons of any values, the vl-
// list and string families, geometry, symbols and trace. Tables of expressions against their
// printed results, as AutoLISP prints them.
#include <gtest/gtest.h>

#include "lisp/interpreter.h"
#include "lisp_test_table.h"

namespace lisp {
namespace {

using test::Case;

// Names the tests only: the case tables are run through expectAll and single sources through run,
// both from test::LispTable; an expected text is the printed value of the last form, or the
// "error: ..." message.
class Builtins : public test::LispTable {};

// Programs compare whatever they hold: nil, symbols, lists, entity names. AutoLISP answers T or
// nil for every pair and never raises.
TEST_F(Builtins, ComparisonsTakeAnyValue) {
  // (= l l) is T but (= '(1 2) '(1 2)) is nil, so lists compare as the same object and not by
  // their elements. (= 2 2.0 2) shows integers and reals comparing by value. The while case ends
  // at once because setq returns nil, so DONE is printed. boundp shows that other functions still
  // reject bad types.
  const Case cases[] = {
      {L"(= nil nil)", L"T"},
      {L"(= 'a 'a)", L"T"},
      {L"(= 'a 'b)", L"nil"},
      {L"(/= nil 1)", L"T"},
      {L"(= nil 0)", L"nil"},
      {L"(= 1 \"1\")", L"nil"},
      {L"(setq l '(1 2)) (= l l)", L"T"},
      {L"(= '(1 2) '(1 2))", L"nil"},
      {L"(/= '(1) '(1))", L"T"},
      {L"(< 'a 'b)", L"T"},
      {L"(> \"b\" \"a\" \"A\")", L"T"},
      {L"(< 1 nil)", L"nil"},
      {L"(> 1 nil)", L"nil"},
      {L"(<= nil nil)", L"T"},
      {L"(>= '(1) 2)", L"nil"},
      {L"(= 2 2.0 2)", L"T"},
      {L"(/= 1 2 1)", L"T"},
      {L"(= 5)", L"T"},
      {L"(setq e nil) (while (/= (setq e nil) nil)) 'done", L"DONE"},
      {L"(*)", L"0"},
      {L"(* 3)", L"3"},
      {L"(boundp nil)", L"nil"},
      {L"(boundp 1)", L"error: bad argument type: symbolp: 1"},
  };
  expectAll(cases);
}

TEST_F(Builtins, VlLists) {
  // vl-list* makes its last argument the tail: a list is spliced in, an atom gives a dotted pair,
  // and a lone argument comes back as it is. vl-list-length gives nil for a dotted list but raises
  // for a non-list. vl-sort-i gives positions in the original list: (3 1 2) sorts to (1 2 3),
  // which sit at 1, 2 and 0.
  const Case cases[] = {
      {L"(vl-list* 1 2 '(3 4))", L"(1 2 3 4)"},
      {L"(vl-list* 1 2)", L"(1 . 2)"},
      {L"(vl-list* 1)", L"1"},
      {L"(vl-list*)", L"error: too few arguments"},
      {L"(vl-list-length '(1 2 3))", L"3"},
      {L"(vl-list-length nil)", L"0"},
      {L"(vl-list-length '(1 2 . 3))", L"nil"},
      {L"(vl-list-length 5)", L"error: bad argument type: listp: 5"},
      {L"(vl-position 3 '(1 2 3))", L"2"},
      {L"(vl-position 9 '(1 2 3))", L"nil"},
      {L"(vl-remove 2 '(1 2 3 2))", L"(1 3)"},
      {L"(vl-remove-if 'minusp '(1 -2 3 -4))", L"(1 3)"},
      {L"(vl-remove-if-not 'minusp '(1 -2 3 -4))", L"(-2 -4)"},
      {L"(vl-remove-if '(lambda (x) (= x \"b\")) '(\"a\" \"b\"))", L"(\"a\")"},
      {L"(vl-member-if 'minusp '(1 -2 3))", L"(-2 3)"},
      {L"(vl-member-if 'minusp '(1 2))", L"nil"},
      {L"(vl-member-if-not 'numberp '(1 a 2))", L"(A 2)"},
      {L"(vl-some '= '(1 2 3) '(4 2 5))", L"T"},
      {L"(vl-some '(lambda (x) (if (> x 1) (* x 10))) '(1 2 3))", L"20"},
      {L"(vl-some 'minusp nil)", L"nil"},
      {L"(vl-every 'numberp '(1 2.0))", L"T"},
      {L"(vl-every 'numberp '(1 a))", L"nil"},
      {L"(vl-every '< '(1 2) '(2 3 0))", L"T"},  // up to the shortest list
      {L"(vl-every 'numberp nil)", L"T"},
      {L"(vl-sort '(3 1 2) '<)", L"(1 2 3)"},
      {L"(vl-sort '(\"b\" \"a\" \"c\") '>)", L"(\"c\" \"b\" \"a\")"},
      {L"(vl-sort-i '(3 1 2) '<)", L"(1 2 0)"},
      {L"(vl-sort-i '(\"b\" \"a\") '(lambda (x y) (< x y)))", L"(1 0)"},
      {L"(vl-sort-i nil '<)", L"nil"},
      {L"(vl-remove-if 'nosuch '(1))", L"error: no function definition: NOSUCH"},
  };
  expectAll(cases);
}

TEST_F(Builtins, VlStrings) {
  // A fourth argument T makes vl-string-position search from the end, from the start position when
  // one is given: from 4 backwards the z found is at 1. Positions count characters, so the
  // four-character CJK string gives 2 and 3 as ASCII would. vl-string-subst replaces the first
  // match only. vl-string-mismatch is case-sensitive unless its fifth argument is T. Its offsets 0
  // 1 skip the leading "a" of the second string.
  const Case cases[] = {
      {L"(vl-string-position (ascii \"z\") \"azbdczq\")", L"1"},
      {L"(vl-string-position (ascii \"z\") \"azbdczq\" 2)", L"5"},
      {L"(vl-string-position (ascii \"z\") \"azbdczq\" nil T)", L"5"},
      {L"(vl-string-position (ascii \"z\") \"azbdczq\" 4 T)", L"1"},
      {L"(vl-string-position (ascii \"x\") \"abc\")", L"nil"},
      {L"(vl-string-position 22823 \"一樓大門\")", L"2"},
      {L"(vl-string-search \"門\" \"一樓大門\")", L"3"},
      {L"(vl-string-search \"cd\" \"abcdcd\" 3)", L"4"},
      {L"(vl-string-search \"x\" \"abc\")", L"nil"},
      {L"(vl-string-subst \"Tape\" \"Tap\" \"Tap Tap\")", L"\"Tape Tap\""},
      {L"(vl-string-trim \" \\t\" \"  ab c \\t\")", L"\"ab c\""},
      {L"(vl-string-left-trim \"0\" \"007\")", L"\"7\""},
      {L"(vl-string-right-trim \"0\" \"700\")", L"\"7\""},
      {L"(vl-string-trim \"a\" \"aaa\")", L"\"\""},
      {L"(vl-string-mismatch \"VL-FUN\" \"VL-VAR\")", L"3"},
      {L"(vl-string-mismatch \"vl-fun\" \"avl-var\" 0 1)", L"3"},
      {L"(vl-string-mismatch \"VL\" \"vl\")", L"0"},
      {L"(vl-string-mismatch \"VL\" \"vl\" 0 0 T)", L"2"},
      {L"(vl-string->list \"AB\")", L"(65 66)"},
      {L"(vl-string->list \"\")", L"nil"},
      {L"(vl-list->string '(72 105))", L"\"Hi\""},
      {L"(vl-list->string nil)", L"\"\""},
      {L"(vl-list->string '(\"a\"))", L"error: bad argument type: fixnump: \"a\""},
      {L"(vl-string-elt \"abc\" 1)", L"98"},
      {L"(vl-string-elt \"abc\" 3)", L"error: bad argument value: string position out of range 3"},
      {L"(vl-princ-to-string '(1 \"a\"))", L"\"(1 a)\""},
      {L"(vl-prin1-to-string '(1 \"a\"))", L"\"(1 \\\"a\\\")\""},
      {L"(vl-symbol-name 'abc)", L"\"ABC\""},
      {L"(vl-symbolp 'abc)", L"T"},
      {L"(vl-symbolp nil)", L"nil"},
      {L"(vl-symbolp \"abc\")", L"nil"},
  };
  expectAll(cases);
}

TEST_F(Builtins, Geometry) {
  // polar by pi leaves a rounding residue in Y, printed to six significant digits. By default
  // inters only meets the segments themselves: (0 0)-(1 1) stops short of (5 5). A nil fifth
  // argument extends both segments to whole lines. Parallel or skew lines still give nil.
  const Case cases[] = {
      {L"(polar '(1 1) 0 2)", L"(3.0 1.0)"},
      {L"(polar '(1 1 5) (/ pi 2) 2)", L"(1.0 3.0 5.0)"},
      {L"(polar '(0 0) pi 1)", L"(-1.0 1.22465e-16)"},
      {L"(distance '(0 0) '(3 4))", L"5.0"},
      {L"(distance '(0 0 0) '(2 3 6))", L"7.0"},
      {L"(distance '(0 0) '(3 4 100))", L"5.0"},  // a 2D point measures in the plane
      {L"(angle '(0 0) '(1 1))", L"0.785398"},
      {L"(angle '(0 0) '(0 -1))", L"4.71239"},
      {L"(angle '(1 1) '(1 1))", L"0.0"},
      {L"(inters '(0 0) '(10 10) '(0 10) '(10 0))", L"(5.0 5.0)"},
      {L"(inters '(0 0) '(1 1) '(0 10) '(10 0))", L"nil"},
      {L"(inters '(0 0) '(1 1) '(0 10) '(10 0) nil)", L"(5.0 5.0)"},
      {L"(inters '(0 0) '(1 0) '(0 1) '(1 1) nil)", L"nil"},  // parallel
      {L"(inters '(0 0 0) '(10 0 0) '(5 -5 0) '(5 5 0))", L"(5.0 0.0 0.0)"},
      {L"(inters '(0 0 0) '(10 0 0) '(5 -5 1) '(5 5 1))", L"nil"},  // skew in space
      {L"(polar '(0 0) \"a\" 1)", L"error: bad argument type: numberp: \"a\""},
      {L"(distance '(0) '(1 1))", L"error: bad argument type: 2D/3D point: (0)"},
      {L"(angle nil '(1 1))", L"error: bad argument type: 2D/3D point: nil"},
  };
  expectAll(cases);
}

TEST_F(Builtins, Symbols) {
  // Mode 1 answers with names as strings and nil for a name that is not bound. Mode 0 answers with
  // symbols, and "car" finds CAR, so the lookup ignores case. Any other mode is a bad argument
  // value.
  const Case cases[] = {
      {L"(atoms-family 1 '(\"CAR\" \"NO-SUCH-THING\"))", L"(\"CAR\" nil)"},
      {L"(atoms-family 0 '(\"car\"))", L"(CAR)"},
      {L"(setq my-var 1) (atoms-family 1 '(\"MY-VAR\"))", L"(\"MY-VAR\")"},
      {L"(setq my-var 1) (and (member 'MY-VAR (atoms-family 0)) (member \"CAR\" (atoms-family 1)) T)", L"T"},
      {L"(atoms-family 2)", L"error: bad argument value: 2"},
      {L"(vl-load-com)", L"nil"},
  };
  expectAll(cases);
}

TEST_F(Builtins, TracePrintsCallsAndResults) {
  std::wstring out;
  Interpreter::setOutput([&](std::wstring_view text) { out += text; });
  EXPECT_EQ(run(L"(defun sq (x) (* x x)) (trace sq) (+ (sq 3) 1)"), L"10");
  // One Entering line holds the call with its evaluated arguments, and one Result line, with two
  // spaces, holds the value. The outer + is not traced.
  EXPECT_EQ(out, L"Entering (SQ 3)\nResult:  9\n");
  out.clear();
  // After untrace, the same function prints nothing at all.
  EXPECT_EQ(run(L"(untrace sq) (sq 2)"), L"4");
  EXPECT_EQ(out, L"");
  Interpreter::setOutput(nullptr);
}

}  // namespace
}  // namespace lisp
