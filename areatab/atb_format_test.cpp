// The area-table file: save then load gives the layout back, the reader takes the files of other
// writers as they stand, and nothing the writer refuses could have shifted the reader's lines.
#include "atb_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "atb_file.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/temp_machine.h"

namespace areatab {
namespace {

// Code page 950 is Big5, where each Chinese character in these tests takes two bytes.
constexpr unsigned kBig5 = 950;

// What kcCore's strlist gives: the non-empty pieces between delimiter characters, all texts.
std::optional<std::vector<Piece>> splitLikeStrlist(const std::wstring& text, const std::wstring& delimiters) {
  std::vector<Piece> pieces;
  std::wstring piece;
  // The first delimiter is appended to the text so the last piece is flushed, and empty pieces are
  // skipped. "12 10 )" with " )" gives {"12", "10"}.
  for (wchar_t c : text + delimiters.substr(0, 1)) {
    if (delimiters.find(c) == std::wstring::npos) {
      piece += c;
    } else if (!piece.empty()) {
      pieces.emplace_back(std::move(piece));
      piece.clear();
    }
  }
  return pieces;
}

std::string big5(const std::wstring& text) { return plat::fromWide(kBig5, text); }

// A file as another writer made it: the header, the widths line, cells and further lines.
std::string file(const std::string& widths, std::vector<std::string> cells, std::vector<std::string> more = {},
                 const std::string& header = "K O R A  CAD  Area-Table File V1.0") {
  // Cells not given are filled with empty lines up to 120.
  cells.resize(kCells);
  std::string out = header + "\r\n" + widths + "\r\n";
  for (const auto& c : cells) out += c + "\r\n";
  for (const auto& m : more) out += m + "\r\n";
  return out;
}

SpcTbLayout read(const std::string& bytes, AtbRead expected = AtbRead::Loaded) {
  SpcTbLayout layout;
  // Widths of 99 show that parseAtb resets the layout rather than keeping what it was given.
  layout.widths.fill(99);  // the reader starts from the defaults whatever it is given
  EXPECT_EQ(parseAtb(bytes, kBig5, splitLikeStrlist, layout), expected);
  return layout;
}

SpcTbLayout sample() {
  SpcTbLayout layout;
  // A negative and a zero width come back unchanged, since leadingInt reads the sign.
  layout.widths = {12, 10, 8, 8, 6, 6, 6, 20, -3, 0};
  layout.cell(0, 0) = L"樓層別";
  layout.cell(0, 1) = L"用途";
  layout.cell(1, 0) = L"1F      ";
  layout.cell(11, 9) = L"合計(坪)";
  layout.cell(5, 5) = std::wstring(49, L'積');  // 98 bytes in Big5: the longest a cell may be
  layout.segments[0] = {0, 0, 10, 0};
  layout.segments[1] = {0, 0, 0, 12};
  layout.segments[2] = {3, 4, 3, 4};  // zero length
  return layout;
}

TEST(AtbFormat, SaveThenLoadGivesTheLayoutBack) {
  const SpcTbLayout layout = sample();
  const std::string bytes = formatAtb(layout, kBig5);
  // Each width is followed by a blank, the last one included, before the ")".
  EXPECT_TRUE(bytes.starts_with("K O R A  CAD  Area-Table File V1.0\r\n(12 10 8 8 6 6 6 20 -3 0 )\r\n" + big5(L"樓層別") + "\r\n"));
  EXPECT_TRUE(bytes.ends_with("((0 . 0) (10 . 0))\r\n((0 . 0) (0 . 12))\r\n((3 . 4) (3 . 4))\r\n"));
  EXPECT_EQ(read(bytes), layout);
}

TEST(AtbFormat, DefaultLayoutFile) {
  const std::string bytes = formatAtb(SpcTbLayout(), kBig5);
  EXPECT_EQ(bytes, file("(8 8 8 8 8 8 8 8 8 8 )", {}));
  EXPECT_EQ(read(bytes), SpcTbLayout());
}

TEST(AtbFormat, ReadsFilesAsTheyStand) {
  struct Case {
    const char* what;
    std::string bytes;
    AtbRead result;
    std::array<int, kColumns> widths;
    std::wstring a1, l10;
    int segments;
  };
  const std::array<int, kColumns> eights{8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
  // 51 segment lines: the reader stops at the 50 slots.
  std::vector<std::string> fiftyOne(51, "((1 . 2) (3 . 2))");
  const Case cases[] = {
      {"header in another case", file("(8 )", {"x"}, {}, "k o r a  cad  AREA-TABLE file v1.0"), AtbRead::Loaded,
       eights, L"x", L"", 0},
      {"only two widths", file("(12 10 )", {}), AtbRead::Loaded, {12, 10, 8, 8, 8, 8, 8, 8, 8, 8}, L"", L"", 0},
      {"twelve widths", file("(1 2 3 4 5 6 7 8 9 10 11 12 )", {}), AtbRead::Loaded, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, L"", L"", 0},
      {"widths with junk", file("(12x abc -4 )", {}), AtbRead::Loaded, {12, 0, -4, 8, 8, 8, 8, 8, 8, 8}, L"", L"", 0},
      {"empty widths", file("()", {}), AtbRead::Loaded, eights, L"", L"", 0},
      {"no segments", file("(8 )", {"A", "", "", "", "", "", "", "", "", "", "B"}), AtbRead::Loaded, eights, L"A", L"", 0},
      {"51 segment lines", file("(8 )", {}, fiftyOne), AtbRead::Loaded, eights, L"", L"", 50},
      {"a short segment line ends the list", file("(8 )", {}, {"((1 . 2) (3 . 2))", "((4 . 5))", "((1 . 1) (2 . 1))"}),
       AtbRead::Loaded, eights, L"", L"", 1},
      {"cells in Big5", file("(8 )", {big5(L"面積(平方公尺)")}), AtbRead::Loaded, eights, L"面積(平方公尺)", L"", 0},
      {"LF line ends", "K O R A  CAD  Area-Table File V1.0\n(7 )\nx\n", AtbRead::Loaded, {7, 8, 8, 8, 8, 8, 8, 8, 8, 8}, L"x", L"", 0},
      {"a short file", "K O R A  CAD  Area-Table File V1.0\r\n(5 )\r\nA1\r\n", AtbRead::Loaded,
       {5, 8, 8, 8, 8, 8, 8, 8, 8, 8}, L"A1", L"", 0},
      {"wrong header", file("(5 )", {"x"}, {}, "KORA CAD Area-Table File V1.0"), AtbRead::WrongFormat, eights, L"", L"", 0},
      {"empty file", "", AtbRead::WrongFormat, eights, L"", L"", 0},
  };
  // "twelve widths" keeps the first ten. In "widths with junk", "12x" gives 12 and "abc" gives 0.
  // "((4 . 5))" has two fields, so it ends the list after one segment. The empty file has no
  // header line, so it reads as WrongFormat.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpcTbLayout layout = read(c.bytes, c.result);
    EXPECT_EQ(layout.widths, c.widths);
    EXPECT_EQ(layout.cell(0, 0), c.a1);
    EXPECT_EQ(layout.cell(11, 9), c.l10);
    EXPECT_EQ(layout.segmentCount(), c.segments);
  }
}

TEST(AtbFormat, SplitterFailuresLeaveTheDefaults) {
  SpcTbLayout layout;
  auto failing = [](const std::wstring&, const std::wstring&) -> std::optional<std::vector<Piece>> { return std::nullopt; };
  // A failed split returns before any cell is read, so the defaults stay.
  EXPECT_EQ(parseAtb(file("(12 )", {"x"}), kBig5, failing, layout), AtbRead::SplitFailed);
  EXPECT_EQ(layout, SpcTbLayout());
  auto notText = [](const std::wstring&, const std::wstring&) -> std::optional<std::vector<Piece>> {
    return std::vector<Piece>{L"12", std::nullopt};
  };
  // The second piece is not a text, so WrongFormat comes back before the cells; the layout was
  // reset again, so A1 is empty.
  EXPECT_EQ(parseAtb(file("(12 5 )", {"x"}), kBig5, notText, layout), AtbRead::WrongFormat);
  EXPECT_EQ(layout.cell(0, 0), L"");
  // The splitter is given the line without its "(" and the delimiters blank and ")".
  std::wstring seen, delimiters;
  auto spy = [&](const std::wstring& text, const std::wstring& d) -> std::optional<std::vector<Piece>> {
    seen = text, delimiters = d;
    return std::vector<Piece>{};
  };
  parseAtb(file("(12 10 )", {}), kBig5, spy, layout);
  EXPECT_EQ(seen, L"12 10 )");
  EXPECT_EQ(delimiters, L" )");
}

TEST(AtbFormat, WriterStopsAtTheFirstFreeSlotAndAtFifty) {
  SpcTbLayout full;
  // i % 11 runs x through 0 to 10. The file has 2 + 120 + 50 lines, one line end each.
  for (int i = 0; i < kSegmentSlots; ++i) full.segments[i] = {i % 11, 1, i % 11, 2};
  std::string bytes = formatAtb(full, kBig5);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2 + kCells + 50);
  EXPECT_EQ(read(bytes), full);

  SpcTbLayout hidden;
  hidden.segments[0] = {1, 1, 2, 1};
  // A negative x1 makes slot 1 free, so segmentCount stops at 1. The writer drops slot 2, and the
  // reread file has one segment.
  hidden.segments[1] = {-1, 3, 4, 3};
  hidden.segments[2] = {5, 5, 5, 6};  // hidden behind the negative x1
  EXPECT_EQ(hidden.segmentCount(), 1);
  bytes = formatAtb(hidden, kBig5);
  EXPECT_TRUE(bytes.ends_with("\r\n((1 . 1) (2 . 1))\r\n"));
  EXPECT_EQ(read(bytes).segmentCount(), 1);
}

TEST(AtbFormat, CellsThatWouldShiftTheReaderDoNotFit) {
  struct Case {
    std::wstring text;
    CellFit fit;
  } cases[] = {
      {L"", CellFit::Fits},
      {std::wstring(98, L'x'), CellFit::Fits},
      {std::wstring(49, L'坪'), CellFit::Fits},
      {std::wstring(99, L'x'), CellFit::TooLong},
      {std::wstring(49, L'坪') + L"x", CellFit::TooLong},
      {L"一\n二", CellFit::LineBreak},
      {L"a\r", CellFit::LineBreak},
  };
  // 49 '坪' make exactly 98 bytes and fit; one more ASCII letter makes 99, which is too long.
  for (const Case& c : cases) EXPECT_EQ(cellFit(c.text, kBig5), c.fit) << plat::utf8(c.text);
  // What such a text would do to a reader: a 99-byte line comes back as two lines.
  SpcTbLayout layout;
  // The 99 bytes fill one read, and their line end comes back as the next, empty line. That line
  // lands in A2, so the saved "A2" moves to A3.
  layout.cell(0, 0) = std::wstring(99, L'x');
  layout.cell(0, 1) = L"A2";
  SpcTbLayout back = read(formatAtb(layout, kBig5));
  EXPECT_EQ(back.cell(0, 1), L"");
  EXPECT_EQ(back.cell(0, 2), L"A2");
  EXPECT_EQ(firstUnfitCell(layout, kBig5), 0);
  EXPECT_EQ(cellName(0), L"A1");
  // 119 / 10 = 11 gives 'L', and 119 % 10 + 1 = 10.
  EXPECT_EQ(cellName(119), L"L10");
}

TEST(AtbFormat, LeadingInt) {
  struct Case {
    const wchar_t* text;
    int value;
  } cases[] = {{L"12", 12}, {L" -4x", -4}, {L"+7", 7}, {L"abc", 0}, {L"", 0},
               {L"99999999999", 2147483647}, {L"-99999999999", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(leadingInt(c.text), c.value) << plat::utf8(c.text);
}

// ---- files on the machine's drives

class AtbFileTest : public ::testing::Test {
 protected:
  std::string contents(const std::wstring& path) {
    std::ifstream in(*plat::resolve(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  plat::TempMachine machine_;
};

// Loading a missing file gives NotOpened; the empty file the check creates has no header, so it
// gives WrongFormat; only after a save does the layout load back.
TEST_F(AtbFileTest, SaveLoadAndTheWritabilityCheck) {
  ASSERT_TRUE(plat::createDirectory(L"C:\\Tables"));
  const std::wstring path = atbPath(L"C:\\Tables\\", L"一樓");
  EXPECT_EQ(path, L"C:\\Tables\\一樓.atb");
  SpcTbLayout layout;
  EXPECT_EQ(loadAtb(path, splitLikeStrlist, layout), AtbRead::NotOpened);

  EXPECT_TRUE(atbWritable(path));  // leaves an empty file, which reads as a wrong format
  EXPECT_EQ(contents(path), "");
  EXPECT_EQ(loadAtb(path, splitLikeStrlist, layout), AtbRead::WrongFormat);

  EXPECT_EQ(saveAtb(path, sample(), kBig5), AtbSave::Saved);
  EXPECT_EQ(loadAtb(path, splitLikeStrlist, layout), AtbRead::Loaded);
  EXPECT_EQ(layout, sample());
}

TEST_F(AtbFileTest, SaveSaysWhenItCannotWriteAndKeepsTheOldFile) {
  ASSERT_TRUE(plat::createDirectory(L"C:\\Tables"));
  const std::wstring path = L"C:\\Tables\\t.atb";
  ASSERT_EQ(saveAtb(path, sample(), kBig5), AtbSave::Saved);
  const std::string saved = contents(path);

  SpcTbLayout bad = sample();
  // Cell (3, 2) is index 32: 32 / 10 = 3 gives 'D', and 32 % 10 + 1 = 3.
  bad.cell(3, 2) = L"兩\r\n行";
  int badCell = -1;
  EXPECT_EQ(saveAtb(path, bad, kBig5, &badCell), AtbSave::CellDoesNotFit);
  EXPECT_EQ(cellName(badCell), L"D3");
  // The refused save never touched the file.
  EXPECT_EQ(contents(path), saved);

  ASSERT_TRUE(plat::setAttributes(path, plat::FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(atbWritable(path));
  EXPECT_EQ(saveAtb(path, SpcTbLayout(), kBig5), AtbSave::CannotWrite);
  EXPECT_EQ(contents(path), saved);

  // A folder that does not exist gives CannotWrite, just as the writability check fails for it.
  EXPECT_EQ(saveAtb(L"C:\\NoSuchFolder\\t.atb", SpcTbLayout(), kBig5), AtbSave::CannotWrite);
  EXPECT_FALSE(atbWritable(L"C:\\NoSuchFolder\\t.atb"));
}

}  // namespace
}  // namespace areatab
