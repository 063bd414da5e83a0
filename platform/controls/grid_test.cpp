// The grid control in a dialog, driven by the scripted user: editing cells in place by typing,
// numeric cells, what an edit cannot hold, moving and scrolling to the focused cell, clicks on
// cells, the parent's notification, and how it looks.
#include "platform/grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/dialog.h"
#include "platform/rcscript.h"
#include "platform/scripted_user.h"

namespace {

using plat::scripted::Ui;

const char* kScript = R"(
201 DIALOGEX 0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "表格"
FONT 9, "新細明體"
BEGIN
    DEFPUSHBUTTON   "確 定", 1, 144, 100, 48, 14
END
)";

constexpr int kGrid = 40;
constexpr plat::Color kYellow = plat::rgb(255, 255, 224);

class GridDialog : public plat::Dialog {
 public:
  GridDialog() : Dialog(201) {}
  plat::Grid* grid = nullptr;
  std::vector<plat::GridCell> edited;
  std::wstring firstAtOK;  // cell (1, 1) when OK was pressed

 protected:
  bool onInitDialog() override {
    grid = addControl<plat::Grid>(kGrid, L"", {10, 10, 250, 150}, plat::WS_BORDER | plat::WS_TABSTOP);
    grid->setColumnCount(6);
    grid->setRowCount(8);
    grid->setFixedRowCount(1);
    grid->setFixedColumnCount(1);
    grid->setColumnWidth(0, 40);
    for (int c = 1; c < 6; ++c) grid->setColumnWidth(c, 90);
    grid->setBackground(kYellow);
    for (int c = 1; c < 6; ++c) grid->setCellText(0, c, std::to_wstring(c));
    grid->setCellText(1, 1, L"舊");
    grid->setCellText(2, 1, L"8");
    grid->setCellKind(2, 1, plat::GridCellKind::Numeric);
    grid->setFocusCell({1, 1});
    onNotification(plat::GVN_ENDLABELEDIT, kGrid,
                   [this](plat::Notification& n) { edited.push_back({n.item, n.subItem}); });
    grid->setFocus();
    return false;
  }
  void onOK() override {
    firstAtOK = grid->cellText(1, 1);
    Dialog::onOK();
  }
};

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::parseResourceScript(kScript, "grid.rc", set_);
    set_.moduleName = L"grid";
    plat::joinResourceChain(&set_);
    plat::scripted::clearScenes();
  }
  void TearDown() override {
    plat::leaveResourceChain(&set_);
    plat::scripted::clearScenes();
  }
  // Runs the dialog with a scene acting on its grid.
  std::unique_ptr<GridDialog> run(std::function<void(Ui&, plat::Grid&)> scene) {
    auto dialog = std::make_unique<GridDialog>();
    plat::scripted::onNextWindow([&](Ui& ui) {
      scene(ui, dynamic_cast<plat::Grid&>(ui.control(kGrid)));
      if (!ui.dialog()->ended()) ui.close();
    });
    dialog->doModal();
    return dialog;
  }
  plat::ResourceSet set_;
};

TEST_F(GridTest, TypingEditsTheFocusedCellInPlace) {
  auto dialog = run([](Ui& ui, plat::Grid& g) {
    ui.type(kGrid, L"新的");  // typing replaces the text
    EXPECT_TRUE(g.editing());
    EXPECT_EQ(g.cellText(1, 1), L"舊");
    ui.press(plat::VK_RETURN);  // Enter ends the edit and stays in the dialog
    EXPECT_FALSE(ui.dialog()->ended());
    EXPECT_EQ(g.cellText(1, 1), L"新的");

    ui.press(plat::VK_RIGHT);
    ui.type(kGrid, L"丟掉");
    ui.press(plat::VK_ESCAPE);  // Escape drops the edit, and the dialog stays
    EXPECT_FALSE(ui.dialog()->ended());
    EXPECT_EQ(g.cellText(1, 2), L"");

    ui.press(plat::VK_LEFT);
    ui.press(0x71);  // F2 edits the text as it stands
    ui.type(kGrid, L"X");
    ui.press(plat::VK_BACK);
    ui.type(kGrid, L"Y\nZ");  // a line break cannot enter a cell: Enter ends the edit
    EXPECT_EQ(g.cellText(1, 1), L"新的Y");
    EXPECT_TRUE(g.editing());  // "Z" began the next edit
    ui.type(kGrid, L"w");
    ui.click(plat::IDOK);  // leaving the grid keeps the edit
  });
  EXPECT_EQ(dialog->firstAtOK, L"Zw");
  EXPECT_EQ(dialog->edited, (std::vector<plat::GridCell>{{1, 1}, {1, 1}, {1, 1}}));
}

TEST_F(GridTest, NumericCellsTakeOnlyANumber) {
  run([](Ui& ui, plat::Grid& g) {
    ui.press(plat::VK_DOWN);
    ui.type(kGrid, L"a1b2.5\n");
    EXPECT_EQ(g.cellText(2, 1), L"12.5");
    ui.type(kGrid, L"-\n");  // not a number: the old one stays
    EXPECT_EQ(g.cellText(2, 1), L"12.5");
    ui.press(plat::VK_DELETE);
    EXPECT_EQ(g.cellText(2, 1), L"12.5");
  });
}

TEST_F(GridTest, FocusStaysOnOrdinaryCellsAndScrollsIntoView) {
  run([](Ui& ui, plat::Grid& g) {
    ui.press(plat::VK_UP);
    ui.press(plat::VK_LEFT);
    EXPECT_EQ(g.focusCell(), (plat::GridCell{1, 1}));
    EXPECT_FALSE(g.cellRect({1, 1}).empty());
    for (int i = 0; i < 9; ++i) ui.press(plat::VK_RIGHT), ui.press(plat::VK_DOWN);
    EXPECT_EQ(g.focusCell(), (plat::GridCell{7, 5}));
    const plat::Rect client = g.clientRect();
    const plat::Rect shown = g.cellRect({7, 5});
    EXPECT_FALSE(shown.empty());
    EXPECT_LE(shown.right, client.right);
    EXPECT_TRUE(g.cellRect({1, 1}).empty());  // scrolled away
    EXPECT_FALSE(g.cellRect({0, 0}).empty());  // the fixed corner stays
    EXPECT_FALSE(g.cellRect({0, 5}).empty());  // and the heading of the column shown

    // A click on a fixed cell moves nothing; a click on an ordinary one focuses it.
    const plat::Rect place = g.rect(), area = g.clientArea();
    auto clickCell = [&](plat::GridCell cell) {
      const plat::Rect r = g.cellRect(cell);
      ui.clickAt({place.left + area.left + r.left + 4, place.top + area.top + r.top + 4});
    };
    clickCell({0, 5});
    EXPECT_EQ(g.focusCell(), (plat::GridCell{7, 5}));
    clickCell({6, 0});
    EXPECT_EQ(g.focusCell(), (plat::GridCell{7, 5}));
    clickCell({5, 5});
    EXPECT_EQ(g.focusCell(), (plat::GridCell{5, 5}));
  });
}

TEST_F(GridTest, OrdinaryCellsShowTheBackgroundColour) {
  run([](Ui& ui, plat::Grid& g) {
    plat::Bitmap shot = ui.snapshot();  // the window with its frame
    const plat::Rect window = ui.window().screenRect();
    const plat::Rect empty = g.cellRect({3, 2}), fixed = g.cellRect({0, 2});
    auto pixel = [&](plat::Rect r) {
      const plat::Point p = g.clientToScreen({r.left + r.width() / 2, r.bottom - 3});
      return shot.at(p.x - window.left, p.y - window.top);
    };
    EXPECT_EQ(pixel(empty), kYellow);
    EXPECT_NE(pixel(fixed), kYellow);
  });
}

}  // namespace
