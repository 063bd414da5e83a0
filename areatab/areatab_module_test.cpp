// k_SpcTbl and k_SpcTblView through the host, every dialog driven by the scripted user: choosing
// and creating table files, editing cells and widths in the grid, drawing and erasing segments by
// clicks at the grid points' pixels, the result viewer's three answers, help, and the files that
// cannot be read or written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "atb_file.h"
#include "frame/module.h"
#include "layout_panel.h"
#include "platform/codepage.h"
#include "platform/common_dialogs.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace areatab {
namespace {

using plat::scripted::Ui;

// Control IDs the scenes address. kSegments and kMode share a number, as do kRechoose and
// kSaveText, because each pair is used in different dialogs: kSegments in #103 and kMode in #3020,
// kRechoose in #3022 and kSaveText in #3023.
constexpr int kPanel = 2110, kEdit = 2032, kRechoose = 2034, kHelp = 2050, kSegments = 2028, kMode = 2028, kGrid = 999,
              kResultList = 2055, kPlace = 2029, kSaveText = 2034;

// Each test runs its own host session with kcCore and kcAreaTab loaded, an install record whose
// KCADUSR is C:\Tables\, and no scripted scenes left over from an earlier test.
class AreaTabTest : public kctest::HostTest {
 protected:
  AreaTabTest() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    plat::scripted::clearScenes();
    plat::scripted::reset();
    // The module is declared with checksInstallation and takes its user folder from KCADUSR, so
    // the record is written before the module loads. The trailing backslash matters because
    // atbPath simply appends the name to the folder.
    auto record = plat::reg::Key::create(plat::reg::Root::CurrentUser, kc::kInstallKey);
    record->setString(L"Version", L"2025.01");
    record->setString(L"KCADUSR", L"C:\\Tables\\");
    ASSERT_TRUE(plat::createDirectory(L"C:\\Tables"));
    // kcCore goes first because it supplies the strlist that splits the widths line;
    // WithoutStrlistTheWidthsStayAtTheirDefaults shows the reader without it.
    ASSERT_TRUE(session().loadModule(L"kcCore"));
    ASSERT_TRUE(session().loadModule(L"kcAreaTab"));
    // Help goes to a LISP function of the same name, which remembers the topic.
    eval(L"(defun chhlp (topic) (setq helpTopic topic) nil)");
  }
  void TearDown() override {
    // A scene still pending here means a dialog the test scripted never opened. The check comes
    // before clearing so the failure is reported for this test.
    EXPECT_EQ(plat::scripted::pendingScenes(), 0u) << "a dialog the test expected did not open";
    plat::scripted::clearScenes();
    HostTest::TearDown();
  }

  // Two widths changed, three header cells, one cell of row B, and the top and left borders as
  // segments. The texts are unpadded; the edit test shows how the grid shows them.
  static SpcTbLayout sample() {
    SpcTbLayout layout;
    layout.widths[0] = 12;
    layout.widths[1] = 10;
    layout.cell(0, 0) = L"A1";
    layout.cell(0, 1) = L"樓層別";
    layout.cell(1, 0) = L"1F";
    layout.cell(0, 2) = L"樓地板面積";
    layout.segments[0] = {0, 0, 10, 0};
    layout.segments[1] = {0, 0, 0, 12};
    return layout;
  }
  static void saveSample(const std::wstring& path, const SpcTbLayout& layout = sample()) {
    // Saved in code page 950 and asserted, so a test never silently starts from a missing or
    // half-written file.
    ASSERT_EQ(saveAtb(path, layout, 950), AtbSave::Saved);
  }
  SpcTbLayout load(const std::wstring& path) {
    SpcTbLayout layout;
    // Reads with splitLikeWidths in place of strlist, so a file can be checked without going
    // through the host.
    EXPECT_EQ(loadAtb(path, splitLikeWidths, layout), AtbRead::Loaded);
    return layout;
  }
  // Splits on whitespace, ignores the delimiters, and strips one trailing ')'. The reader passes
  // the widths line without its "(", so "12 10 )" gives {"12", "10"}, and the lone ")" piece is
  // dropped.
  static std::optional<std::vector<Piece>> splitLikeWidths(const std::wstring& text, const std::wstring&) {
    std::vector<Piece> pieces;
    std::wistringstream in(text);
    for (std::wstring piece; in >> piece;)
      if (piece != L")") pieces.emplace_back(piece.back() == L')' ? piece.substr(0, piece.size() - 1) : piece);
    return pieces;
  }
  static std::string bytesOf(const std::wstring& path) {
    // Raw bytes through the platform's path resolution, for byte-for-byte comparisons with what
    // the module wrote.
    std::ifstream in(*plat::resolve(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The dialog's point where a click means grid point (c, r) of its segment editor.
  static plat::Point gridPointClick(Ui& ui, int c, int r) {
    // The pitch comes from the Ming font sized to one sixteenth of the panel's height. Each
    // coordinate gets 4 extra pixels, so with a 20 by 18 pitch point (2, 1) is clicked at
    // kGridOrigin + 44, kGridOrigin + 22.
    const plat::Rect panel = ui.control(kPanel).rect();
    const Pitch pitch = pitchOf(*mingFont(panel.height() / 16));
    return {kGridOrigin + c * pitch.column + 4, kGridOrigin + r * pitch.row + 4};
  }
  // Clicks a cell of the editing dialog's grid and types into it.
  static void typeIntoCell(Ui& ui, int row, int column, const std::wstring& text) {
    auto& grid = dynamic_cast<plat::Grid&>(ui.control(kGrid));
    grid.setFocusCell({row, column});  // scrolls it into view
    // The click point adds up three offsets: the grid's place in the dialog, its client area, and
    // the cell inside it. It is then moved 5 pixels in, so it lands inside the cell rather than on
    // its border.
    const plat::Rect cell = grid.cellRect({row, column});
    const plat::Rect place = grid.rect(), client = grid.clientArea();
    ui.clickAt({place.left + client.left + cell.left + 5, place.top + client.top + cell.top + 5});
    // If the click missed, the test stops here, before any text goes into the wrong cell.
    ASSERT_EQ(grid.focusCell(), (plat::GridCell{row, column}));
    ui.type(kGrid, text);
    // Enter commits the typed text to the cell.
    ui.press(plat::VK_RETURN);
  }
  static plat::Grid& grid(Ui& ui) { return dynamic_cast<plat::Grid&>(ui.control(kGrid)); }
};

// With the file dialog cancelled, no further window is scripted, and none may open. The dialog
// starts in the KCADUSR folder.
TEST_F(AreaTabTest, CancelledSelectionAnswersNilWithoutTheTableDialog) {
  plat::scripted::answerNextFileDialog(std::nullopt);
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"nil");
  const auto& shown = plat::scripted::shownCommonDialogs();
  ASSERT_FALSE(shown.empty());
  // The file dialog's title is checked as the module shows it.
  EXPECT_EQ(shown.back().title, L"開啟/新增積計算表");
  EXPECT_EQ(shown.back().initialFolder, L"C:\\Tables\\");
}

TEST_F(AreaTabTest, NewNameGivesTheDefaultLayoutAndItsPathWithTheExtensionReplaced) {
  // A ".txt" name that does not exist yet: the answer below carries ".atb" in its place.
  plat::scripted::answerNextFileDialog(L"C:\\Tables\\一樓.txt");
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        EXPECT_EQ(ui.window().text(), L"面積表");
        EXPECT_TRUE(ui.enabled(kEdit));
        ui.click(plat::IDOK);
      },
      L"#3022");
  // show gives the LISP printed form, so each backslash of the path is doubled there and doubled
  // again in the C++ literal.
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"\"C:\\\\Tables\\\\一樓.atb\"");
  // The file exists only because the writability check opened it for appending, which leaves it
  // empty.
  EXPECT_EQ(bytesOf(L"C:\\Tables\\一樓.atb"), "");  // the writability check's empty file
  EXPECT_TRUE(plat::scripted::shownMessageBoxes().empty());
}

// The name is typed into the dialog's name box rather than scripted as the dialog's answer.
TEST_F(AreaTabTest, FileDialogAcceptsANameThatDoesNotExist) {
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        ui.type(plat::IDC_FILE_NAME, L"新表");
        ui.click(plat::IDOK);
      },
      L"開啟/新增積計算表");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(plat::IDCANCEL); }, L"#3022");
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"nil");
  // Even after Cancel in the table dialog the file exists, created by the writability check.
  EXPECT_NE(plat::getAttributes(L"C:\\Tables\\新表.atb"), plat::INVALID_FILE_ATTRIBUTES);
}

// The editing grid maps grid row r, column c to layout cell (r - 2, c - 1). Row 0 holds the column
// numbers, row 1 the widths under the label 欄寬, and column 0 the row letters, which is why the
// grid is 14 by 11.
TEST_F(AreaTabTest, EditPadsCellsSavesAtOnceAndReadsWidthsThroughStrlist) {
  const std::wstring path = L"C:\\Tables\\t.atb";
  saveSample(path);
  plat::scripted::answerNextFileDialog(path);
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        ui.click(kEdit);
        ui.click(plat::IDOK);
      },
      L"#3022");
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        plat::Grid& g = grid(ui);
        EXPECT_EQ(g.rowCount(), 14);
        EXPECT_EQ(g.columnCount(), 11);
        EXPECT_EQ(g.cellText(0, 10), L"10");
        EXPECT_EQ(g.cellText(1, 0), L"欄寬");
        EXPECT_EQ(g.cellText(1, 1), L"12");  // the widths line came through strlist
        // widths[2] was never set in the sample, so the default 8 shows here.
        EXPECT_EQ(g.cellText(1, 3), L"8");
        EXPECT_EQ(g.cellKind(1, 2), plat::GridCellKind::Numeric);
        EXPECT_EQ(g.cellText(13, 0), L"L");
        // The grid shows the sample's texts with trailing blanks, and the padded texts are what
        // gets saved.
        EXPECT_EQ(g.cellText(2, 1), L"A1      ");
        EXPECT_EQ(g.cellText(2, 3), L"樓地板面積   ");
        EXPECT_EQ(g.cellText(3, 2), L"");
        EXPECT_EQ(g.background(), plat::rgb(255, 255, 224));
        // Grid (1, 2) is widths[1]. The numeric cell keeps only 15.7, and the save keeps only its
        // integer part, 15.
        typeIntoCell(ui, 1, 2, L"x15.7");  // a numeric cell takes only the number
        // Grid (5, 4) is layout cell (3, 3).
        typeIntoCell(ui, 5, 4, L"合計(坪)");
        // Grid (13, 10) is layout cell (11, 9), the last cell, L10.
        typeIntoCell(ui, 13, 10, L"L10 尾");
        ui.click(plat::IDOK);
      },
      L"#103");
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"\"C:\\\\Tables\\\\t.atb\"");

  // The file is read back directly, so the check does not rest on the dialog's own view of it.
  SpcTbLayout saved = load(path);
  EXPECT_EQ(saved.widths[0], 12);
  EXPECT_EQ(saved.widths[1], 15);  // the fraction dropped
  EXPECT_EQ(saved.cell(0, 0), L"A1      ");
  EXPECT_EQ(saved.cell(3, 3), L"合計(坪)");  // typed texts stand as typed
  EXPECT_EQ(saved.cell(11, 9), L"L10 尾");
  // Row B, column 2 was empty in the sample and stays empty, without padding.
  EXPECT_EQ(saved.cell(1, 1), L"");
  // Editing cells leaves the segments as they were.
  EXPECT_EQ(saved.segments, sample().segments);
}

TEST_F(AreaTabTest, SaveThatCannotWriteSaysSo) {
  const std::wstring path = L"C:\\Tables\\t.atb";
  saveSample(path);
  const std::string before = bytesOf(path);
  plat::scripted::answerNextFileDialog(path);
  plat::scripted::onNextWindow(
      [&](Ui& ui) {
        // The file turns read-only after the dialog opened, so the writability check passed and
        // editing stays offered; the save is what fails.
        ASSERT_TRUE(plat::setAttributes(path, plat::FILE_ATTRIBUTE_READONLY));  // locked meanwhile
        ui.click(kEdit);
        ui.click(plat::IDOK);
      },
      L"#3022");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(plat::IDOK); }, L"#103");
  // The answer is still the path, even though the save failed.
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"\"C:\\\\Tables\\\\t.atb\"");
  const auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"無法寫入面積表檔 C:\\Tables\\t.atb，請確認該檔案與資料夾可以寫入。");
  // The failed save left the earlier bytes untouched.
  EXPECT_EQ(bytesOf(path), before);
}

TEST_F(AreaTabTest, WithoutStrlistTheWidthsStayAtTheirDefaults) {
  // Without kcCore the split fails, and loadAtb leaves the defaults from its reset. The widths
  // stay 8, and the cell lines after the widths line are never read.
  restartSession();  // kcCore not loaded: the widths line cannot be split
  ASSERT_TRUE(session().loadModule(L"kcAreaTab"));
  saveSample(L"C:\\Tables\\t.atb");
  plat::scripted::answerNextFileDialog(L"C:\\Tables\\t.atb");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(kEdit); }, L"#3022");
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        EXPECT_EQ(grid(ui).cellText(1, 1), L"8");
        EXPECT_EQ(grid(ui).cellText(2, 1), L"");  // nothing after the widths was read either
      },
      L"#103");
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"nil");
  // A failed split shows no message box.
  EXPECT_TRUE(plat::scripted::shownMessageBoxes().empty());
}

TEST_F(AreaTabTest, TooLongCellIsRefusedAtTheGridAndTheFileStaysReadable) {
  const std::wstring path = L"C:\\Tables\\t.atb";
  saveSample(path);
  const std::string before = bytesOf(path);
  plat::scripted::answerNextFileDialog(path);
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        ui.click(kEdit);
        ui.click(plat::IDCANCEL);
      },
      L"#3022");
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        // 50 characters that take two bytes each in Big5 make 100 bytes, past the 98 a cell may
        // hold.
        typeIntoCell(ui, 2, 2, std::wstring(50, L'坪'));  // 100 bytes in Big5
        ui.click(plat::IDOK);
        // OK is refused: the dialog stays open with the focus on the offending cell.
        EXPECT_FALSE(ui.dialog()->ended());
        EXPECT_EQ(grid(ui).focusCell(), (plat::GridCell{2, 2}));
        typeIntoCell(ui, 2, 2, L"短");
        ui.click(plat::IDCANCEL);  // "放 棄": nothing is saved
      },
      L"#103");
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"nil");
  const auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // Grid (2, 2) is layout cell (0, 1), index 1, and cellName(1) is "A2"; the message names it that
  // way.
  EXPECT_NE(boxes[0].text.find(L"A2"), std::wstring::npos);
  // Cancel after the refused OK saves nothing.
  EXPECT_EQ(bytesOf(path), before);
}

// Before erasing, the slots hold (0,0)-(10,0), (0,0)-(0,12), (2,1)-(2,6) and (0,4)-(7,4). Erasing
// the horizontal line at (2, 4) and then slot 0 leaves two segments, with the left border moved up
// into slot 0.
TEST_F(AreaTabTest, SegmentEditorDrawsAndErasesAtTheClickedGridPoints) {
  const std::wstring path = L"C:\\Tables\\t.atb";
  saveSample(path);
  plat::scripted::answerNextFileDialog(path);
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        ui.click(kEdit);
        ui.click(plat::IDOK);
      },
      L"#3022");
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        ui.click(kSegments);
        ui.click(plat::IDOK);
      },
      L"#103");
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        EXPECT_EQ(ui.window().text(), L"面積表線段編修");
        EXPECT_EQ(ui.text(kMode), L"畫 線");
        ui.clickAt(gridPointClick(ui, 2, 1));  // start at (2, 1)
        ui.click(kMode);  // a flip to erase and back keeps the start point
        EXPECT_EQ(ui.text(kMode), L"刪除");
        ui.click(kMode);
        EXPECT_EQ(ui.text(kMode), L"畫線");
        ui.clickAt(gridPointClick(ui, 2, 6));  // vertical (2, 1)-(2, 6)
        ui.clickAt(gridPointClick(ui, 0, 4));
        // The end point (7, 5) lies off the start's row, so it is snapped to (7, 4), keeping the
        // segment horizontal.
        ui.clickAt(gridPointClick(ui, 7, 5));  // snapped: horizontal (0, 4)-(7, 4)
        ui.snapshot();
        ui.click(kMode);
        ui.clickAt(gridPointClick(ui, 2, 4));  // the crossing: the later, horizontal one goes
        ui.clickAt(gridPointClick(ui, 9, 0));  // on the top border (slot 0)
        ui.click(plat::IDOK);
      },
      L"#3020");
  // Only the file is checked here, not the answer.
  show(L"(k_SpcTbl)");
  const SpcTbLayout saved = load(path);
  EXPECT_EQ(saved.segmentCount(), 2);
  EXPECT_EQ(saved.segments[0], (Segment{0, 0, 0, 12}));
  EXPECT_EQ(saved.segments[1], (Segment{2, 1, 2, 6}));
}

// Rows 0 to 4 each get ten unit segments, which fill all 50 slots; for example, i = 13 gives (3,
// 1)-(4, 1).
TEST_F(AreaTabTest, FiftySegmentsRefuseTheNextStart) {
  const std::wstring path = L"C:\\Tables\\full.atb";
  SpcTbLayout full;
  for (int i = 0; i < kSegmentSlots; ++i) full.segments[i] = {i % 10, i / 10, i % 10 + 1, i / 10};
  saveSample(path, full);
  plat::scripted::answerNextFileDialog(path);
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(kEdit); }, L"#3022");  // then "取 消"
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(kSegments); }, L"#103");  // then "放 棄"
  // With every slot taken, the first click of a new segment is refused with the information box.
  plat::scripted::onNextWindow([](Ui& ui) { ui.clickAt(gridPointClick(ui, 3, 9)); }, L"#3020");
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"nil");
  const auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"最多只能畫50條線");
  // The box has an empty caption.
  EXPECT_EQ(boxes[0].caption, L"");
  EXPECT_EQ(boxes[0].flags & plat::MB_ICONINFORMATION, plat::MB_ICONINFORMATION);
  // Every dialog was left without saving, so the file is unchanged.
  EXPECT_EQ(load(path), full);
}

TEST_F(AreaTabTest, WrongFormatAndReadOnlyFiles) {
  ASSERT_TRUE(plat::createDirectory(L"C:\\Tables\\Old"));
  // The first line differs from kHeader even when case is ignored, so this file reads as
  // WrongFormat.
  std::ofstream(*plat::resolveForCreate(L"C:\\Tables\\Old\\bad.atb"), std::ios::binary) << "KORA CAD table\r\n(1 )\r\n";
  const std::wstring readOnly = L"C:\\Tables\\Old\\locked.atb";
  saveSample(readOnly);
  ASSERT_TRUE(plat::setAttributes(readOnly, plat::FILE_ATTRIBUTE_READONLY));

  plat::scripted::answerNextFileDialog(L"C:\\Tables\\Old\\bad.atb");
  plat::scripted::onNextWindow(
      [&](Ui& ui) {
        // A file in the wrong format can still be written, so editing stays enabled.
        EXPECT_TRUE(ui.enabled(kEdit));
        plat::scripted::answerNextFileDialog(readOnly);
        ui.click(kRechoose);
        // The read-only file fails the writability check, so editing is disabled.
        EXPECT_FALSE(ui.enabled(kEdit));
        ui.snapshot();
        ui.click(plat::IDOK);
      },
      L"#3022");
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"\"C:\\\\Tables\\\\Old\\\\locked.atb\"");
  const auto& boxes = plat::scripted::shownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // Only the wrong-format file brings a box; choosing the read-only file shows none.
  EXPECT_EQ(boxes[0].text, L"所選取的檔案格式不符");
  // The second file dialog starts in the folder of the file picked before, not in KCADUSR.
  EXPECT_EQ(plat::scripted::shownCommonDialogs().back().initialFolder, L"C:\\Tables\\Old\\");
}

// Each dialog passes its own topic to the LISP function chhlp defined in SetUp. show prints a LISP
// string, so each topic comes back with its quotes.
TEST_F(AreaTabTest, HelpButtonsCallChhlpWithTheirTopics) {
  saveSample(L"C:\\Tables\\t.atb");
  plat::scripted::answerNextFileDialog(L"C:\\Tables\\t.atb");
  std::vector<std::wstring> topics;
  auto help = [&](Ui& ui) {
    ui.click(kHelp);
    topics.push_back(show(L"helpTopic"));
  };
  plat::scripted::onNextWindow([&](Ui& ui) { help(ui), ui.click(kEdit); }, L"#3022");
  plat::scripted::onNextWindow([&](Ui& ui) { help(ui), ui.click(kSegments); }, L"#103");
  plat::scripted::onNextWindow(help, L"#3020");
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"nil");
  plat::scripted::onNextWindow(help, L"#3023");
  // A file that does not exist still opens the viewer, which is all this scene needs to reach its
  // help button.
  show(L"(k_SpcTblView \"C:\\\\Tables\\\\none.txt\")");
  EXPECT_EQ(topics, (std::vector<std::wstring>{L"\"4spc0061\"", L"\"4spc00621\"", L"\"4spc00641\"", L"\"4spc00631\""}));
}

TEST_F(AreaTabTest, ResultViewerListsTheFileAndAnswersTheChosenAction) {
  // The file is Big5 with CR LF line ends except the last line, which ends in LF alone. The list
  // shows every line without its line end, and the blank line is kept as an empty item.
  std::ofstream(*plat::resolveForCreate(L"C:\\Tables\\result.txt"), std::ios::binary)
      << plat::fromWide(950, L"樓層  面積(m2)  面積(坪)\r\n1F    120.50    36.45\r\n\r\n合計  120.50    36.45\n");
  struct Case {
    std::function<void(Ui&)> act;
    int code;
  } cases[] = {
      {[](Ui& ui) { ui.click(kPlace); }, 99},
      {[](Ui& ui) { ui.press(plat::VK_RETURN); }, 99},
      {[](Ui& ui) { ui.click(kSaveText); }, 98},
      {[](Ui& ui) { ui.click(plat::IDCANCEL); }, 0},
      {[](Ui& ui) { ui.close(); }, 0},
  };
  for (const Case& c : cases) {
    plat::scripted::onNextWindow(
        [&](Ui& ui) {
          EXPECT_EQ(ui.window().text(), L"面積表計算結果");
          EXPECT_EQ(ui.items(kResultList), (std::vector<std::wstring>{L"樓層  面積(m2)  面積(坪)", L"1F    120.50    36.45",
                                                                       L"", L"合計  120.50    36.45"}));
          c.act(ui);
        },
        L"#3023");
    EXPECT_EQ(eval(L"(k_SpcTblView \"C:\\\\Tables\\\\result.txt\")").asInt(), c.code);
  }
  // A missing file: an empty list, the buttons as usual.
  plat::scripted::onNextWindow(
      [](Ui& ui) {
        // A missing file gives an empty list, but the viewer still answers the button pressed.
        EXPECT_TRUE(ui.items(kResultList).empty());
        ui.click(kSaveText);
      },
      L"#3023");
  EXPECT_EQ(show(L"(k_SpcTblView \"C:\\\\Tables\\\\missing.txt\")"), L"98");
}

TEST_F(AreaTabTest, ViewerWithoutATextAnswersZeroAndShowsNothing) {
  // Each call here has no string as its first argument, so it answers 0 before any window could
  // open. This scene must therefore never run.
  plat::scripted::onNextWindow([](Ui&) { ADD_FAILURE() << "a window opened"; });
  for (const wchar_t* call : {L"(k_SpcTblView 5)", L"(k_SpcTblView)", L"(k_SpcTblView nil \"a\")"})
    EXPECT_EQ(show(call), L"0") << plat::utf8(call);
  // The one scene is still pending, as expected, and is cleared here so TearDown does not report
  // it.
  EXPECT_EQ(plat::scripted::pendingScenes(), 1u);
  plat::scripted::clearScenes();
}

// The layouts kcsetup installs in the user folder are offered by the file selection, read as
// this module writes them (byte for byte), and fit every rule of the file.
TEST_F(AreaTabTest, InstalledLayoutsAreOfferedAndReadBackExactly) {
  const std::wstring folder = L"C:\\KORA_CAD\\Usr\\";
  const std::vector<std::wstring> names{L"公共設施面積表.ATB", L"各層面積表.ATB", L"面積計算總表.ATB"};
  for (const std::wstring& name : names) {
    SCOPED_TRACE(plat::utf8(name));
    const SpcTbLayout layout = load(folder + name);
    // formatAtb must reproduce each installed file exactly, so a save of an unchanged layout
    // rewrites the same bytes.
    EXPECT_EQ(formatAtb(layout, 950), bytesOf(folder + name));
    EXPECT_EQ(firstUnfitCell(layout, 950), -1);
    EXPECT_GE(layout.segmentCount(), 8);
    EXPECT_FALSE(layout.cell(0, 0).empty());
  }
  // KCADUSR now points at the install folder, and the session restarts so the module reads the
  // folder again when it loads.
  plat::reg::Key::create(plat::reg::Root::CurrentUser, kc::kInstallKey)->setString(L"KCADUSR", folder);
  restartSession();
  ASSERT_TRUE(session().loadModule(L"kcCore"));
  ASSERT_TRUE(session().loadModule(L"kcAreaTab"));
  plat::scripted::onNextWindow(
      [&](Ui& ui) {
        auto items = ui.items(plat::IDC_FILE_LIST);
        for (const std::wstring& name : names) EXPECT_NE(std::find(items.begin(), items.end(), name), items.end());
        ui.select(plat::IDC_FILE_LIST, std::wstring(L"各層面積表.ATB"));
        ui.click(plat::IDOK);
      },
      L"開啟/新增積計算表");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(plat::IDOK); }, L"#3022");
  // The file was picked as ".ATB", but atbPath always appends lower-case ".atb" to the base name.
  EXPECT_EQ(show(L"(k_SpcTbl)"), L"\"C:\\\\KORA_CAD\\\\Usr\\\\各層面積表.atb\"");
}

}  // namespace
}  // namespace areatab
