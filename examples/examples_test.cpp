// The example programs load into the host and do their job on a small floor plan drawn by
// entmake: rooms labelled with their areas, layers counted and merged, doors numbered in reading
// order with the user's answers, texts found, selected and corrected.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/acdb.h"
#include "host/selection.h"
#include "testing.h"

namespace {

namespace fs = std::filesystem;

// Millimetres: a 4 x 3 m bedroom and a 2.5 x 2 m bathroom (closed outlines on ROOM), an open
// outline on ROOM and a closed one on FURN that are no rooms, walls on two layers, four doors
// and three texts.
constexpr const wchar_t* kPlan = LR"(
(defun pl (layer closed pts)
  (entmake (append (list '(0 . "LWPOLYLINE") '(100 . "AcDbEntity") (cons 8 layer) '(100 . "AcDbPolyline")
                         (cons 90 (length pts)) (cons 70 (if closed 1 0)))
                   (mapcar '(lambda (p) (cons 10 p)) pts))))
(pl "ROOM" T '((0.0 0.0) (4000.0 0.0) (4000.0 3000.0) (0.0 3000.0)))
(pl "ROOM" T '((5000.0 0.0) (7500.0 0.0) (7500.0 2000.0) (5000.0 2000.0)))
(pl "ROOM" nil '((0.0 5000.0) (1000.0 5000.0) (1000.0 6000.0)))
(pl "FURN" T '((100.0 100.0) (600.0 100.0) (600.0 600.0)))
(entmake '((0 . "LINE") (8 . "WALL-EXT") (10 0.0 -200.0 0.0) (11 7500.0 -200.0 0.0)))
(entmake '((0 . "LINE") (8 . "WALL-INT") (10 4500.0 0.0 0.0) (11 4500.0 3000.0 0.0)))
(entmake '((0 . "LINE") (8 . "WALL-INT") (10 4600.0 0.0 0.0) (11 4600.0 3000.0 0.0)))
(entmake '((0 . "BLOCK") (2 . "DOOR90") (70 . 0) (10 0.0 0.0 0.0)))
(entmake '((0 . "ARC") (8 . "0") (10 0.0 0.0 0.0) (40 . 900.0) (50 . 0.0) (51 . 90.0)))
(entmake '((0 . "ENDBLK")))
(defun door (x y) (entmake (list '(0 . "INSERT") '(8 . "DOOR") '(2 . "DOOR90") (list 10 x y 0.0))))
(door 6000.0 2000.0)
(door 1000.0 3000.0)
(door 5200.0 0.0)
(door 3000.0 3000.0)
(entmake '((0 . "TEXT") (8 . "TEXT") (10 5500.0 1000.0 0.0) (40 . 250.0) (1 . "浴室 WC")))
(entmake '((0 . "TEXT") (8 . "TEXT") (10 1500.0 1500.0 0.0) (40 . 250.0) (1 . "主臥室")))
(entmake '((0 . "TEXT") (8 . "TEXT") (10 5500.0 500.0 0.0) (40 . 250.0) (1 . "wc 2")))
;; the texts on a layer as (text x y), in drawing order
(defun texts-on (layer / ss i ed out)
  (setq ss (ssget "X" (list '(0 . "TEXT") (cons 8 layer))) i 0)
  (if ss (repeat (sslength ss)
           (setq ed (entget (ssname ss i)) i (1+ i)
                 out (cons (list (cdr (assoc 1 ed)) (fix (cadr (assoc 10 ed))) (fix (caddr (assoc 10 ed)))) out))))
  (reverse out))
)";

class Examples : public kctest::HostTest {
 protected:
  Examples() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    fs::create_directories(machine_->driveC() / "examples");
    for (const auto& f : fs::directory_iterator(KORA_EXAMPLES_DIR))
      if (f.path().extension() == ".lsp") fs::copy_file(f.path(), machine_->driveC() / "examples" / f.path().filename());
    eval(kPlan);
    takeOutput();
  }
  void TearDown() override {
    host::selection::setPicker(nullptr);
    host::selection::setPickFirst(nullptr);
    HostTest::TearDown();
  }
  void load(const std::wstring& name) { eval(L"(load \"C:\\\\examples\\\\" + name + L"\")"); }
};

TEST_F(Examples, RoomAreaLabelsEveryClosedRoom) {
  load(L"room_area");
  // Nobody picks at the prompt: the command labels every room of the plan.
  eval(L"(c:RoomArea)");
  EXPECT_EQ(takeOutput(), L"\n已標註 2 個房間。");
  EXPECT_EQ(show(L"(texts-on \"ROOM-AREA\")"),
            L"((\"12㎡ / 3.63坪\" 2000 1500) (\"5㎡ / 1.51坪\" 6250 1000))");
}

TEST_F(Examples, RoomAreaLabelsWhatTheUserPicks) {
  load(L"room_area");
  // The user picks the bathroom, the furniture outline and a wall; the filter keeps the room.
  host::selection::setPicker([](const host::selection::PickRequest&) {
    std::vector<host::ObjectId> picked;
    ads_name e;
    for (int status = acdbEntNext(nullptr, e); status == RTNORM; status = acdbEntNext(e, e)) picked.push_back(e[0]);
    return std::optional<std::vector<host::ObjectId>>({picked[1], picked[3], picked[4]});
  });
  eval(L"(c:RoomArea)");
  EXPECT_EQ(takeOutput(), L"\n已標註 1 個房間。");
  EXPECT_EQ(show(L"(texts-on \"ROOM-AREA\")"), L"((\"5㎡ / 1.51坪\" 6250 1000))");
  EXPECT_EQ(show(L"(ra:area '((0 0) (4 0) (4 3)))"), L"6.0");
}

TEST_F(Examples, LayerToolsCountAndMerge) {
  load(L"layer_tools");
  EXPECT_EQ(show(L"(lt:count-by-layer)"),
            L"((\"DOOR\" . 4) (\"FURN\" . 1) (\"ROOM\" . 3) (\"TEXT\" . 3) (\"WALL-EXT\" . 1) (\"WALL-INT\" . 2))");
  EXPECT_EQ(show(L"(lt:merge \"WALL-*\" \"WALL\")"), L"3");
  EXPECT_EQ(show(L"(cdr (assoc 62 (tblsearch \"LAYER\" \"WALL\")))"), L"7");
  EXPECT_EQ(show(L"(assoc \"WALL\" (lt:count-by-layer))"), L"(\"WALL\" . 3)");
  EXPECT_EQ(show(L"(lt:merge \"NOSUCH*\" \"WALL\")"), L"0");
  EXPECT_EQ(show(L"(and (member \"WALL\" (lt:layers)) (member \"0\" (lt:layers)) T)"), L"T");
  eval(L"(c:LayCount)");
  EXPECT_EQ(takeOutput(), L"\nDOOR: 4\nFURN: 1\nROOM: 3\nTEXT: 3\nWALL: 3");
}

// The user's answers come through the function the loop calls; the command's own prompts (the
// floor and each door's question) use getkword, which the command line brings.
TEST_F(Examples, DoorNumberingFollowsTheAnswers) {
  load(L"door_numbering");
  EXPECT_EQ(show(L"(mapcar 'cdr (dn:doors))"), L"((1000.0 3000.0) (3000.0 3000.0) (6000.0 2000.0) (5200.0 0.0))");
  eval(L"(setq answers '(\"Yes\" \"Skip\" nil \"eXit\") asked nil)"
       L"(defun scripted (door label / a) (setq asked (cons label asked) a (car answers) answers (cdr answers)) a)");
  EXPECT_EQ(show(L"(dn:number-doors \"2F\" 'scripted)"), L"(\"2F-D01\" \"2F-D02\")");
  EXPECT_EQ(show(L"(reverse asked)"), L"(\"2F-D01\" \"2F-D02\" \"2F-D02\" \"2F-D03\")");
  EXPECT_EQ(show(L"(texts-on \"DOOR-NO\")"), L"((\"2F-D01\" 1000 3300) (\"2F-D02\" 6000 2300))");
  EXPECT_EQ(show(L"(dn:label \"B1\" 12)"), L"\"B1-D12\"");
}

TEST_F(Examples, TextFinderSelectsAndReplaces) {
  load(L"text_finder");
  EXPECT_EQ(show(L"(tf:select \"Wc\")"), L"2");
  EXPECT_EQ(takeOutput(), L"\n找到 2 個文字。");
  EXPECT_EQ(show(L"(sslength (cadr (ssgetfirst)))"), L"2");
  EXPECT_EQ(show(L"(tf:select \"廚房\")"), L"0");
  EXPECT_EQ(show(L"(ssgetfirst)"), L"(nil nil)");
  EXPECT_EQ(show(L"(tf:subst-all \"ab\" \"a\" \"a-a-a\")"), L"\"ab-ab-ab\"");
  EXPECT_EQ(show(L"(tf:replace-all \"室\" \"房\")"), L"2");
  EXPECT_EQ(show(L"(mapcar 'car (texts-on \"TEXT\"))"), L"(\"浴房 WC\" \"主臥房\" \"wc 2\")");
}

}  // namespace
