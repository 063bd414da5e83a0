// The area-table file's writer and reader. The reader takes lines the way the LISP side and the
// original readers do (text mode, at most 99 characters a line), so what it accepts is exactly
// what those programs see; the writer only writes what that reader gives back unchanged.
#include "atb_format.h"

#include <climits>
#include <cwctype>
#include <iterator>

#include "platform/codepage.h"
#include "text_files.h"

namespace areatab {

namespace {

// True when the texts are equal without regard to ASCII letter case.
bool equalIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

// The four numbers of a segment line, parentheses and dots ignored; nullopt when it holds fewer
// than four fields.
std::optional<Segment> parseSegment(const std::wstring& line) {
  std::vector<std::wstring> fields;
  std::wstring field;
  for (wchar_t c : line + L' ') {
    if (c == L'(' || c == L')' || c == L'.') continue;
    if (c == L' ' || c == L'\t') {
      if (!field.empty()) fields.push_back(std::move(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (fields.size() < 4) return std::nullopt;
  return Segment{leadingInt(fields[0]), leadingInt(fields[1]), leadingInt(fields[2]), leadingInt(fields[3])};
}

}  // namespace

int SpcTbLayout::segmentCount() const {
  int n = 0;
  while (n < kSegmentSlots && segments[n].inUse()) ++n;
  return n;
}

CellFit cellFit(std::wstring_view text, unsigned codePage) {
  if (text.find_first_of(L"\r\n") != std::wstring_view::npos) return CellFit::LineBreak;
  return plat::fromWide(codePage, text).size() > kCellBytes ? CellFit::TooLong : CellFit::Fits;
}

int firstUnfitCell(const SpcTbLayout& layout, unsigned codePage) {
  for (int i = 0; i < kCells; ++i)
    if (cellFit(layout.cells[i], codePage) != CellFit::Fits) return i;
  return -1;
}

std::wstring cellName(int index) {
  return std::wstring(1, wchar_t(L'A' + index / kColumns)) + std::to_wstring(index % kColumns + 1);
}

std::string formatAtb(const SpcTbLayout& layout, unsigned codePage) {
  std::string out(std::begin(kHeader), std::end(kHeader) - 1);  // ASCII
  out += "\r\n(";
  for (int width : layout.widths) out += std::to_string(width) + " ";
  out += ")\r\n";
  for (const std::wstring& text : layout.cells) out += plat::fromWide(codePage, text) + "\r\n";
  for (int i = 0; i < layout.segmentCount(); ++i) {
    const Segment& s = layout.segments[i];
    out += "((" + std::to_string(s.x1) + " . " + std::to_string(s.y1) + ") (" + std::to_string(s.x2) + " . " +
           std::to_string(s.y2) + "))\r\n";
  }
  return out;
}

AtbRead parseAtb(std::string_view bytes, unsigned codePage, const WidthSplitter& split, SpcTbLayout& layout) {
  layout = SpcTbLayout();
  LineReader lines(bytes, kLineChars);
  auto header = lines.next();
  if (!header || !equalIgnoringCase(plat::toWide(codePage, *header), kHeader)) return AtbRead::WrongFormat;

  std::wstring widthsLine = plat::toWide(codePage, lines.next().value_or(""));
  auto pieces = split(widthsLine.empty() ? widthsLine : widthsLine.substr(1), L" )");
  if (!pieces) return AtbRead::SplitFailed;
  for (std::size_t k = 0; k < pieces->size() && k < kColumns; ++k) {
    if (!(*pieces)[k]) return AtbRead::WrongFormat;
    layout.widths[k] = leadingInt(*(*pieces)[k]);
  }

  for (std::wstring& text : layout.cells) {
    auto line = lines.next();
    if (!line) return AtbRead::Loaded;
    text = plat::toWide(codePage, *line);
  }
  for (Segment& slot : layout.segments) {
    auto line = lines.next();
    if (!line) break;
    auto segment = parseSegment(plat::toWide(codePage, *line));
    if (!segment) break;  // a line without four numbers ends the list rather than half-fill a slot
    slot = *segment;
  }
  return AtbRead::Loaded;
}

int leadingInt(std::wstring_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;
  }
  if (negative) value = -value;
  return int(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

}  // namespace areatab
