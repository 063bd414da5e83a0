// Scroll bars as a person uses them: the thumb's size, the arrows, the track, dragging the thumb,
// the mouse wheel and the scripted user's scroll; and combo boxes' drop-down lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dialog.h"
#include "platform/image_files.h"
#include "platform/rcscript.h"
#include "platform/scripted_user.h"

namespace {

using plat::scripted::Ui;

const char* kScript = R"(
200 DIALOGEX 0, 0, 220, 200
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "捲動"
FONT 9, "新細明體"
BEGIN
    LISTBOX         20, 7, 7, 80, 100, LBS_NOTIFY | WS_VSCROLL | WS_BORDER
    CONTROL         "", 21, "LineNumberEdit", ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, 100, 7, 110, 60, WS_EX_CLIENTEDGE
    COMBOBOX        22, 100, 80, 60, 80, CBS_DROPDOWN | WS_VSCROLL
    LTEXT           "說明", 23, 100, 100, 60, 10
    LISTBOX         24, 100, 120, 80, 40, WS_BORDER
    PUSHBUTTON      "取消", 2, 160, 180, 50, 14
END
)";

class ScrollingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::parseResourceScript(kScript, "scrolling.rc", set_);
    set_.moduleName = L"scrolling";
    plat::joinResourceChain(&set_);
    plat::scripted::clearScenes();
  }
  void TearDown() override {
    plat::leaveResourceChain(&set_);
    plat::scripted::clearScenes();
  }
  // Runs the dialog with one scene acting on it.
  void run(plat::scripted::Scene scene) {
    plat::scripted::onNextWindow(std::move(scene));
    plat::Dialog dialog(200);
    dialog.doModal();
  }
  plat::ResourceSet set_;
};

// A list box of 21 values sized to show 11 of them.
plat::ListBox& fillList(Ui& ui) {
  auto& list = dynamic_cast<plat::ListBox&>(ui.control(20));
  for (int i = 0; i < 21; ++i) list.addString(L"值 " + std::to_wstring(i));
  plat::Rect r = list.rect();
  int frame = r.height() - list.clientRect().height();
  list.move({r.left, r.top, r.right, r.top + 11 * list.itemHeight() + frame});
  return list;
}

// A point of the dialog's client area at the middle of a rectangle of a control's window.
plat::Point dialogPoint(Ui& ui, plat::Window& control, plat::Rect inWindow) {
  plat::Rect area = control.clientArea();
  plat::Point client{(inWindow.left + inWindow.right) / 2 - area.left, (inWindow.top + inWindow.bottom) / 2 - area.top};
  return ui.window().screenToClient(control.clientToScreen(client));
}

plat::ScrollBarParts partsOf(plat::Window& w) {
  w.updateScrollBars();
  return plat::scrollBarParts(w.scrollBarRect(plat::SB_VERT), true, w.scrollInfo(plat::SB_VERT));
}

TEST_F(ScrollingTest, AListOfTwentyOneInElevenRowsScrollsByArrowTrackThumbAndWheel) {
  run([](Ui& ui) {
    plat::ListBox& list = fillList(ui);
    plat::ScrollBarParts parts = partsOf(list);
    ASSERT_TRUE(list.hasScrollBar(plat::SB_VERT));
    double share = double(parts.thumb.height()) / parts.track.height();
    EXPECT_NEAR(share, 11.0 / 21.0, 0.05);

    ui.clickAt(dialogPoint(ui, list, parts.lineDown));
    EXPECT_EQ(list.topIndex(), 1);  // the down arrow shows the next item
    ui.clickAt(dialogPoint(ui, list, parts.lineUp));
    EXPECT_EQ(list.topIndex(), 0);
    parts = partsOf(list);
    ui.clickAt(dialogPoint(ui, list, {parts.track.left, parts.track.bottom - 3, parts.track.right, parts.track.bottom - 1}));
    EXPECT_EQ(list.topIndex(), 10);  // a click below the thumb turns a page: the end here

    ui.scroll(20, 0);
    EXPECT_EQ(list.topIndex(), 0);
    ui.scroll(20, 100);  // past the end: the last item shows on the last row
    EXPECT_EQ(list.topIndex(), 10);
    EXPECT_EQ(ui.scrollPosition(20), 10);

    ui.scroll(20, 0);
    parts = partsOf(list);
    plat::Point grab = dialogPoint(ui, list, parts.thumb);
    ui.drag(grab, {grab.x, grab.y + parts.track.height()});
    EXPECT_EQ(list.topIndex(), 10);
    EXPECT_EQ(plat::Window::capture(), nullptr);  // the drag let go of the mouse

    ui.wheel(20, 1);
    EXPECT_EQ(list.topIndex(), 7);  // three lines a notch
    ui.wheel(20, -5);
    EXPECT_EQ(list.topIndex(), 10);
  });
}

TEST_F(ScrollingTest, BarsComeAndGoAsTheContentNeedsThem) {
  run([](Ui& ui) {
    auto& list = dynamic_cast<plat::ListBox&>(ui.control(20));
    list.addString(L"一");
    list.updateScrollBars();
    EXPECT_FALSE(list.hasScrollBar(plat::SB_VERT));  // a list box shows its bar only when needed
    // A multi-line edit made with WS_VSCROLL keeps its bar, without a thumb while all shows.
    auto& edit = dynamic_cast<plat::Edit&>(ui.control(21));
    EXPECT_TRUE(partsOf(edit).thumb.empty());
    EXPECT_TRUE(edit.hasScrollBar(plat::SB_VERT));
  });
}

TEST_F(ScrollingTest, AMultiLineEditOfThirtyLinesScrollsByTheWheel) {
  run([](Ui& ui) {
    std::wstring lines;
    for (int i = 1; i <= 30; ++i) lines += std::to_wstring(i) + L"*2\r\n";
    ui.control(21).setText(lines);
    auto& edit = dynamic_cast<plat::Edit&>(ui.control(21));
    plat::ScrollBarParts parts = partsOf(edit);
    EXPECT_FALSE(parts.thumb.empty());
    EXPECT_LT(parts.thumb.height(), parts.track.height() / 2);
    ui.wheel(21, -2);
    EXPECT_EQ(edit.firstVisibleLine(), 6);
    ui.wheel(21, 1);
    EXPECT_EQ(edit.firstVisibleLine(), 3);
    // What the bar shows is what the edit shows: line 4 at the top of the gutter.
    plat::Bitmap before = ui.snapshot();
    ui.scroll(21, 0);
    EXPECT_NE(ui.snapshot().pixels(), before.pixels());
  });
}

TEST_F(ScrollingTest, ScrollOnAControlThatCannotScrollSaysSo) {
  struct Case {
    int id;
    const char* words;
  } cases[] = {{23, "control 23 (Static) has no scroll bar"}, {24, "control 24 (ListBox) has no scroll bar"},
               {2, "control 2 (Button) has no scroll bar"}};
  for (const Case& c : cases)
    run([&](Ui& ui) {
      auto* list = dynamic_cast<plat::ListBox*>(&ui.control(24));
      for (int i = 0; i < 30; ++i) list->addString(L"項");  // many items, but made without WS_VSCROLL
      try {
        ui.scroll(c.id, 3);
        ADD_FAILURE() << "no error for control " << c.id;
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
      }
    });
}

TEST_F(ScrollingTest, AComboBoxDropsItsListWithAScrollBarAndPicksFromIt) {
  run([](Ui& ui) {
    auto& combo = dynamic_cast<plat::ComboBox&>(ui.control(22));
    for (int i = 0; i <= 8; ++i) combo.addString(i ? L"0." + std::wstring(i, L'0') : L"0");
    for (int i = 0; i < 12; ++i) combo.addString(L"第 " + std::to_wstring(i));
    // The box is one line high; its resource height is the open list's.
    EXPECT_LT(combo.rect().height(), 30);
    plat::Bitmap closed = ui.snapshot();
    ui.dropDown(22);
    ASSERT_TRUE(combo.droppedDown());
    plat::ListBox* list = combo.dropList();
    list->updateScrollBars();
    EXPECT_TRUE(list->hasScrollBar(plat::SB_VERT));
    ui.scroll(22, 0);  // the box's own bar is its list's
    ui.wheel(22, -3);
    EXPECT_GT(list->topIndex(), 0);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kc-scrolling-shots";
    std::filesystem::remove_all(dir);
    plat::scripted::setSnapshotFolder(dir);
    std::filesystem::path shot = ui.saveSnapshot(L"清單");
    plat::scripted::setSnapshotFolder({});
    EXPECT_EQ(shot.filename(), "001-捲動-清單.png");
    EXPECT_NE(plat::readPng(shot).pixels(), closed.pixels());  // the open list is in the picture
    std::filesystem::remove_all(dir);
    // A click on an item picks it and closes the list.
    ui.select(22, 8);
    EXPECT_FALSE(combo.droppedDown());
    EXPECT_EQ(combo.text(), L"0.00000000");
    // A click elsewhere closes an open list without picking, and does nothing else.
    ui.dropDown(22);
    ui.click(2);
    EXPECT_TRUE(ui.window().exists());
    EXPECT_FALSE(combo.droppedDown());
    EXPECT_EQ(combo.curSel(), 8);
  });
}

}  // namespace
