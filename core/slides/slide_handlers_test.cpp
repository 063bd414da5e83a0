// kcCore's slide functions through the host: blocks written as slides (and read back by netpbm's
// sldtoppm), extents, slide headers, slides and library slides drawn into an image tile, and the
// slide window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "platform/controls.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

using plat::scripted::Ui;

// These helpers write little-endian words, an eight-byte vector record and a colour record (the
// colour byte, then 0xFF), in the same forms slideFile writes.
std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string vector(int x1, int y1, int x2, int y2) { return le16(x1) + le16(y1) + le16(x2) + le16(y2); }
std::string colour(int c) { return {static_cast<char>(c), '\xFF'}; }

// A slide of the given records, as the test's own generator lays them out.
std::string slide(const std::string& records) {
  // Uses the same 31-byte header layout slideFile writes, closed by the end bytes 0x00 0xFC.
  std::string s("AutoCAD Slide\r\n\x1a\0\x56\x02", 19);
  return s + le16(573) + le16(413) + le16(13873232 & 0xFFFF) + le16(13873232 >> 16) + le16(2) + le16(0x1234) +
         records + le16(0xFC00);
}

// Every record kind the reader takes: colours, vectors, a solid fill, a common-endpoint vector
// and an offset vector.
std::string everyRecordKind() {
  std::string r = colour(1) + vector(0, 300, 573, 300);
  // The fill record: its word, a count of 4 and a zero word. Then each vertex follows as a zero
  // word plus x and y, with six zero bytes after the last vertex.
  r += colour(3) + le16(0xFD00) + le16(4) + le16(0);
  for (auto [x, y] : {std::pair{100, 100}, {200, 100}, {200, 200}, {100, 200}}) r += le16(0) + le16(x) + le16(y);
  r += std::string(6, '\0');
  r += colour(5) + vector(400, 50, 400, 60);  // the current point becomes (400, 50)
  r += std::string("\x00\xFE\x64", 3);  // to (400, 150)
  r += std::string("\x64\xFB\x00\x00\x00", 5);  // from (400, 150) to (500, 150)
  return r;
}

// Builds a library holding one slide: a 32-byte header, then a 36-byte entry (the name padded to
// 32 plus a four-byte offset), then 36 zero bytes. The slide begins at 32 + 72 = 104, the offset
// the entry records.
std::string library(const std::string& name, const std::string& slideBytes) {
  std::string lib("AutoCAD Slide Library 1.0\r\n\x1a", 28);
  lib.resize(32, '\0');
  std::string entry = name;
  entry.resize(32, '\0');
  const int offset = 32 + 36 * 2;
  lib += entry + le16(offset) + le16(0) + std::string(36, '\0');
  return lib + slideBytes;
}

std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Takes the first static control that carries a picture as the image tile.
plat::Bitmap tileImage(Ui& ui) {
  for (plat::Window* w : ui.window().children())
    if (auto* s = dynamic_cast<plat::Static*>(w); s && !s->picture().empty()) return s->picture();
  return {};
}

class SlideHandlers : public kctest::HostTest {
 protected:
  SlideHandlers() : HostTest(false) {}
  // Block ONE is a single line across (0,0)-(573,413), so a window of those corners maps it at one
  // drawing unit per dot.
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(session().loadModule(L"kcCore"));
    eval(L"(entmake '((0 . \"BLOCK\") (2 . \"ONE\") (70 . 0) (10 0.0 0.0 0.0)))"
         L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 573.0 413.0 0.0)))"
         L"(entmake '((0 . \"ENDBLK\")))");
    support_ = machine_->driveC() / "KORA_CAD" / "Support";
  }
  std::filesystem::path support_;

  // Draws into the image tile of kcad_sld_win with `draw` (LISP using w and h) and returns the
  // tile's picture as the dialog shows it.
  plat::Bitmap drawnTile(const std::wstring& draw) {
    eval(L"(setq id (load_dialog \"kcad.dcl\"))(new_dialog \"kcad_sld_win\" id)");
    eval(L"(setq w (dimx_tile \"slide\") h (dimy_tile \"slide\"))(start_image \"slide\")" + draw + L"(end_image)");
    plat::Bitmap picture;
    // The callback is registered before start_dialog, which shows the dialog and captures the tile
    // while it runs.
    plat::scripted::onNextWindow([&](Ui& ui) { picture = tileImage(ui); });
    eval(L"(start_dialog)");
    return picture;
  }
};

TEST_F(SlideHandlers, Blk2sldWritesTheOneLineSlideAndSldScReadsIt) {
  EXPECT_EQ(show(L"(blk2sld \"ONE\" \"C:\\\\plan.sld\" '(0 0) '(573 413 0))"), L"T");
  std::string bytes = readBytes(machine_->driveC() / "plan.SLD");
  ASSERT_EQ(bytes.size(), 43u);
  EXPECT_EQ(bytes.substr(33, 8), vector(0, 0, 573, 413));
  EXPECT_EQ(show(L"(setq sc (sld_sc \"C:\\\\plan\"))"), L"(573 413 1.38732)");
  EXPECT_EQ(show(L"(rtos (caddr sc) 2 7)"), L"\"1.3873232\"");
  EXPECT_EQ(show(L"(blk2sld \"ONE\" \"C:\\\\plan\" '(0 0) '(573 413))"), L"T");  // plan.SLD again
  std::filesystem::create_directory(machine_->driveC() / "v1.0");
  EXPECT_EQ(show(L"(blk2sld \"ONE\" \"C:\\\\v1.0\\\\plan\" '(0 0) '(573 413))"), L"T");
  std::vector<std::string> names;
  for (const char* folder : {"", "v1.0"})
    for (auto& entry : std::filesystem::directory_iterator(machine_->driveC() / folder))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"plan.SLD", "plan.SLD"})) << "one in C:\\ and one in C:\\v1.0";
  EXPECT_EQ(show(L"(sld_sc \"C:\\\\nothing\")"), L"nil");
}

// A missing block, one corner only, a zero-size window and a numeric file name each return nil,
// and none of them leaves x.SLD behind.
TEST_F(SlideHandlers, WrongArgumentsOrAMissingBlockWriteNothing) {
  for (const wchar_t* call : {L"(blk2sld \"NONE\" \"C:\\\\x\" '(0 0) '(573 413))", L"(blk2sld \"ONE\" \"C:\\\\x\" '(0 0))",
                              L"(blk2sld \"ONE\" \"C:\\\\x\" '(5 5) '(5 5))", L"(blk2sld \"ONE\" 1 '(0 0) '(1 1))",
                              L"(blkext \"NONE\")", L"(blkext 1)"}) {
    EXPECT_EQ(show(call), L"nil") << plat::utf8(call);
  }
  EXPECT_FALSE(std::filesystem::exists(machine_->driveC() / "x.SLD"));
}

// Runs sldtoppm, which must be found on the path, and checks pixels of the P6 image it writes.
TEST_F(SlideHandlers, NetpbmReadsTheSlideAndShowsTheBlock) {
  eval(L"(entmake '((0 . \"BLOCK\") (2 . \"MIX\") (70 . 0) (10 0.0 0.0 0.0)))"
       L"(entmake '((0 . \"CIRCLE\") (10 50.0 50.0 0.0) (40 . 20.0)))"
       L"(entmake '((0 . \"ARC\") (10 50.0 50.0 0.0) (40 . 40.0) (50 . 0.0) (51 . 3.0)))"
       L"(entmake '((0 . \"POINT\") (10 90.0 10.0 0.0)))"
       L"(entmake '((0 . \"LWPOLYLINE\") (90 . 3) (70 . 1) (10 0.0 0.0) (42 . 0.5) (10 100.0 0.0) (10 100.0 100.0)))"
       L"(entmake '((0 . \"ENDBLK\")))");
  EXPECT_EQ(show(L"(blk2sld \"MIX\" \"C:\\\\mix.sld\" '(-10 -10) '(110 110))"), L"T");
  EXPECT_EQ(show(L"(blk2sld \"ONE\" \"C:\\\\one.sld\" '(0 0) '(573 413))"), L"T");
  for (const char* name : {"mix.SLD", "one.SLD"}) {
    auto ppm = std::filesystem::path(machine_->root()) / (std::string(name) + ".ppm");
    std::string command = "sldtoppm " + (machine_->driveC() / name).string() + " > " + ppm.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << name;
    std::istringstream in(readBytes(ppm));
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    std::string pixels((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(magic, "P6");
    ASSERT_EQ(pixels.size(), std::size_t(width) * height * 3);
    auto lit = [&](int x, int y) {  // any channel set in the 3 by 3 pixels around (x, y)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          for (int c = 0; c < 3; ++c)
            if (pixels[(std::size_t(y + dy) * width + x + dx) * 3 + c] != 0) return true;
      return false;
    };
    if (std::string(name) == "one.SLD") {  // the diagonal from the bottom left to the top right
      EXPECT_TRUE(lit(width / 2, height / 2));
      EXPECT_TRUE(lit(width / 4, height * 3 / 4));
      EXPECT_FALSE(lit(width / 4, height / 4));
    } else {  // the polyline's straight right edge, x = 100 in the window -10..110 (413 dots high)
      // The window -10..110 is 120 units both ways, and the height ratio 120/413 governs, so one
      // unit is 413/120 dots. x = 100 is 110 units from the origin, about 378 dots, and y = 50 is
      // 60 units up. Image rows count downward, hence height - 1 - dotY.
      int dotX = 110 * 413 / 120, dotY = 60 * 413 / 120;
      EXPECT_TRUE(lit(dotX, height - 1 - dotY));
      // Twenty dots is about 5.8 units, putting x near 94. That lies between the right edge and
      // the radius-40 arc, which meets y = 50 at x = 90.
      EXPECT_FALSE(lit(dotX - 20, height - 1 - dotY)) << "nothing between the edge and the circle";
    }
  }
}

// NEAR runs from 0.1 to 0.2 rad inside one quarter, so its box comes from the end points:
// (10cos0.2, 10sin0.1) to (10cos0.1, 10sin0.2). ROUND runs from 1.5 to 0.1, wraps through 0, and
// gets the whole circle's box.
TEST_F(SlideHandlers, BlkextOfArcsAndLines) {
  eval(L"(entmake '((0 . \"BLOCK\") (2 . \"NEAR\") (70 . 0) (10 0.0 0.0 0.0)))"
       L"(entmake '((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . 10.0) (50 . 0.1) (51 . 0.2)))(entmake '((0 . \"ENDBLK\")))"
       L"(entmake '((0 . \"BLOCK\") (2 . \"ROUND\") (70 . 0) (10 0.0 0.0 0.0)))"
       L"(entmake '((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . 10.0) (50 . 1.5) (51 . 0.1)))(entmake '((0 . \"ENDBLK\")))");
  EXPECT_EQ(show(L"(blkext \"ONE\")"), L"((0.0 0.0 0.0) (573.0 413.0 0.0))");
  EXPECT_EQ(show(L"(blkext \"ROUND\")"), L"((-10.0 -10.0 0.0) (10.0 10.0 0.0))");
  EXPECT_EQ(show(L"(mapcar '(lambda (p) (mapcar '(lambda (v) (rtos v 2 4)) p)) (blkext \"NEAR\"))"),
            L"((\"9.8007\" \"0.9983\" \"0\") (\"9.95\" \"1.9867\" \"0\"))");
}

TEST_F(SlideHandlers, ShSldDrawsEveryRecordKindInTheSlidesColours) {
  std::ofstream(support_ / "door1.SLD", std::ios::binary) << slide(everyRecordKind());
  plat::Bitmap tile = drawnTile(L"(sh_sld \"door1\" w h)");
  ASSERT_FALSE(tile.empty());
  const float w = float(tile.width()), h = float(tile.height());
  // Repeats sh_sld's float mapping with the header's 573, 413 and 1.3873232, so each expected dot
  // lands on the pixel sh_sld drew.
  const float o = (w / 573.0f) * (1.3873232f * 413.0f / 573.0f), k = h / 413.0f;
  auto at = [&](int x, int y) {
    return tile.at(int(std::trunc(float(x) * o)), int(std::trunc(std::fabs(413.0f - float(y)) * k)));
  };
  // Colours 1, 3 and 5 appear as red, green and blue.
  EXPECT_EQ(at(300, 300), plat::rgb(255, 0, 0));  // the first vector in colour 1
  EXPECT_EQ(at(150, 100), plat::rgb(0, 255, 0));  // the fill's outline in colour 3
  EXPECT_EQ(at(100, 150), plat::rgb(0, 255, 0));
  EXPECT_EQ(at(400, 120), plat::rgb(0, 0, 255));  // the common-endpoint vector in colour 5
  EXPECT_EQ(at(450, 150), plat::rgb(0, 0, 255));  // the offset vector
  EXPECT_EQ(at(150, 150), plat::rgb(0, 0, 0)) << "a solid fill is drawn as its outline";
}

TEST_F(SlideHandlers, ShSldReadsALibrarySlideOrAFileAndTakesTheColourMode) {
  std::ofstream(support_ / "door1.SLD", std::ios::binary) << slide(colour(1) + vector(0, 300, 573, 300));
  // "symbols(door1)" names DOOR1 in symbols.SLB. The library's vertical line in colour 2 (yellow)
  // is drawn, while the file's horizontal line at y = 300 is not.
  std::ofstream(machine_->driveC() / "KORA_CAD" / "Blk" / "symbols.SLB", std::ios::binary)
      << library("DOOR1", slide(colour(2) + vector(300, 0, 300, 413)));
  auto row = [](const plat::Bitmap& t, int y) { return int(std::trunc(std::fabs(413.0f - float(y)) * (float(t.height()) / 413.0f))); };
  auto column = [](const plat::Bitmap& t, int x) {
    return int(std::trunc(float(x) * (float(t.width()) / 573.0f) * (1.3873232f * 413.0f / 573.0f)));
  };
  plat::Bitmap fromLibrary = drawnTile(L"(sh_sld \"symbols(door1)\" w h)");
  EXPECT_EQ(fromLibrary.at(column(fromLibrary, 300), fromLibrary.height() / 2), plat::rgb(255, 255, 0));
  EXPECT_EQ(fromLibrary.at(fromLibrary.width() / 3, row(fromLibrary, 300)), plat::rgb(0, 0, 0));

  // Mode 4 overrides the slide's colour 1, and colour 4 appears as cyan.
  plat::Bitmap fixed = drawnTile(L"(sh_sld \"door1\" w h 0 0 4)");
  EXPECT_EQ(fixed.at(fixed.width() / 3, row(fixed, 300)), plat::rgb(0, 255, 255)) << "colour records ignored";

  // Mode -2 reads both symbols as short integers: the line is red on its row, with the grey shadow
  // on the row below.
  eval(L"(setq C_M_D 1 C_M_L 8)");
  plat::Bitmap shadowed = drawnTile(L"(sh_sld \"door1\" w h 0 0 -2)");
  int y = row(shadowed, 300);
  EXPECT_EQ(shadowed.at(shadowed.width() / 3, y), plat::rgb(255, 0, 0));
  EXPECT_EQ(shadowed.at(shadowed.width() / 3, y + 1), plat::rgb(128, 128, 128)) << "the shadow, one pixel lower";

  // An unknown library entry and a missing file both draw nothing, leaving the tile black.
  plat::Bitmap missing = drawnTile(L"(sh_sld \"symbols(none)\" w h)(sh_sld \"nothing\" w h)");
  EXPECT_EQ(missing.at(missing.width() / 2, missing.height() / 2), plat::rgb(0, 0, 0));
  // A real width fails takeShort, so sh_sld returns nil.
  EXPECT_EQ(show(L"(sh_sld \"door1\" 1.5 2)"), L"nil");
}

// sldwin returns before start_dialog, so the callback registered after it still catches the
// window.
TEST_F(SlideHandlers, SldwinOpensTheSlideWindowForTheCallerToStart) {
  std::ofstream(support_ / "door1.SLD", std::ios::binary) << slide(colour(1) + vector(0, 300, 573, 300));
  eval(L"(setq kicon (load_dialog \"kcad.dcl\"))");
  int x = eval(L"(setq x (sldwin \"door1\"))").asInt();
  plat::Bitmap picture;
  plat::Rect place;
  plat::scripted::onNextWindow([&](Ui& ui) {
    picture = tileImage(ui);
    place = ui.window().rect();
    ui.saveSnapshot(L"sldwin");
    ui.click(1);
  }, L"幻燈片預覽");
  EXPECT_EQ(show(L"(start_dialog)"), L"1");
  EXPECT_EQ(x, 10 + int(1.15 * picture.width()));
  EXPECT_EQ(place.left, 10);
  EXPECT_EQ(place.top, 10);
  int lit = 0;  // the slide keeps its proportions: the line crosses the middle column once
  for (int y = 0; y < picture.height(); ++y) lit += picture.at(picture.width() / 2, y) == plat::rgb(255, 0, 0);
  EXPECT_EQ(lit, 1);

  // A string kicon is not a short: sldwin prints its message, the dialog fails to open with id 0,
  // and the call returns nil.
  eval(L"(setq kicon \"x\")");
  EXPECT_EQ(show(L"(sldwin \"door1\")"), L"nil");
  EXPECT_NE(takeOutput().find(L"程式處理有問題,請離開KORA CAD後再重新進入."), std::wstring::npos);
}

}  // namespace

namespace {

class InstalledSuite : public kctest::HostTest {};

// After start-up, kicon is a positive dialog id, and sldwin on a missing slide still opens its
// window and returns a number. The installed font file must match the bin folder's copy byte for
// byte.
TEST_F(InstalledSuite, StartUpLoadsTheDialogDefinitionsAndTheFontIsInstalled) {
  EXPECT_EQ(show(L"(and (= (type kicon) 'INT) (> kicon 0))"), L"T");
  plat::scripted::onNextWindow([](Ui& ui) { ui.click(1); }, L"幻燈片預覽");
  EXPECT_EQ(show(L"(numberp (sldwin \"nothing\"))"), L"T");
  EXPECT_EQ(show(L"(start_dialog)"), L"1");
  EXPECT_EQ(readBytes(machine_->driveC() / "KORA_CAD" / "System" / "KCAD.FNT"),
            readBytes(kctest::binFolder() / "data" / "System" / "KCAD.FNT"));
}

}  // namespace
