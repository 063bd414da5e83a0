// The area-table layout and its file format. A layout is a grid of 12 rows (A to L) by 10 columns:
// the column widths, the fixed text of each cell, and up to 50 ruling segments between grid
// points. The file is read by the suite's LISP programs too, so writer and reader agree line for
// line: a header, a widths line "(8 8 ... 8 )", 120 cell lines in the ANSI code page, then one
// "((x1 . y1) (x2 . y2))" line per segment in use, every line ending with CR LF.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace areatab {

constexpr int kRows = 12, kColumns = 10, kCells = kRows * kColumns, kSegmentSlots = 50;
constexpr int kDefaultWidth = 8;
// The reader takes a line as at most 99 characters with its line end (the LISP side reads it
// into a 100-byte buffer), so a cell's text may hold at most 98 bytes in the ANSI code page.
constexpr std::size_t kLineChars = 99, kCellBytes = 98;
inline constexpr wchar_t kHeader[] = L"K O R A  CAD  Area-Table File V1.0";

// A ruling segment between grid points: x is a column border 0..10, y a row border 0..12.
// A free slot holds -1 in every field.
struct Segment {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  bool inUse() const { return x1 >= 0; }
  bool operator==(const Segment&) const = default;
};

struct SpcTbLayout {
  std::array<int, kColumns> widths;
  std::array<std::wstring, kCells> cells;  // row by row: A1, A2, ..., A10, B1, ..., L10
  std::array<Segment, kSegmentSlots> segments;

  SpcTbLayout() { widths.fill(kDefaultWidth); }
  std::wstring& cell(int row, int column) { return cells[row * kColumns + column]; }
  const std::wstring& cell(int row, int column) const { return cells[row * kColumns + column]; }
  // The segments in use are the leading slots with x1 >= 0; the first other slot ends them.
  int segmentCount() const;
  bool operator==(const SpcTbLayout&) const = default;
};

// Whether a cell's text can stand on one line of the file and be read back as it is.
enum class CellFit { Fits, LineBreak, TooLong };
CellFit cellFit(std::wstring_view text, unsigned codePage);
// The index of the first cell that does not fit; -1 when all do.
int firstUnfitCell(const SpcTbLayout& layout, unsigned codePage);
// "A1" ... "L10": the name a user knows a cell by.
std::wstring cellName(int index);

// The bytes of a layout's file. Every cell must fit (firstUnfitCell == -1): a text that does not
// would shift every later line for the reader.
std::string formatAtb(const SpcTbLayout& layout, unsigned codePage);

// Splits the widths line: the pieces between delimiter characters, each a text or, where the
// splitter gave something else, nothing; nullopt when the split itself failed. The module does
// this through kcCore's strlist, as the LISP programs do.
using Piece = std::optional<std::wstring>;
using WidthSplitter =
    std::function<std::optional<std::vector<Piece>>(const std::wstring& text, const std::wstring& delimiters)>;

enum class AtbRead {
  Loaded,
  NotOpened,    // no file, or it could not be read
  WrongFormat,  // wrong header, or a width piece that is not a text
  SplitFailed,  // the widths line could not be split
};

// Reads a file's bytes into `layout`, which is reset to the defaults first; whatever was read
// before a failure or the end of a short file stays.
AtbRead parseAtb(std::string_view bytes, unsigned codePage, const WidthSplitter& split, SpcTbLayout& layout);

// The leading decimal integer of a text (after blanks, with a sign), 0 when there is none;
// values beyond 32 bits are held at the nearest limit.
int leadingInt(std::wstring_view text);

}  // namespace areatab
