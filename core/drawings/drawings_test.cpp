// The drawing list, the preview dialog and the folder picker through the host, with drawings
// saved by real CAD releases (../shared/fixtures/dwg) where that folder is beside the checkout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drawings/drawing_folder.h"
#include "platform/codepage.h"
#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

namespace fs = std::filesystem;
using plat::scripted::Ui;

// The control ids of the drawing list box and the preview area, the same numbers the dialog uses.
constexpr int kDrawings = 212, kPreview = 2007;
const fs::path kFixtures = fs::path(KORA_FIXTURES) / "dwg";

// Before each test, every scripted scene and all recorded UI state are cleared, then kcCore is
// loaded.
class Drawings : public kctest::HostTest {
 protected:
  Drawings() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    plat::scripted::clearScenes();
    plat::scripted::reset();
    ASSERT_TRUE(session().loadModule(L"kcCore"));
  }
  void TearDown() override {
    // Each scene given to onNextWindow is used up when its window opens, so a leftover one means
    // that dialog never appeared.
    EXPECT_EQ(plat::scripted::pendingScenes(), 0u) << "a dialog the test expected did not open";
    plat::scripted::clearScenes();
    HostTest::TearDown();
  }
  // The tests put files under drive('c') or drive('d') and then name them as "C:\…" or "d:/…" in
  // LISP calls.
  fs::path drive(char letter) { return machine_->root() / (std::string("drive_") + letter); }
  void put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // Binary, so version tags and the byte-order mark are written byte for byte.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // A real drawing copied into the machine; false when the fixtures are not there.
  bool copyFixture(const std::string& name, const fs::path& to) {
    if (!fs::exists(kFixtures / name)) return false;
    fs::create_directories(to.parent_path());
    fs::copy_file(kFixtures / name, to, fs::copy_options::overwrite_existing);
    return true;
  }
};

// What the preview area shows: its colours inside the white frame.
struct PreviewLook {
  // Starts true and is ANDed with every pixel checked, so a single non-white pixel makes it false.
  bool whiteFrame = true;
  int nonBlack = 0;  // pixels of the drawing's picture inside the frame
};

PreviewLook lookAt(Ui& ui) {
  plat::Bitmap shot = ui.snapshot();
  plat::Rect client = ui.window().clientArea();
  // The control's rectangle is relative to the client area; it is shifted into snapshot
  // coordinates, then shrunk by one pixel to where paintPreview draws its white rectangle.
  plat::Rect frame = ui.control(kPreview).rect().offset(client.left, client.top).inflate(-1, -1);
  PreviewLook look;
  // Only the top and bottom rows of the frame are checked.
  for (int x = frame.left; x < frame.right; ++x)
    look.whiteFrame &= shot.at(x, frame.top) == plat::rgb(255, 255, 255) &&
                       shot.at(x, frame.bottom - 1) == plat::rgb(255, 255, 255);
  for (int y = frame.top + 1; y < frame.bottom - 1; ++y)
    for (int x = frame.left + 1; x < frame.right - 1; ++x) look.nonBlack += shot.at(x, y) != 0;
  return look;
}

TEST_F(Drawings, ListOpensTheNormalisedFolderAndReturnsTheChosenPath) {
  fs::path folder = drive('d') / "work" / "case1";
  // Release tags at or below the preview limit, so here only the names matter.
  put(folder / "plan.dwg", "AC1009 old drawing");
  put(folder / "elev.dwg", "AC1009");
  put(folder / "_site.dwg", "AC1009");
  put(folder / "notes.txt", "x");
  // A folder named like a drawing, which must not appear in the list.
  fs::create_directories(folder / "old.dwg");  // a folder, not a drawing
  std::wstring title;
  std::vector<std::wstring> names;
  // Runs when dialog 257 opens; the title and items are recorded before plan.dwg is chosen and
  // button 1, OK, is clicked.
  plat::scripted::onNextWindow([&](Ui& ui) {
    title = ui.window().text();
    names = ui.items(kDrawings);
    EXPECT_EQ(ui.selection(kDrawings), 0);
    ui.select(kDrawings, L"plan.dwg");
    ui.click(1);
  }, L"#257");
  // A printed LISP string doubles each backslash, so this is the path d:\work\case1\plan.dwg.
  EXPECT_EQ(show(L"(k_dwglist \"d:/work/case1\")"), L"\"d:\\\\work\\\\case1\\\\plan.dwg\"");
  EXPECT_EQ(title, L"d:\\work\\case1\\");
  // The enumeration order, not the order the files were written in.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"elev.dwg", L"plan.dwg", L"_site.dwg"}));  // NTFS order
}

TEST_F(Drawings, EmptyFolderShowsOneDisabledEntryAndCanOnlyBeCancelled) {
  fs::create_directories(drive('c') / "empty");
  plat::scripted::onNextWindow([&](Ui& ui) {
    EXPECT_EQ(ui.items(kDrawings), (std::vector<std::wstring>{L"*資料夾中沒有任何圖檔*"}));
    EXPECT_FALSE(ui.enabled(kDrawings));
    EXPECT_FALSE(ui.enabled(1));
    // With OK disabled, Return leaves the dialog open; only Cancel (button 2) ends it.
    ui.press(plat::VK_RETURN);  // the disabled OK does nothing
    EXPECT_FALSE(ui.dialog()->ended());
    ui.click(2);
  }, L"C:\\empty\\");
  EXPECT_EQ(show(L"(k_dwglist \"C:\\\\empty\")"), L"nil");
  // A non-string argument gives nil without opening any dialog.
  EXPECT_EQ(show(L"(k_dwglist 5)"), L"nil");
}

TEST_F(Drawings, PreviewFollowsTheSelection) {
  fs::path folder = drive('c') / "case";
  put(folder / "a_old.dwg", "AC1009");
  // The fixture, named to sort second, is selected below so that the preview repaints.
  if (!copyFixture("2000_entities-2d.dwg", folder / "b_plan.dwg")) GTEST_SKIP() << "no fixtures";
  PreviewLook old, plan;
  plat::scripted::onNextWindow([&](Ui& ui) {
    old = lookAt(ui);
    ui.select(kDrawings, 1);
    plan = lookAt(ui);
  }, L"#257");
  show(L"(k_dwglist \"C:\\\\case\")");
  EXPECT_TRUE(old.whiteFrame);
  EXPECT_EQ(old.nonBlack, 0);  // release 11: no preview
  EXPECT_TRUE(plan.whiteFrame);
  // More than 100 pixels, so that a few stray pixels do not count as a picture.
  EXPECT_GT(plan.nonBlack, 100);
}

// A drawing saved by the host is DXF text under a ".dwg" name; its THUMBNAILIMAGE is the preview.
TEST_F(Drawings, DrawingSavedByTheHostShowsItsPreview) {
  fs::create_directories(drive('c') / "saved");
  eval(L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 40.0 30.0 0.0)))"
       L"(entmake '((0 . \"CIRCLE\") (10 20.0 15.0 0.0) (40 . 10.0)))");
  // Saves the drawing in 2018 format under a ".dwg" name.
  eval(L"(command \"SAVEAS\" \"2018\" \"C:\\\\saved\\\\a_plan\")");
  eval(L"(command \"SAVEAS\" \"2000\" \"C:\\\\saved\\\\b_plan\")");
  // The saved file is DXF text, so it passes the group-code check.
  EXPECT_TRUE(core::isPreviewable(L"C:\\saved\\a_plan.dwg"));
  PreviewLook r2018, r2000;
  plat::scripted::onNextWindow([&](Ui& ui) {
    r2018 = lookAt(ui);
    ui.select(kDrawings, 1);
    r2000 = lookAt(ui);
  }, L"#257");
  show(L"(k_dwglist \"C:\\\\saved\")");
  EXPECT_TRUE(r2018.whiteFrame);
  EXPECT_GT(r2018.nonBlack, 100);
  EXPECT_TRUE(r2000.whiteFrame);
  EXPECT_GT(r2000.nonBlack, 100);
}

struct ViewCase {
  const char* fixture;
  bool picture;
};

class DrawingViews : public Drawings, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(DrawingViews, ShowTheStoredPreviewOrABlackArea) {
  if (!copyFixture(GetParam().fixture, drive('c') / "dwg" / GetParam().fixture)) GTEST_SKIP() << "no fixtures";
  std::wstring path = L"C:\\dwg\\" + plat::fromUtf8(GetParam().fixture);
  PreviewLook look;
  plat::scripted::onNextWindow([&](Ui& ui) { look = lookAt(ui); ui.click(1); }, path);
  // path.substr(0, 2) is "C:"; the rest of the string doubles its backslashes for LISP.
  EXPECT_EQ(show(L"(k_dwgview \"" + path.substr(0, 2) + L"\\\\dwg\\\\" + plat::fromUtf8(GetParam().fixture) + L"\")"), L"nil");
  EXPECT_TRUE(look.whiteFrame);
  // A picture is expected only in the cases marked true.
  EXPECT_EQ(look.nonBlack > 0, GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DrawingViews,
                         ::testing::Values(ViewCase{"r11_entities-2d.dwg", false}, ViewCase{"r14_v.dwg", true},
                                           ViewCase{"2004_Point.dwg", true}, ViewCase{"2013_Text.dwg", true},
                                           ViewCase{"2018_Line.dwg", false},
                                           ViewCase{"2018_Constraints.dwg", false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Drawings, MissingOrTruncatedDrawingLeavesTheAreaBlack) {
  // The tag "AC1015" passes the version check, so the preview reader is called on bytes that hold
  // no picture; the area must still be black.
  put(drive('c') / "bad.dwg", "AC1015\x01\x02");
  // The missing file cannot be opened, so isPreviewable is false and only black and the frame are
  // painted.
  for (const wchar_t* path : {L"C:\\bad.dwg", L"C:\\missing.dwg"}) {
    PreviewLook look;
    plat::scripted::onNextWindow([&](Ui& ui) { look = lookAt(ui); }, path);
    // Replaces the single backslash after "C:" with the doubled one the LISP string needs.
    show(L"(k_dwgview \"" + std::wstring(path).replace(2, 1, L"\\\\") + L"\")");
    EXPECT_TRUE(look.whiteFrame);
    EXPECT_EQ(look.nonBlack, 0);
  }
}

TEST_F(Drawings, PreviewableMeansAVersionTagAfter1011OrDxf) {
  put(drive('c') / "r12.dwg", "AC1009");
  put(drive('c') / "r13.dwg", "AC1012");
  put(drive('c') / "short.dwg", "AC10");
  put(drive('c') / "text.dwg", "ACxxxx");
  // A byte-order mark, two spaces, then the group code 0.
  put(drive('c') / "dxf.dwg", "\xEF\xBB\xBF  0\r\nSECTION\r\n");
  put(drive('c') / "words.dwg", "hello");
  EXPECT_FALSE(core::isPreviewable(L"C:\\r12.dwg"));
  EXPECT_TRUE(core::isPreviewable(L"C:\\r13.dwg"));
  EXPECT_FALSE(core::isPreviewable(L"C:\\short.dwg"));
  EXPECT_FALSE(core::isPreviewable(L"C:\\text.dwg"));
  EXPECT_TRUE(core::isPreviewable(L"C:\\dxf.dwg"));  // a DXF: the reader looks for its preview
  EXPECT_FALSE(core::isPreviewable(L"C:\\words.dwg"));
  // A file that does not exist is not previewable.
  EXPECT_FALSE(core::isPreviewable(L"C:\\none.dwg"));
}

TEST_F(Drawings, FolderPickerReturnsTheChosenFolder) {
  fs::create_directories(drive('c') / "KORA_CAD" / "Pop");
  plat::scripted::onNextWindow([](Ui& ui) {
    ui.selectPath(plat::IDC_BROWSE_TREE, {L"C:", L"KORA_CAD", L"Pop"});
    ui.click(1);
  }, L"瀏覽資料夾");
  EXPECT_EQ(show(L"(k_seldir \"選擇資料夾\" \"C:\\\\KORA_CAD\")"), L"\"C:\\\\KORA_CAD\\\\Pop\"");
  // The last recorded common dialog shows the kind, title and initial folder the picker was given.
  const auto& shown = plat::scripted::shownCommonDialogs();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().kind, L"folder");
  EXPECT_EQ(shown.back().title, L"選擇資料夾");
  EXPECT_EQ(shown.back().initialFolder, L"C:\\KORA_CAD");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(2); }, L"瀏覽資料夾");
  // Cancelling gives nil.
  EXPECT_EQ(show(L"(k_seldir \"選擇資料夾\")"), L"nil");
  // With no title, no dialog opens and the result is nil.
  EXPECT_EQ(show(L"(k_seldir)"), L"nil");
  EXPECT_EQ(show(L"(k_docname)"), L"nil");
}

}  // namespace
