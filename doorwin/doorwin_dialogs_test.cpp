// kcDoorWin's five functions through the host, driven by the scripted user: picking and typing
// numbers against dw_db, the browser's lines, editing through kcCore's number pad and material
// list, renumbering with header clicks and in-place edits, and the combined block picker.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/codepage.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/image_files.h"
#include "platform/registry.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

using plat::scripted::Ui;

// Control ids of the dialogs: the list dialog's list and number box, the browser's tree, the sort
// dialog's format box and the combined picker's block list.
constexpr int kList = 2030, kNumber = 2031, kTree = 2111, kFormat = 1002, kBlocks = 1003;

// Three doors and two windows as the drafting programs pass them; W2 is a combined window.
const wchar_t* const kRecords =
    L"'((\"D1\" 1101 \"木門\" 90.0 0 210.0)"
    L"  (\"D2\" 1131 \"鋼門\" 120 2 200.0)"
    L"  (\"AB3\" 1102 \"木門\" 80.0 80.0 240.0)"
    L"  (\"W1\" 2101 \"鋁窗\" 150.0 90.0 120.0)"
    L"  (\"W2\" 2231 \"塑鋼窗\" 300.0 100.0 150.0))";

class DoorWinTest : public kctest::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    plat::scripted::clearScenes();
    // Snapshots go to a per-process temporary folder. DOORWIN_SNAPSHOTS picks a folder instead,
    // and TearDown then keeps it.
    snapshots_ = std::filesystem::temp_directory_path() / ("doorwin-shots-" + std::to_string(::getpid()));
    if (const char* keep = std::getenv("DOORWIN_SNAPSHOTS")) snapshots_ = keep;
    plat::scripted::setSnapshotFolder(snapshots_);
  }
  void TearDown() override {
    plat::scripted::setSnapshotFolder({});
    if (!std::getenv("DOORWIN_SNAPSHOTS")) std::filesystem::remove_all(snapshots_);
    // Every queued scene must have been taken by a window. A leftover means a window the test
    // expected never opened.
    EXPECT_EQ(plat::scripted::pendingScenes(), 0u) << "a scene no window took";
    plat::scripted::clearScenes();
    HostTest::TearDown();
  }
  // The cast to a reference throws std::bad_cast if the control is not a list view.
  static plat::ListView& list(Ui& ui, int id) { return dynamic_cast<plat::ListView&>(ui.control(id)); }
  // Edits a row's label in place as the user does: a click opens the editor, typing, Enter.
  static void renumber(Ui& ui, int row, const std::wstring& text) {
    ui.clickItem(kList, row);
    plat::Edit* editor = list(ui, kList).labelEditor();
    // ASSERT_NE returns from this helper only, so the calling scene goes on after a failure here.
    ASSERT_NE(editor, nullptr);
    // Selecting from 0 to -1 takes the whole label, so the typed text replaces it rather than
    // adding to it.
    editor->setSelection(0, -1);
    editor->replaceSelection(text);
    ui.press(plat::VK_RETURN);
  }
  std::filesystem::path snapshots_;
};

// ---- dw_list

TEST_F(DoorWinTest, ListPicksTheInitialRowOrADoubleClickedOne) {
  plat::scripted::onNextWindow([](Ui& ui) {
    // Mode 1 with "D2" selects D2's row and locks the number box to it.
    EXPECT_EQ(ui.selection(kList), 1);
    EXPECT_FALSE(ui.enabled(kNumber));
    EXPECT_EQ(ui.text(kNumber), L"D2");
    EXPECT_EQ(ui.itemText(kList, 1, 1), L"120.00");
    EXPECT_EQ(ui.itemText(kList, 1, 4), L"鋼門");
    EXPECT_EQ(list(ui, kList).column(2).text, L"門寬2/門板數");
    ui.click(plat::IDOK);
  }, L"門窗列表");
  EXPECT_EQ(show(L"(dw_list \"D2\" 1 nil " + std::wstring(kRecords) + L")"), L"\"D2\"");

  // A scene can name its window by dialog id ("#3006") instead of title. Mode 2 shows window
  // columns.
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_EQ(list(ui, kList).column(1).text, L"窗 寬");
    ui.clickItem(kList, 3);
    EXPECT_EQ(ui.text(kNumber), L"W1");  // the picked row's number goes into the box
    auto& rows = list(ui, kList);  // a double click on the third row
    plat::Rect r = rows.itemRect(2);
    // The double click on the third row picks AB3, even though the fourth row was clicked before.
    rows.onDoubleClick(plat::MouseButton::Left, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }, L"#3006");
  EXPECT_EQ(show(L"(dw_list \"D2\" 2 nil " + std::wstring(kRecords) + L")"), L"\"AB3\"");
}

TEST_F(DoorWinTest, ListRefusesANumberTheScheduleHasAtAnotherRow) {
  eval(L"(setq dw_db " + std::wstring(kRecords) + L")");
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_TRUE(ui.enabled(kNumber));
    // Typed numbers are uppercased as they go in.
    ui.replaceText(kNumber, L"ab3");
    EXPECT_EQ(ui.text(kNumber), L"AB3");
    // AB3 belongs to the third row while D1's row is selected, so OK is refused and the box goes
    // back to D1.
    ui.click(plat::IDOK);  // AB3 is the third opening's, D1 is selected
    EXPECT_EQ(ui.text(kNumber), L"D1");
    // Four letters break the rule of one to three letters followed by digits.
    ui.replaceText(kNumber, L"abcd1");
    ui.click(plat::IDOK);
    ui.replaceText(kNumber, L"  ");
    ui.click(plat::IDOK);
    ui.clickItem(kList, 2);
    // With AB3's own row selected, its number no longer counts as taken and OK ends the dialog.
    ui.click(plat::IDOK);  // its own number is not taken from itself
  }, L"門窗列表");
  EXPECT_EQ(show(L"(dw_list \"D1\" 1 T " + std::wstring(kRecords) + L")"), L"\"AB3\"");
  std::wstring said = takeOutput();
  // The refusals are written to the command line, and all three messages are looked for in the
  // output.
  EXPECT_NE(said.find(L"這個門窗編號己經存在"), std::wstring::npos) << plat::utf8(said);
  EXPECT_NE(said.find(L"須以1至3個英文後接數字"), std::wstring::npos);
  EXPECT_NE(said.find(L"門窗編號不可以是空白"), std::wstring::npos);

  plat::scripted::onNextWindow([](Ui& ui) {
    // The trailing blank is dropped and the text uppercased, giving AB4, which no record has.
    ui.replaceText(kNumber, L"ab4 ");
    ui.click(plat::IDOK);
  }, L"門窗列表");
  EXPECT_EQ(show(L"(dw_list \"D1\" 1 T " + std::wstring(kRecords) + L")"), L"\"AB4\"");
}

TEST_F(DoorWinTest, ListWithoutANumberOrCancelledIsNil) {
  // No scene is queued for these two calls, and each gives nil.
  EXPECT_EQ(show(L"(dw_list 1 1 nil nil)"), L"nil");
  EXPECT_EQ(show(L"(dw_list \"D1\")"), L"nil");
  // a list as the mode argument is one argument: new-number mode, the records after it
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_TRUE(ui.enabled(kNumber));
    EXPECT_EQ(ui.items(kList).size(), 5u);
  }, L"門窗列表");
  // The scene ends without clicking, and the call gives nil as a cancelled dialog does.
  EXPECT_EQ(show(L"(dw_list \"D1\" '(1 \"x\") '(\"a\" 2) " + std::wstring(kRecords) + L")"), L"nil");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(plat::IDCANCEL); }, L"門窗列表");
  EXPECT_EQ(show(L"(dw_list \"D1\" 1 nil " + std::wstring(kRecords) + L")"), L"nil");
}

// ---- dw_browse

TEST_F(DoorWinTest, BrowseShowsCountsUnderEachOpeningOrOnItsLine) {
  const std::wstring call = L"(dw_browse " + std::wstring(kRecords) +
                            L" '((\"D1\" (\"1F\" 3) (\"2F\" 12)) (\"D2\" (\"1F\" 1) bad (\"3F\" 4)) (\"AB3\")))";
  plat::scripted::onNextWindow([](Ui& ui) {
    auto lines = ui.items(kTree);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], L"    D1          90.00 x     210.00 木門");
    EXPECT_EQ(lines[4], L"x5  W2         300.00 x     150.00 塑鋼窗");
    // Expanding the first two lines brings in D1's two children and D2's one, which makes eight
    // lines.
    ui.expandPath(kTree, {lines[0]}, true);
    ui.expandPath(kTree, {lines[1]}, true);
    lines = ui.items(kTree);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], L"  3樘 1F");
    EXPECT_EQ(lines[2], L" 12樘 2F");
    // Reading D2's group stops at "bad", so its "3F" count never shows.
    EXPECT_EQ(lines[4], L"  1樘 1F");  // the group stops at the element that is no pair
    ui.click(plat::IDOK);
  }, L"門窗資料瀏覽");
  EXPECT_EQ(show(call), L"nil");

  // Setting C_SDD turns the count summary on.
  eval(L"(setq C_SDD T)");
  plat::scripted::onNextWindow([](Ui& ui) {
    auto lines = ui.items(kTree);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], L"    D1          90.00 x     210.00 木門   3樘");
    // AB3's two widths of 80 and 80 show as 160.00.
    EXPECT_EQ(lines[2], L"    AB3        160.00 x     240.00 木門");  // a group without pairs
    // W1 is the fourth record but only three groups are given, so it has no group and no count.
    EXPECT_EQ(lines[3], L"    W1         150.00 x     120.00 鋁窗");  // no group at all
  }, L"#3005");
  EXPECT_EQ(show(call), L"nil");
}

TEST_F(DoorWinTest, RecordListsAreReadUpToTheFirstBrokenRecord) {
  struct Case {
    const wchar_t* records;
    std::vector<std::wstring> numbers;
  } cases[] = {
      {L"'((\"D1\" 1101 \"木門\" 90 0 210) \"D2\" (\"D3\" 1101 \"木門\" 90 0 210))", {L"D1"}},  // not a list
      {L"'((\"D1\" 1101 \"木門\" 90 0 210) (12 1101 \"木門\" 90 0 210))", {L"D1"}},    // number not a text
      {L"'((\"D1\" 1101 \"木門\" 90 0 210) (\"D2\" 1101.0 \"木門\" 90 0 210))", {L"D1"}},  // type a real
      {L"'((\"D1\" 1101 \"木門\" 90 0 210) (\"D2\" 70000 \"木門\" 90 0 210))", {L"D1"}},  // type too big
      {L"'((\"D1\" 1101 nil 90 0 210) (\"D2\" 1101 \"木門\" 90 0 210))", {}},          // material nil
      {L"'((\"D1\" 1101 \"木門\" \"90\" (1 2) 210) (\"D2\" 1101 \"木門\"))", {L"D1", L"D2"}},  // sizes read as 0
      {L"nil", {}},
      {L"\"D1\"", {}},
  };
  for (const Case& c : cases) {
    // the count groups after the list are still found, however early the records stopped
    plat::scripted::onNextWindow([&](Ui& ui) {
      std::vector<std::wstring> numbers;
      // The number starts after the four prefix columns and ends at the next blank.
      for (const std::wstring& line : ui.items(kTree)) numbers.push_back(line.substr(4, line.find(L' ', 4) - 4));
      EXPECT_EQ(numbers, c.numbers) << plat::utf8(c.records);
      if (!c.numbers.empty()) {
        // The single group goes with the first record, so with the summary on its line carries 7樘.
        EXPECT_NE(ui.items(kTree)[0].find(L"7樘"), std::wstring::npos);
      }
    }, L"門窗資料瀏覽");
    // A number in C_SDD turns the summary on as well.
    eval(L"(setq C_SDD 1)");
    EXPECT_EQ(show(L"(dw_browse " + std::wstring(c.records) + L" '((\"g\" (\"1F\" 7))))"), L"nil");
  }
  plat::scripted::onNextWindow([](Ui& ui) {
    // Sizes that are not numbers, a text "90" and a list, and D2's missing height all show as
    // 0.00.
    EXPECT_EQ(ui.itemText(kList, 0, 1), L"0.00");
    EXPECT_EQ(ui.itemText(kList, 1, 3), L"0.00");
  }, L"門窗列表");
  show(L"(dw_list \"D1\" 1 nil '((\"D1\" 1101 \"木門\" \"90\" (1 2) 210) (\"D2\" 1101 \"木門\")))");
}

TEST_F(DoorWinTest, ScheduleNumbersStopAtTheFirstRecordWithoutANumber) {
  // Reading dw_db stops at (5 "D7"), so the later "D7" is never a known number, while AB3 before
  // it is.
  eval(L"(setq dw_db '((\"D1\" 1101) (\"AB3\") (5 \"D7\") (\"D7\")))");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.replaceText(kNumber, L"D7");
    ui.click(plat::IDOK);  // dw_db's reading stopped before D7
  }, L"門窗列表");
  EXPECT_EQ(show(L"(dw_list \"D1\" 1 T " + std::wstring(kRecords) + L")"), L"\"D7\"");
  // With dw_db not a list there are no known numbers, so AB3 is accepted even in new-number mode.
  eval(L"(setq dw_db \"not a list\")");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.replaceText(kNumber, L"AB3");
    ui.click(plat::IDOK);
  }, L"門窗列表");
  EXPECT_EQ(show(L"(dw_list \"D1\" 1 T " + std::wstring(kRecords) + L")"), L"\"AB3\"");
}

// ---- dw_modify

TEST_F(DoorWinTest, ModifyEditsThroughTheNumberPadAndTheMaterialList) {
  plat::scripted::onNextWindow([](Ui& ui) {
    // A door's sill column is blank. W1's fifth field fills it as 90.00.
    EXPECT_EQ(ui.itemText(kList, 0, 3), L"");  // a door has no sill
    EXPECT_EQ(ui.itemText(kList, 3, 3), L"90.00");
    EXPECT_EQ(list(ui, kList).column(4).width, 120);
    // Clicking a row opens the edit dialog at once, and the scenes queued after this one run in
    // the order their windows open: edit dialog, then calculator, then material list.
    ui.clickItem(kList, 0);  // the door, edited in the scenes below
    EXPECT_EQ(ui.itemText(kList, 0, 2), L"250.00");
    EXPECT_EQ(ui.itemText(kList, 0, 4), L"鋼製防火門");
    ui.clickItem(kList, 3);  // the window
    ui.click(plat::IDOK);
  }, L"門窗資料修改");
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_EQ(ui.text(2085), L"D1");
    EXPECT_EQ(ui.text(2115), L"90.00");
    // The sill button is disabled for a door.
    EXPECT_FALSE(ui.enabled(2108));
    ui.click(2048);
    EXPECT_EQ(ui.text(2047), L"250.00");
    ui.click(2057);
    EXPECT_EQ(ui.text(2056), L"鋼製防火門");
    ui.click(plat::IDOK);
  }, L"#3008");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.replaceText(218, L"250");
    ui.press(plat::VK_RETURN);
  }, L"計算機");
  plat::scripted::onNextWindow([](Ui& ui) { ui.select(2054, L"鋼製防火門"); }, L"選取門材料");
  // the window: a sill through the pad, a cancelled material list
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_TRUE(ui.enabled(2108));
    ui.click(2108);
    // A sill entered on the pad shows with six decimals.
    EXPECT_EQ(ui.text(2107), L"85.500000");
    ui.click(2057);
    // Cancelling the material list keeps the material the record had.
    EXPECT_EQ(ui.text(2056), L"鋁窗");
    ui.click(plat::IDOK);
  }, L"#3008");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.replaceText(218, L"85.5");
    ui.press(plat::VK_RETURN);
  }, L"計算機");
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_EQ(ui.items(2054).front(), L"鋁窗");  // the installed list of the user folder
    ui.click(plat::IDCANCEL);
  }, L"選取窗材料");
  // The result gives each record's number, height, sill and material. Only D1 and W1 changed.
  EXPECT_EQ(show(L"(dw_modify " + std::wstring(kRecords) + L")"),
            L"((\"D1\" 250.0 0.0 \"鋼製防火門\") (\"D2\" 200.0 0.0 \"鋼門\") (\"AB3\" 240.0 0.0 \"木門\") "
            L"(\"W1\" 120.0 85.5 \"鋁窗\") (\"W2\" 150.0 100.0 \"塑鋼窗\"))");
}

TEST_F(DoorWinTest, ModifyCancelledOrEmptyIsNil) {
  // An empty record list still opens the dialog, and OK on it gives nil.
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(plat::IDOK); }, L"門窗資料修改");
  EXPECT_EQ(show(L"(dw_modify nil)"), L"nil");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(plat::IDCANCEL); }, L"門窗資料修改");
  EXPECT_EQ(show(L"(dw_modify " + std::wstring(kRecords) + L")"), L"nil");
}

// ---- dw_sort

TEST_F(DoorWinTest, SortReordersByHeaderAndRenumbersInPlace) {
  plat::scripted::onNextWindow([](Ui& ui) {
    EXPECT_EQ(ui.selection(kFormat), 0);
    // The hidden column has width 0 and holds the icon key. W2's type 2231 shows the same 21 as
    // 2101.
    EXPECT_EQ(list(ui, kList).column(6).width, 0);
    EXPECT_EQ(ui.itemText(kList, 4, 6), L"21");  // W2's icon, folded to 2101's
    // A click on the width header sorts widest first.
    ui.clickColumn(kList, 2);  // widest first: 300, 160, 150, 120 (D2 counts its first leaf), 90
    EXPECT_EQ(ui.items(kList), (std::vector<std::wstring>{L"W2", L"AB3", L"W1", L"D2", L"D1"}));
    // The new-number column has no order of its own, so clicking it leaves the rows as they were.
    ui.clickColumn(kList, 0);  // the new numbers: no order of their own
    EXPECT_EQ(ui.items(kList), (std::vector<std::wstring>{L"W2", L"AB3", L"W1", L"D2", L"D1"}));
    renumber(ui, 4, L"d2");  // D1 -> D2: a duplicate
    EXPECT_EQ(ui.itemText(kList, 4, 0), L"D2");
    // Two rows now share D2, so OK is refused and the dialog stays open. The duplicate is reported
    // as "D2\t" in the output.
    ui.click(plat::IDOK);
    EXPECT_FALSE(ui.dialog()->ended());
    // "1A" does not fit the format, so the row keeps the D2 it had.
    renumber(ui, 4, L"1A");  // refused: the row keeps D2
    EXPECT_EQ(ui.itemText(kList, 4, 0), L"D2");
    renumber(ui, 4, L"d3");
    // The existing-number column sorts ascending by code unit.
    ui.clickColumn(kList, 1);  // existing numbers in code-unit order
    EXPECT_EQ(ui.items(kList), (std::vector<std::wstring>{L"AB3", L"D3", L"D2", L"W1", L"W2"}));
    ui.click(plat::IDOK);
  }, L"門窗編號排序");
  EXPECT_EQ(show(L"(dw_sort " + std::wstring(kRecords) + L")"),
            L"((\"AB3\" . \"AB3\") (\"D1\" . \"D3\") (\"D2\" . \"D2\") (\"W1\" . \"W1\") (\"W2\" . \"W2\"))");
  std::wstring said = takeOutput();
  EXPECT_NE(said.find(L"D2\t"), std::wstring::npos) << plat::utf8(said);
  EXPECT_NE(said.find(L"格式:1至3個英文後接數字"), std::wstring::npos) << plat::utf8(said);
}

TEST_F(DoorWinTest, SortStoresAChangedFormatEvenOnCancel) {
  // The sort dialog stores its number format under this current-user registry key.
  auto key = plat::reg::Key::open(plat::reg::Root::CurrentUser, L"Software\\Vantor\\KORA_CAD");
  ASSERT_TRUE(key);
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.select(kFormat, 1);
    renumber(ui, 0, L"Da");  // letters only keeps the case
    EXPECT_EQ(ui.itemText(kList, 0, 0), L"Da");
    // In the letters-only format, a number with a digit is refused.
    renumber(ui, 1, L"D1");  // refused in this format
    EXPECT_EQ(ui.itemText(kList, 1, 0), L"D2");
    ui.click(plat::IDCANCEL);
  }, L"門窗編號排序");
  EXPECT_EQ(show(L"(dw_sort " + std::wstring(kRecords) + L")"), L"nil");
  // The format choice is written to the registry even though the dialog was cancelled.
  EXPECT_EQ(key->query(L"DW_Format")->text(), L"1");
  EXPECT_NE(takeOutput().find(L"格式:1至6個英文"), std::wstring::npos);

  plat::scripted::onNextWindow([](Ui& ui) {
    // The next run reads the stored format back and shows it in the box.
    EXPECT_EQ(ui.text(kFormat), L"Da: 全英文");
    ui.click(plat::IDOK);
  }, L"門窗編號排序");
  EXPECT_EQ(show(L"(dw_sort '((\"D1\" 1101 \"木門\" 90.0 0 210.0)))"), L"((\"D1\" . \"D1\"))");
}

// ---- dw_inscomb

TEST_F(DoorWinTest, CombinedBlocksWithoutAnyIsAMessageAndNil) {
  // With no blocks the message text reaches the output and the call gives nil.
  EXPECT_EQ(show(L"(dw_inscomb)"), L"nil");
  EXPECT_NE(takeOutput().find(L"圖面中沒有任何組合門窗。"), std::wstring::npos);
}

TEST_F(DoorWinTest, CombinedBlocksListedInTableOrder) {
  // Defines a block holding one line, with group 4 (the description) only when one is given.
  auto block = [&](const std::wstring& name, const std::wstring& comments) {
    std::wstring groups = L"(0 . \"BLOCK\") (2 . \"" + name + L"\") (70 . 0) (10 0.0 0.0 0.0)";
    if (!comments.empty()) groups += L" (4 . \"" + comments + L"\")";
    eval(L"(entmake '(" + groups + L"))");
    eval(L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))");
    eval(L"(entmake '((0 . \"ENDBLK\")))");
  };
  block(L"$PCB002-1JK0DW0", L"雙開窗");
  block(L"DOOR90", L"");
  block(L"$PCB001-0Z80A00", L"");
  block(L"$PCBX01-1JK0DW0", L"");
  // The decoded sizes below, 20.00 and 180.00, are read under this units setting.
  eval(L"(setvar \"INSUNITS\" 5)");
  plat::scripted::onNextWindow([](Ui& ui) {
    // DOOR90 and $PCBX01-1JK0DW0 are not listed. The two rows keep table order, so $PCB002 comes
    // before $PCB001.
    EXPECT_EQ(ui.items(kBlocks), (std::vector<std::wstring>{L"000", L"001"}));
    EXPECT_EQ(ui.itemText(kBlocks, 0, 1), L"20.00");
    EXPECT_EQ(ui.itemText(kBlocks, 0, 2), L"180.00");
    EXPECT_EQ(ui.itemText(kBlocks, 0, 3), L"$PCB002-1JK0DW0");
    EXPECT_EQ(ui.itemText(kBlocks, 0, 4), L"雙開窗");
    EXPECT_EQ(ui.selection(kBlocks), 0);
    ui.click(plat::IDOK);
  }, L"插入組合門窗");
  EXPECT_EQ(show(L"(dw_inscomb)"), L"\"$PCB002-1JK0DW0\"");

  plat::scripted::onNextWindow([](Ui& ui) {
    ui.clickItem(kBlocks, 1);
    ui.click(plat::IDOK);
  }, L"#107");
  EXPECT_EQ(show(L"(dw_inscomb)"), L"\"$PCB001-0Z80A00\"");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(plat::IDCANCEL); }, L"#107");
  EXPECT_EQ(show(L"(dw_inscomb)"), L"nil");
}

// ---- the installation gate

class DoorWinModuleTest : public kctest::HostTest {
 protected:
  DoorWinModuleTest() : HostTest(false) {}
};

TEST_F(DoorWinModuleTest, VersionAndInstallationGateEveryCall) {
  using plat::reg::Key;
  using plat::reg::Root;
  struct Case {
    const wchar_t* version;  // null: the installation key is gone
    const wchar_t* text;     // the load-error text shown; null when the call runs
  } cases[] = {
      {L"2013.01", nullptr},
      {L"2012.12", L"版本不符無法載入。"},
      {L"", L"版本不符無法載入。"},
      {nullptr, L"程式未正常安裝，請重新安裝。"},
  };
  for (const Case& c : cases) {
    // Each case writes the version or deletes the whole key, then resets the scripted user and
    // reloads the module.
    if (c.version) {
      Key::create(Root::CurrentUser, L"Software\\Vantor\\KORA_CAD")->setString(L"Version", c.version);
    } else {
      Key::deleteTree(Root::CurrentUser, L"Software\\Vantor\\KORA_CAD");
    }
    plat::scripted::reset();
    takeOutput();
    ASSERT_TRUE(session().loadModule(L"kcDoorWin"));
    // The load message appears only when the gate lets the module in.
    EXPECT_EQ(takeOutput(), c.text ? L"" : L"\n門窗模組載入.");
    // No scene is queued, so a dialog that does open ends cancelled, and the call gives nil either
    // way.
    EXPECT_EQ(show(L"(dw_sort nil)"), L"nil");  // nobody acts: the dialog is cancelled
    auto& boxes = plat::scripted::shownMessageBoxes();
    if (!c.text) {
      EXPECT_TRUE(boxes.empty());
    } else {
      // A refused call shows exactly one message box, with the gate's text and the product
      // caption.
      ASSERT_EQ(boxes.size(), 1u) << plat::utf8(c.text);
      EXPECT_EQ(boxes[0].text, c.text);
      EXPECT_EQ(boxes[0].caption, L"KORA CAD");
    }
    // Unloading lets the next case load again under its own registry state.
    session().unloadModule(L"kcDoorWin");
  }
}

}  // namespace
