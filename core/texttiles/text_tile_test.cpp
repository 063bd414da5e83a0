// The bitmap font and the text renderer: glyph indexes, the font built from GNU Unifont, glyph
// scaling, direct and file mode with their markup, and sh_txt drawing Traditional Chinese into a
// dialog's image tile.
#include "texttiles/text_tile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/codepage.h"
#include "platform/controls.h"
#include "platform/scripted_user.h"
#include "testing.h"

namespace {

using namespace core::texttiles;

// One rectangle or line as the renderer reports it; the defaulted equality lets whole vectors of
// them be compared in one expectation.
struct Fill {
  int x, y, w, h, colour;
  bool operator==(const Fill&) const = default;
};

// Records what the renderer draws.
struct Recorder : ImageTarget {
  std::vector<Fill> fills;
  std::vector<Fill> vectors;  // x1 y1 x2 y2 in x y w h
  std::vector<std::string> slides;
  // The colour is always 0 here, so only the position and size of a slide's room are checked.
  std::vector<Fill> slideRects;
  void fill(int x, int y, int w, int h, int c) override { fills.push_back({x, y, w, h, c}); }
  void vector(int x1, int y1, int x2, int y2, int c) override { vectors.push_back({x1, y1, x2, y2, c}); }
  void slide(int x, int y, int w, int h, const std::string& spec) override {
    slides.push_back(spec);
    slideRects.push_back({x, y, w, h, 0});
  }
};

// A font whose every glyph is one row "10000001" (single) or a full first row (double).
BitmapFont testFont() {
  // Room for every single glyph and the first 20 Big5 glyphs; the glyph A1 41 drawn in the
  // direct-mode test has index 1, so it falls inside.
  std::string bytes(kDoubleGlyphStart + 20 * kDoubleGlyphSize, '\0');
  // Only row 0 of each single glyph is set, and every other row stays empty.
  for (int g = 0; g < kSingleGlyphs; ++g) bytes[g * kGlyphRows] = '\x81';
  // Both bytes of a double glyph's row 0 are set, a run of 16 pixels that the direct-mode test
  // sees as one fill 15 wide at scale 15/16.
  for (int g = 0; g < 20; ++g) bytes[kDoubleGlyphStart + g * kDoubleGlyphSize] = bytes[kDoubleGlyphStart + g * kDoubleGlyphSize + 1] = '\xFF';
  return BitmapFont(bytes);
}

TEST(BitmapFont, Big5GlyphIndexesSkipTheLeadRowsC7AndC8) {
  struct Case {
    std::uint8_t lead, trail;
    long index;
  } cases[] = {{0xA1, 0x40, 0}, {0xA1, 0x7E, 62}, {0xA1, 0xA1, 63}, {0xA1, 0xFE, 156},
               {0xA4, 0x40, 471}, {0xC6, 0xFE, 37 * 157 + 156}, {0xC9, 0xA1, 6029}, {0xF9, 0xFE, 86 * 157 + 156}};
  // The lead and trail bytes are streamed in hex so a failing case names itself. For example, C9
  // A1 follows the 38 lead rows A1 to C6 (38 × 157 = 5966), plus 63 for trail A1, giving 6029.
  for (const Case& c : cases) EXPECT_EQ(big5GlyphIndex(c.lead, c.trail), c.index) << std::hex << int(c.lead) << int(c.trail);
  // A4 40 is index 471, so its bytes start 16545 bytes into the file.
  EXPECT_EQ(kDoubleGlyphStart + 471 * kDoubleGlyphSize, 16545u);
}

TEST(BitmapFont, GlyphsTheFileDoesNotHoldAreRowsOf7F) {
  // The file holds all single glyphs as zero rows but no Big5 glyph.
  BitmapFont font(std::string(kDoubleGlyphStart, '\0'));
  EXPECT_EQ(font.single(65).rows[0], 0);
  EXPECT_EQ(font.big5(0xA4, 0x40).rows[3], 0x7F7F);
  EXPECT_EQ(BitmapFont(std::string()).single(65).rows[14], 0x7F00);
  EXPECT_EQ(font.big5(0xA1, 0x20).rows[0], 0x7F7F) << "a trail byte below the table";
}

TEST(BitmapFont, TheInstalledFontIsBuiltFromUnifont) {
  std::ifstream in(kctest::binFolder() / "data" / "System" / "KCAD.FNT", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Lead rows A1 to C6 are 38 and C9 to F9 are 49: 87 in all.
  ASSERT_EQ(bytes.size(), kDoubleGlyphStart + 87 * 157 * kDoubleGlyphSize);  // lead rows A1-C6, C9-F9
  BitmapFont font(bytes);
  // Counts the set bits over all rows of a glyph.
  auto ink = [](const Glyph& g) {
    int n = 0;
    for (auto r : g.rows) n += std::popcount(r);
    return n;
  };
  EXPECT_GT(ink(font.single('A')), 10);
  EXPECT_EQ(ink(font.single(' ')), 0);
  EXPECT_GT(ink(font.big5(0xA4, 0xA4)), 20);  // 中
  EXPECT_GT(ink(font.big5(0xC9, 0xA1)), 20);  // the first character after the rows not stored
  // Neighbouring indexes differ, so the file is not read at a wrong stride.
  EXPECT_NE(font.big5(0xA4, 0x40).rows, font.big5(0xA4, 0x41).rows);  // 一 and 乙
}

// In these cases the line height is the height over the line count (150 / 10 = 15), and the scale
// is that over 16, held at 1 (40 / 16 gives 1).
TEST(TextTile, LineHeightAndGlyphScale) {
  TextTile small{7, 10, 300, 150};
  EXPECT_DOUBLE_EQ(small.lineHeight(), 15);
  EXPECT_DOUBLE_EQ(small.glyphScale(), 15.0 / 16);
  EXPECT_EQ(small.halfStep(), 7);
  TextTile tall{7, 10, 300, 400};
  EXPECT_DOUBLE_EQ(tall.lineHeight(), 40);
  EXPECT_DOUBLE_EQ(tall.glyphScale(), 1);
}

TEST(TextTile, GlyphRunsAreFilledAtTheirOwnPlace) {
  Glyph g{8, {}};
  g.rows[0] = 0x8100;  // 10000001
  g.rows[2] = 0x7000;  // 01110000
  Recorder r;
  // One fill per run of set bits in a row: 10000001 gives two one-pixel runs at x 10 and 17, and
  // 01110000 one run of 3 at x 11.
  drawGlyph(g, 1.0, 10, 20, 3, r);
  EXPECT_EQ(r.fills, (std::vector<Fill>{{10, 20, 1, 1, 3}, {17, 20, 1, 1, 3}, {11, 22, 3, 1, 3}}));
  Recorder half;
  // At half scale the run offsets and widths shrink: 7 becomes 4, row 2 becomes row 1, and width 3
  // becomes 2.
  drawGlyph(g, 0.5, 0, 0, 3, half);
  EXPECT_EQ(half.fills, (std::vector<Fill>{{0, 0, 1, 1, 3}, {4, 0, 1, 1, 3}, {1, 1, 2, 1, 3}}));
}

TEST(TextTile, DirectModeMarkupAndLines) {
  BitmapFont font = testFont();
  Recorder r;
  TextTile tile{7, 10, 200, 150, -15};
  drawDirect(font, tile, "a`Bcb`Rc\nd`Ne`x\xA1\x41", r);
  // The first fill paints the whole tile in the tile's last field.
  EXPECT_EQ(r.fills[0], (Fill{0, 0, 200, 150, -15}));
  std::vector<Fill> cells, glyphs;
  // Background cells are the fills 16 high; all the rest are glyph runs.
  for (std::size_t i = 1; i < r.fills.size(); ++i) (r.fills[i].h == 16 ? cells : glyphs).push_back(r.fills[i]);
  EXPECT_EQ(cells, (std::vector<Fill>{{7, 0, 8, 16, 3}})) << "only b has the background of `Bc";
  // a b c on the first line, d after the line feed, e after `N, then x (the backquote not drawn)
  // and a Big5 glyph; a test glyph's row 10000001 is two runs 7 pixels apart at scale 15/16.
  std::vector<Fill> expected;
  for (auto [x, y] : {std::pair{0, 0}, {7, 0}, {14, 0}, {0, 15}, {0, 30}, {7, 30}})
    expected.insert(expected.end(), {{x, y, 1, 1, 7}, {x + 7, y, 1, 1, 7}});
  // The Big5 glyph's full 16-pixel row comes out 15 wide.
  expected.push_back({14, 30, 15, 1, 7});
  EXPECT_EQ(glyphs, expected);
}

TEST(TextTile, FileModeRuleSlidesAndBackgrounds) {
  BitmapFont font = testFont();
  Recorder r;
  TextTile tile{0, 4, 200, 60, 7};  // g 15, k 7
  drawLines(font, tile, {"a `Cb", "`Ssymbols(door1)c", "`sdoor2]bx`Bcy`Rz", "`qq", "never"}, r);
  EXPECT_EQ(r.fills[0], (Fill{0, 0, 200, 60, 0}));
  // `C draws a vertical rule one line high at the middle of the tile.
  EXPECT_EQ(r.vectors, (std::vector<Fill>{{97, 0, 97, 15, 7}}));  // w/2 - k/2
  EXPECT_EQ(r.slides, (std::vector<std::string>{"symbols(door1)", "door2"}));
  // Each slide gets the room from its own line down to the tile's bottom: 45 from y 15, and 30
  // from y 30.
  EXPECT_EQ(r.slideRects, (std::vector<Fill>{{0, 15, 200, 45, 0}, {0, 30, 200, 30, 0}}));
  bool cell = false, backquoteDrawn = false;
  for (const Fill& f : r.fills) {
    // In file mode a cell is one line high (15) and one advance wide (7).
    if (f.colour == 3 && f.y == 30) cell = f.x == 7 && f.w == 7 && f.h == 15;
    if (f.colour == 7 && f.y == 45 && f.x == 0) backquoteDrawn = true;
  }
  EXPECT_TRUE(cell) << "y on a background cell of colour 3";
  EXPECT_TRUE(backquoteDrawn) << "an unknown code draws its backquote";
  // "never" is a fifth line, and the tile has 4.
  for (const Fill& f : r.fills) EXPECT_LT(f.y, 60) << "at most n lines";
}

class ShTxt : public kctest::HostTest {
 protected:
  ShTxt() : HostTest(false) {}
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(session().loadModule(L"kcCore"));
    eval(L"(setq kdir \"C:\\\\KORA_CAD\\\\\" kusr \"C:\\\\KORA_CAD\\\\Usr\\\\\")");
  }
  // Opens the dialog, draws into its "text" tile sized by dimx_tile and dimy_tile, and returns the
  // picture of the last Static whose picture is not empty. The hook must be set before
  // start_dialog so it sees the dialog's window.
  plat::Bitmap drawn(const std::wstring& draw, const std::wstring& shot) {
    eval(L"(setq id (load_dialog \"kcad.dcl\"))(new_dialog \"kcad_txt_win\" id)");
    eval(L"(setq w (dimx_tile \"text\") h (dimy_tile \"text\"))(start_image \"text\")" + draw + L"(end_image)");
    plat::Bitmap picture;
    plat::scripted::onNextWindow([&](plat::scripted::Ui& ui) {
      for (plat::Window* c : ui.window().children())
        if (auto* s = dynamic_cast<plat::Static*>(c); s && !s->picture().empty()) picture = s->picture();
      ui.saveSnapshot(shot);
    });
    eval(L"(start_dialog)");
    return picture;
  }
};

// Counts the pixels exactly equal to c.
int count(const plat::Bitmap& b, plat::Color c) {
  return int(std::count(b.pixels().begin(), b.pixels().end(), c));
}

TEST_F(ShTxt, DrawsTraditionalChineseIntoTheTile) {
  // Per the assertions, colour 5 comes out blue and 255 white.
  plat::Bitmap tile = drawn(L"(sh_txt 5 8 w h \"KORA CAD 建築繪圖`N面積 120.5 坪`N`Bi門窗表`R 完成\" 0 255)", L"sh_txt");
  ASSERT_FALSE(tile.empty());
  EXPECT_GT(count(tile, plat::rgb(0, 0, 255)), 300) << "the glyphs in colour 5";
  EXPECT_GT(count(tile, plat::rgb(255, 255, 255)), tile.width() * tile.height() / 2) << "colour 255 behind";
}

TEST_F(ShTxt, FileModeReadsTheTextFileFromItsStartLine) {
  // The file is written in the ANSI code page with CRLF line ends.
  std::ofstream(machine_->driveC() / "note.txt", std::ios::binary)
      << plat::fromWide(plat::CP_ACP, L"第一行\r\n第二行`C右\r\n第三行\r\n");
  plat::Bitmap tile = drawn(L"(sh_txt 0 3 w h \"C:\\\\note.txt\" 2 1)", L"file");
  EXPECT_GT(count(tile, plat::rgb(255, 0, 0)), 100);
  plat::Bitmap missing = drawn(L"(sh_txt 3 3 w h \"C:\\\\none.txt\" 1)", L"missing");
  // A file that cannot be read still fills the background.
  EXPECT_EQ(count(missing, plat::rgb(0, 255, 0)), missing.width() * missing.height()) << "the background only";
  // Too few arguments make sh_txt return nil.
  EXPECT_EQ(show(L"(sh_txt 1 2 3)"), L"nil");
  plat::Bitmap tooLong = drawn(L"(sh_txt 5 8 w h \"" + std::wstring(257, L'x') + L"\" 0 2)", L"too-long");
  EXPECT_EQ(count(tooLong, plat::rgb(255, 255, 0)), 0) << "a text over 256 characters draws nothing";
}

}  // namespace
