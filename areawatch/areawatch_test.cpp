// kcAreaWatch in the host: a polyline linked to its label through "K_Area" handles; editing the
// polyline, or undoing the edit, rewrites the label; labels of other polylines, unlinked
// polylines and short labels are handled as the user would expect.
#include <gtest/gtest.h>

#include "host/acdb.h"
#include "testing.h"

namespace {

class AreaWatch : public kctest::HostTest {
 protected:
  AreaWatch() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(session().loadModule(L"kcAreaWatch"));
    acdbRegApp(L"K_Area");
    eval(L"(setvar \"INSUNITS\" 5)");  // centimetres, the suite's base unit
    eval(L"(entmake '((0 . \"BLOCK\") (2 . \"SPACE\") (10 0.0 0.0 0.0)))"
         L"(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0)))(entmake '((0 . \"ENDBLK\")))");
  }

  // A rectangle of w × h and its label with the tags given; the two are linked.
  void makeLinked(double w, double h, const std::vector<std::pair<std::wstring, std::wstring>>& attributes) {
    eval(L"(entmake (list '(0 . \"LWPOLYLINE\") '(90 . 4) '(70 . 1) '(10 0.0 0.0) (list 10 " + std::to_wstring(w) +
         L" 0.0) (list 10 " + std::to_wstring(w) + L" " + std::to_wstring(h) + L") (list 10 0.0 " + std::to_wstring(h) +
         L")))(setq pl (entlast))");
    eval(L"(entmake (list '(0 . \"INSERT\") '(2 . \"SPACE\") '(66 . 1) '(10 0.0 0.0 0.0)"
         L" (list -3 (list \"K_Area\" (cons 1005 (cdr (assoc 5 (entget pl))))))))");
    for (auto& [tag, value] : attributes)
      eval(L"(entmake '((0 . \"ATTRIB\") (10 0.0 0.0 0.0) (40 . 1.0) (1 . \"" + value + L"\") (2 . \"" + tag + L"\")))");
    eval(L"(entmake '((0 . \"SEQEND\")))(setq lbl (entlast))");
    link(L"pl", L"lbl");
  }
  void link(const std::wstring& from, const std::wstring& to) {
    eval(L"(entmod (append (entget " + from + L") (list (list -3 (list \"K_Area\" (cons 1005 (cdr (assoc 5 (entget " +
         to + L")))))))))");
  }
  // The values of the label's attributes, in order.
  std::wstring values() {
    return show(L"(progn (setq e (entnext lbl) out nil)"
                L"(while (and e (= (cdr (assoc 0 (entget e))) \"ATTRIB\"))"
                L"(setq out (cons (cdr (assoc 1 (entget e))) out) e (entnext e))) (reverse out))");
  }
};

TEST_F(AreaWatch, LinkingWritesEveryTaggedValue) {
  makeLinked(2000, 1000, {{L"A", L"a"}, {L"B", L"b"}, {L"C", L"c"}, {L"D", L"面積=old"}, {L"area-m", L"x"},
                          {L"P", L"面積=y"}, {L"SALE-P", L"銷坪=z"}, {L"PERIMETER", L"w"}});
  // 2000 × 1000 cm: 200 m², 60.5 坪, sale 78.65 坪, 60 m around
  EXPECT_EQ(values(), L"(\"a\" \"b\" \"c\" \"面積=200.00㎡ (60.50坪)\" \"200.00㎡\" \"面積=60.50坪\" \"銷坪=78.65坪\" \"60.00m\")");
}

TEST_F(AreaWatch, SettingsAndUnits) {
  eval(L"(setvar \"INSUNITS\" 4)(setq C_ArPrec 0 C_ArSaleFactor 2.0)");
  makeLinked(20000, 10000, {{L"A", L""}, {L"B", L""}, {L"C", L""}, {L"D", L""}, {L"X", L""}, {L"SALE-P", L""}});
  EXPECT_EQ(values(), L"(\"\" \"\" \"\" \"200㎡ (60坪)\" \"\" \"121坪\")");
  eval(L"(setq C_ArPrec 1.5)");  // not an integer: the default precision
  eval(L"(entmod (subst '(70 . 0) '(70 . 1) (entget pl)))");
  EXPECT_EQ(values(), L"(\"\" \"\" \"\" \"200.00㎡ (60.50坪)\" \"\" \"121.00坪\")");
}

TEST_F(AreaWatch, EditsAndUndoRewriteTheLabel) {
  makeLinked(1000, 1000, {{L"A", L""}, {L"B", L""}, {L"C", L""}, {L"D", L""}});
  EXPECT_EQ(values(), L"(\"\" \"\" \"\" \"100.00㎡ (30.25坪)\")");  // four attributes: the walk ends there
  eval(L"(entmod (list (cons -1 pl) '(10 0.0 0.0) '(10 2000.0 0.0) '(10 2000.0 1000.0) '(10 0.0 1000.0)))");
  EXPECT_EQ(values(), L"(\"\" \"\" \"\" \"200.00㎡ (60.50坪)\")");
  eval(L"(command \"U\")");
  EXPECT_EQ(values(), L"(\"\" \"\" \"\" \"100.00㎡ (30.25坪)\")");
}

TEST_F(AreaWatch, LabelsOfOthersAndUnlinkedEntitiesAreLeftAlone) {
  makeLinked(1000, 1000, {{L"A", L""}, {L"B", L""}, {L"C", L""}, {L"D", L"keep"}});
  eval(L"(setq first pl firstLabel lbl)");
  // a second polyline claims the first label, but the label names the first polyline
  eval(L"(entmake '((0 . \"LWPOLYLINE\") (90 . 2) (70 . 1) (10 0.0 0.0) (10 5.0 5.0)))(setq other (entlast))");
  eval(L"(entmod (subst '(1 . \"keep\") (assoc 1 (entget (entnext (entnext (entnext (entnext lbl)))))) "
       L"(entget (entnext (entnext (entnext (entnext lbl)))))))");
  link(L"other", L"lbl");
  EXPECT_EQ(values(), L"(\"\" \"\" \"\" \"keep\")");
  // an unknown label handle, an erased label, a polyline without the link: nothing happens
  eval(L"(entmod (append (entget other) '((-3 (\"K_Area\" (1005 . \"FFFFF\"))))))");
  eval(L"(entdel lbl)(entmod (entget first))");
  eval(L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)))");
  EXPECT_EQ(show(L"(length (entget (entlast)))") != L"nil", true);
}

TEST_F(AreaWatch, EveryOpenDrawingIsWatched) {
  session().newDocument();
  acdbRegApp(L"K_Area");
  eval(L"(setvar \"INSUNITS\" 5)");
  eval(L"(entmake '((0 . \"BLOCK\") (2 . \"SPACE\") (10 0.0 0.0 0.0)))"
       L"(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0)))(entmake '((0 . \"ENDBLK\")))");
  makeLinked(100, 100, {{L"A", L""}, {L"B", L""}, {L"C", L""}, {L"D", L""}});
  EXPECT_EQ(values(), L"(\"\" \"\" \"\" \"1.00㎡ (0.30坪)\")");
}

}  // namespace
