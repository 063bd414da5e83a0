// Slides and slide libraries read from bytes, dialog-definition files, and the LISP dialog
// functions with image tiles, driven by the scripted user.
#include <gtest/gtest.h>

#include <fstream>

#include "dcl.h"
#include "host/adsdlg.h"
#include "host/slides.h"
#include "layout.h"
#include "platform/codepage.h"
#include "platform/controls.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

using host::slides::Point;
using plat::scripted::Ui;

// Low byte first: le16(0x1234) gives the bytes 0x34 then 0x12; only the low 16 bits of v are kept.
std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// The aspect ratio is written as a 32-bit integer split into two little-endian words, low word
// first; the header test reads 13873232 back as 1.3873232.
std::string header(int highX = 573, int highY = 413) {
  std::string h(host::slides::kSignature);
  h += "\x56\x02" + le16(highX) + le16(highY) + le16(13873232 & 0xFFFF) + le16(13873232 >> 16) + le16(2) + le16(0x1234);
  return h;
}

// Collects the sink's callbacks in the order the reader makes them.
struct Drawn {
  std::vector<std::pair<Point, Point>> vectors;
  std::vector<int> colours;
};
Drawn read(const std::string& bytes, std::size_t offset = 0) {
  Drawn d;
  host::slides::RecordSink sink;
  sink.vector = [&](Point a, Point b) { d.vectors.push_back({a, b}); };
  sink.colour = [&](int c) { d.colours.push_back(c); };
  // Records are read from offset onward; nothing is returned, everything arrives through the sink.
  host::slides::readRecords(bytes, offset, sink);
  return d;
}

TEST(Slides, HeaderGivesTheDotsAndTheAspectRatio) {
  // The header is followed by the end code so it parses as a whole slide; too short or wrongly
  // signed text gives no header.
  auto h = host::slides::readHeader(header() + le16(0xFC00));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->highX, 573);
  EXPECT_EQ(h->highY, 413);
  EXPECT_DOUBLE_EQ(h->aspect, 1.3873232);
  EXPECT_FALSE(host::slides::readHeader("AutoCAD Slide"));
  EXPECT_FALSE(host::slides::readHeader(std::string(40, 'x')));
}

TEST(Slides, EveryRecordKindDrawsFromTheCurrentPoint) {
  std::string s = header();
  s += le16(0xFF03);  // colour 3
  s += le16(10) + le16(20) + le16(30) + le16(40);  // vector (10,20)-(30,40); current (10,20)
  s += std::string("\x05\xFB\xFE\x01\x02", 5);  // offset: to (15,18), from (11,22)
  s += std::string("\x03\xFE\xFF", 3);  // common end: (15,18) to (18,17)
  s += le16(0xFD00) + le16(3) + le16(0);  // solid fill of three vertices
  for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {0, 4}}) s += le16(0) + le16(x) + le16(y);
  s += std::string(6, '\0');
  s += le16(0x8000);  // an unknown code: ignored
  s += le16(0xFC00) + le16(1) + le16(1) + le16(2) + le16(2);  // end: nothing after it is read
  Drawn d = read(s);
  EXPECT_EQ(d.colours, std::vector<int>{3});
  // Six vectors: the plain one, the offset one, the common-end one, and the three edges of the
  // filled triangle, the last closing back to its first vertex.
  ASSERT_EQ(d.vectors.size(), 6u);
  auto is = [](const std::pair<Point, Point>& v, int x1, int y1, int x2, int y2) {
    return v.first.x == x1 && v.first.y == y1 && v.second.x == x2 && v.second.y == y2;
  };
  EXPECT_TRUE(is(d.vectors[0], 10, 20, 30, 40));
  EXPECT_TRUE(is(d.vectors[1], 11, 22, 15, 18));
  EXPECT_TRUE(is(d.vectors[2], 15, 18, 18, 17));
  EXPECT_TRUE(is(d.vectors[3], 0, 0, 4, 0));
  EXPECT_TRUE(is(d.vectors[4], 4, 0, 0, 4));
  EXPECT_TRUE(is(d.vectors[5], 0, 4, 0, 0));
}

TEST(Slides, ATruncatedSlideDrawsWhatItHoldsAndNoMore) {
  // After the header come seven words: 1,2,3,4 make one whole vector and 5,6,7 an incomplete one.
  std::string s = header() + le16(1) + le16(2) + le16(3) + le16(4) + le16(5) + le16(6) + le16(7);
  Drawn d = read(s);  // the second vector lacks its last word
  ASSERT_EQ(d.vectors.size(), 1u);
  EXPECT_EQ(d.vectors[0].second.y, 4);
  // A header cut to 20 bytes yields no records at all.
  EXPECT_TRUE(read(header().substr(0, 20)).vectors.empty());
}

TEST(Slides, LibraryDirectoryFindsSlidesWithoutRegardToCase) {
  // The library starts with a 32-byte header; each directory entry is a 32-byte zero-padded name
  // followed by a 32-bit little-endian offset.
  std::string lib = "AutoCAD Slide Library 1.0\r\n\x1a" + std::string(4, '\0');
  lib.resize(32, '\0');
  auto entry = [](std::string name, std::uint32_t offset) {
    name.resize(32, '\0');
    return name + le16(offset & 0xFFFF) + le16(offset >> 16);
  };
  lib += entry("DOOR1", 200) + entry("EMPTY", 0) + std::string(36, '\0') + entry("HIDDEN", 300);
  EXPECT_EQ(host::slides::libraryOffset(lib, "door1"), 200u);
  // An entry whose offset is 0 counts as not found.
  EXPECT_FALSE(host::slides::libraryOffset(lib, "empty"));
  EXPECT_FALSE(host::slides::libraryOffset(lib, "hidden"));  // after the directory's end
  // Cut to 50 bytes, the first entry is incomplete, so nothing is found.
  EXPECT_FALSE(host::slides::libraryOffset(lib.substr(0, 50), "door1"));
}

TEST(Slides, SpecificationsNameALibrarySlideOrAFile) {
  // The parenthesised form splits into library and slide; a bare name leaves the library empty.
  auto s = host::slides::parseSpecification(L"symbols(door1)");
  EXPECT_EQ(s.library, L"symbols");
  EXPECT_EQ(s.slide, L"door1");
  s = host::slides::parseSpecification(L"door1");
  EXPECT_EQ(s.library, L"");
  EXPECT_EQ(s.slide, L"door1");
}

// The non-ASCII labels check that text survives being written through the ANSI code page in SetUp.
constexpr const wchar_t* kDcl = LR"(// test dialogs
proto : button { width = 12; }
test_win : dialog {
  label = "測試";
  : image { key = "pic"; width = 20; height = 5; color = 2; }
  : row { : proto { key = "b1"; label = "按鈕"; } : edit_box { key = "name"; label = "名稱"; value = "abc"; } }
  ok_cancel;
}
)";

TEST(Dcl, ReadsDefinitionsAndLaysOutTheirTiles) {
  host::tiles::DclFile file = host::tiles::readDcl(kDcl);
  // Two definitions: the proto prototype and the test_win dialog; ok_cancel is not one of them.
  ASSERT_EQ(file.definitions.size(), 2u);
  const host::tiles::Tile* dialog = file.find(L"test_win");
  ASSERT_TRUE(dialog);
  auto layout = host::tiles::layOut(file, *dialog);
  EXPECT_EQ(layout.caption, L"測試");
  std::vector<std::wstring> keys;
  for (auto& t : layout.tiles) keys.push_back(t.key);
  // ok_cancel expands into the accept and cancel tiles, listed after the dialog's own tiles in tab
  // order.
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"pic", L"b1", L"name", L"accept", L"cancel"}));
  EXPECT_EQ(layout.tiles[0].units.width(), 80);  // 20 characters of 4 dialog units
  // Five lines at 8 dialog units each give 40.
  EXPECT_EQ(layout.tiles[0].units.height(), 40);
  EXPECT_GE(layout.tiles[1].units.width(), 48);  // the prototype's width
}

TEST(Dcl, FaultsNameTheirLine) {
  struct Case {
    const wchar_t* text;
    int line;
  };
  for (auto c : {Case{L"a : dialog {\n label = \"x;\n}", 2}, Case{L"a : dialog {\n\n", 3},
                 Case{L"a : dialog { : image { key = ; } }", 1}, Case{L"/* open", 1}}) {
    try {
      host::tiles::readDcl(c.text);
      ADD_FAILURE() << "read: " << plat::utf8(c.text);
    } catch (const host::tiles::DclError& e) {
      EXPECT_EQ(e.line, c.line) << e.what();
    }
  }
  auto selfish = host::tiles::readDcl(L"p : p { } d : dialog { : p { } }");
  // A prototype built on itself reads without complaint but fails when laid out.
  EXPECT_THROW(host::tiles::layOut(selfish, *selfish.find(L"d")), host::tiles::DclError);
}

class TileDialogTest : public kctest::HostTest {
 protected:
  TileDialogTest() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    // Writes the dialog file into the support folder, so load_dialog can find it by the bare name
    // "test".
    std::ofstream(machine_->driveC() / "KORA_CAD" / "Support" / "test.dcl") << plat::fromWide(plat::CP_ACP, kDcl);
  }
};

// The picture of the dialog's first image tile.
plat::Bitmap tileImage(Ui& ui) {
  // The first static child that holds a non-empty picture is taken to be the image tile.
  for (plat::Window* w : ui.window().children())
    if (auto* s = dynamic_cast<plat::Static*>(w); s && !s->picture().empty()) return s->picture();
  return {};
}

TEST_F(TileDialogTest, LispDrawsIntoAnImageTileTheDialogShows) {
  eval(L"(setq id (load_dialog \"test\"))");
  EXPECT_EQ(show(L"(> id 0)"), L"T");
  EXPECT_EQ(show(L"(new_dialog \"test_win\" id)"), L"T");
  // The tile's pixel size, later used to aim the horizontal vector across the whole width.
  int w = eval(L"(dimx_tile \"pic\")").asInt(), h = eval(L"(dimy_tile \"pic\")").asInt();
  EXPECT_GT(w, 40);
  EXPECT_GT(h, 20);
  // A 10 by 10 square in colour 1 at the corner and a line in colour 5 along row 15 from x=0 to
  // x=w.
  eval(L"(start_image \"pic\") (fill_image 0 0 10 10 1) (vector_image 0 15 " + std::to_wstring(w) +
       L" 15 5) (end_image)");
  eval(L"(action_tile \"b1\" \"(setq pressed $key) (done_dialog 7)\")");
  eval(L"(set_tile \"name\" \"新名稱\")");
  plat::Bitmap picture;
  std::wstring name;
  // The callback runs when the window captioned 測試 opens: it copies the picture first, then
  // presses b1, whose action ends the dialog with status 7.
  plat::scripted::onNextWindow([&](Ui& ui) {
    picture = tileImage(ui);
    ui.saveSnapshot(L"tiles");
    ui.click(1001);  // b1: ids go from 1000 in tab order
  }, L"測試");
  EXPECT_EQ(show(L"(start_dialog)"), L"7");
  EXPECT_EQ(show(L"pressed"), L"\"b1\"");
  ASSERT_EQ(picture.width(), w);
  EXPECT_EQ(picture.at(5, 5), plat::rgb(255, 0, 0));  // colour 1
  EXPECT_EQ(picture.at(w / 2, 15), plat::rgb(0, 0, 255));  // colour 5
  // The bottom-right pixel is touched by neither drawing, so it keeps the tile's colour 2.
  EXPECT_EQ(picture.at(w - 1, h - 1), plat::rgb(255, 255, 0));  // the tile's colour 2
  EXPECT_EQ(show(L"(start_dialog)"), L"nil") << "no dialog is left to start";
}

TEST_F(TileDialogTest, OkAndCancelEndTheDialogAndGetTileReadsTheEdit) {
  eval(L"(setq id (load_dialog \"test.dcl\"))");
  // Button 1 is accept, whose action reads the edit before ending with 1; button 2 is cancel,
  // which ends with 0 and leaves typed nil.
  for (auto [button, status] : {std::pair{1, L"1"}, {2, L"0"}}) {
    eval(L"(new_dialog \"test_win\" id)");
    eval(L"(setq typed nil)");
    eval(L"(action_tile \"accept\" \"(setq typed (get_tile \\\"name\\\")) (done_dialog 1)\")");
    int b = button;
    plat::scripted::onNextWindow([b](Ui& ui) {
      // 1002 is the name edit box: pic, b1 and name take 1000 to 1002 in tab order.
      ui.replaceText(1002, L"文字");
      ui.click(b);
    });
    EXPECT_EQ(show(L"(start_dialog)"), status);
    EXPECT_EQ(show(L"typed"), b == 1 ? L"\"文字\"" : L"nil");
  }
  // Failures: -1 for a file not found, nil for an unknown dialog name, and nil for a tile once no
  // dialog is current.
  EXPECT_EQ(show(L"(load_dialog \"missing\")"), L"-1");
  EXPECT_EQ(show(L"(new_dialog \"nothing\" id)"), L"nil");
  EXPECT_EQ(show(L"(dimx_tile \"pic\")"), L"nil");
}

TEST_F(TileDialogTest, FindFileSearchesTheSupportFolders) {
  ACHAR path[260];
  ASSERT_EQ(acedFindFile(L"TEST.DCL", path), RTNORM);
  // acedFindFile keeps the name as asked for in upper case, while findfile keeps the lower-case
  // one it was given.
  EXPECT_EQ(std::wstring(path), L"C:\\KORA_CAD\\Support\\TEST.DCL");  // the name as asked for
  EXPECT_EQ(show(L"(findfile \"test.dcl\")"), L"\"C:\\\\KORA_CAD\\\\Support\\\\test.dcl\"");
  EXPECT_EQ(acedFindFile(L"none.dcl", path), RTERROR);
  // A failed search leaves an empty string in the buffer.
  EXPECT_EQ(path[0], L'\0');
  ACHAR tiny[5];
  EXPECT_EQ(acedFindFile(L"test.dcl", tiny), RTERROR) << "a path longer than the buffer is refused";
}

}  // namespace
