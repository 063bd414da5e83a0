// The grid control: cells, fixed headings, the focused cell, scrolling to it and editing in place.
#include "platform/grid.h"

#include <algorithm>
#include <cwchar>

namespace plat {

namespace {

// onKeyDown and wantsKey use this key code to start editing the focused cell from the text it
// already holds.
constexpr int VK_F2 = 0x71;
// Pixels kept clear around cell text. When no row height is set, rowHeight adds it above and below
// the font height, so a 16-pixel font gives 22-pixel rows.
constexpr int kPadding = 3;

// True when a character may stand in a numeric cell's edit.
bool numericCharacter(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'.'; }

// True when the whole text is a number (blanks around it allowed).
bool isNumber(const std::wstring& text) {
  // Empty or all-blank text does not count as a number, even though wcstod would read it as zero.
  if (text.find_first_not_of(L' ') == std::wstring::npos) return false;
  wchar_t* end = nullptr;
  // wcstod skips leading blanks and leaves end after the longest numeric prefix. For " 12.5 ", end
  // stops at the trailing blank, the loop passes it, and the terminator is reached. For "-"
  // nothing converts, end stays at the start, and the text is rejected.
  std::wcstod(text.c_str(), &end);
  while (*end == L' ') ++end;
  return *end == L'\0';
}

}  // namespace

Grid::Grid() { setClassName(L"MFCGridCtrl"); }

// Each new row gets one cell per existing column. A negative count becomes zero.
void Grid::setRowCount(int rows) { rows_.resize(std::max(rows, 0), std::vector<Cell>(columnWidths_.size())); }

void Grid::setColumnCount(int columns) {
  // New columns are 64 pixels wide. Every row is resized too, so rows_[r][c] stays valid for any c
  // below columnCount().
  columnWidths_.resize(std::max(columns, 0), 64);
  for (auto& row : rows_) row.resize(columnWidths_.size());
}

void Grid::setColumnWidth(int column, int pixels) {
  if (column >= 0 && column < columnCount()) columnWidths_[column] = std::max(pixels, 0);
}

int Grid::columnWidth(int column) const { return column >= 0 && column < columnCount() ? columnWidths_[column] : 0; }

// An explicit row height is used only when positive; otherwise the height follows the font.
int Grid::rowHeight() const { return rowHeight_ > 0 ? rowHeight_ : font()->metrics().height + 2 * kPadding; }

bool Grid::inside(int row, int column) const { return row >= 0 && row < rowCount() && column >= 0 && column < columnCount(); }

// Only cells past the fixed heading rows and columns can take focus or be edited.
bool Grid::ordinary(GridCell cell) const {
  return inside(cell.row, cell.column) && cell.row >= fixedRows_ && cell.column >= fixedColumns_;
}

void Grid::setCellText(int row, int column, std::wstring_view text) {
  if (inside(row, column)) rows_[row][column].text = text;
}

std::wstring Grid::cellText(int row, int column) const { return inside(row, column) ? rows_[row][column].text : L""; }

void Grid::setCellKind(int row, int column, GridCellKind kind) {
  if (inside(row, column)) rows_[row][column].kind = kind;
}

GridCellKind Grid::cellKind(int row, int column) const {
  return inside(row, column) ? rows_[row][column].kind : GridCellKind::Text;
}

// Any edit in progress ends while focus_ still names its cell, so the edit text never lands in the
// newly focused cell.
void Grid::setFocusCell(GridCell cell) {
  if (!ordinary(cell)) return;
  if (editing_) endEdit();
  focus_ = cell;
  scrollToFocus();
}

// The cell keeps its text until endEdit; only editText_ changes while typing.
void Grid::beginEdit(std::wstring text) {
  if (!ordinary(focus_)) return;
  editing_ = true;
  editText_ = std::move(text);
}

// Nothing is written and no notification is sent when the edit is dropped or unchanged, or when a
// numeric cell's text is not a number. A real change notifies the parent with the row in item and
// the column in subItem.
void Grid::endEdit(bool keep) {
  if (!editing_) return;
  editing_ = false;
  Cell& cell = rows_[focus_.row][focus_.column];
  if (!keep || editText_ == cell.text) return;
  if (cell.kind == GridCellKind::Numeric && !isNumber(editText_)) return;  // the number stays
  cell.text = editText_;
  Notification n{.code = GVN_ENDLABELEDIT, .id = id(), .from = this, .item = focus_.row, .subItem = focus_.column};
  notifyParent(n);
}

void Grid::moveFocus(int dRow, int dColumn) {
  // With no valid focus the deltas are ignored and the first ordinary cell is taken. Otherwise the
  // clamp keeps focus on ordinary cells: Up from row 1 with one fixed row stays on row 1.
  GridCell next = focus_.valid() ? focus_ : GridCell{fixedRows_, fixedColumns_};
  if (focus_.valid()) {
    next.row = std::clamp(next.row + dRow, fixedRows_, rowCount() - 1);
    next.column = std::clamp(next.column + dColumn, fixedColumns_, columnCount() - 1);
  }
  setFocusCell(next);
}

void Grid::scrollToFocus() {
  const Rect client = clientRect();
  // The first shown column and row are first clamped into the scrollable range, in case the counts
  // shrank since they were set.
  firstColumn_ = std::clamp(firstColumn_, fixedColumns_, std::max(fixedColumns_, columnCount() - 1));
  firstRow_ = std::clamp(firstRow_, fixedRows_, std::max(fixedRows_, rowCount() - 1));
  if (focus_.column < firstColumn_) firstColumn_ = focus_.column;
  // Scrolls forward one column at a time until the focused cell's right edge fits. The loop stops
  // when the focused column is first, so a cell wider than the view is shown from its left.
  while (firstColumn_ < focus_.column && columnLeft(focus_.column) + columnWidth(focus_.column) > client.right)
    ++firstColumn_;
  if (focus_.row < firstRow_) firstRow_ = focus_.row;
  while (firstRow_ < focus_.row && rowTop(focus_.row) + rowHeight() > client.bottom) ++firstRow_;
}

// Fixed columns are always laid out from x = 0, and scrollable ones follow them from firstColumn_.
// With a 40-pixel fixed column and firstColumn_ 2, column 4 starts at 40 + width 2 + width 3.
int Grid::columnLeft(int column) const {
  int x = 0;
  for (int c = 0; c < std::min(column, fixedColumns_); ++c) x += columnWidths_[c];
  if (column < fixedColumns_) return x;
  for (int c = firstColumn_; c < column; ++c) x += columnWidths_[c];
  return x;
}

int Grid::rowTop(int row) const {
  const int fixed = std::min(row, fixedRows_);
  // With one fixed row, firstRow_ 3 and 22-pixel rows, row 5 has its top at (1 + 2) * 22 = 66.
  return (fixed + (row < fixedRows_ ? 0 : row - firstRow_)) * rowHeight();
}

Rect Grid::cellRect(GridCell cell) const {
  if (!inside(cell.row, cell.column)) return {};
  // Scrolled-off cells get an empty rect, and the rect of a shown cell is cut to the client area.
  if ((cell.column >= fixedColumns_ && cell.column < firstColumn_) || (cell.row >= fixedRows_ && cell.row < firstRow_))
    return {};
  const int x = columnLeft(cell.column), y = rowTop(cell.row);
  return Rect{x, y, x + columnWidth(cell.column), y + rowHeight()}.intersect(clientRect());
}

GridCell Grid::cellAt(Point p) const {
  // Scans every cell and returns the first shown cell holding the point, or a default GridCell
  // when none does.
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (Rect rect = cellRect({r, c}); !rect.empty() && rect.contains(p)) return {r, c};
  return {};
}

void Grid::onPaint(DC& dc) {
  const Rect client = clientRect();
  dc.fillRect(client, colors::face);
  dc.setFont(font());
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      const Rect rect = cellRect({r, c});
      if (rect.empty()) continue;
      const bool fixed = r < fixedRows_ || c < fixedColumns_;
      const bool edited = editing_ && focus_ == GridCell{r, c};
      // Fixed cells use the face colour, the cell being edited the window colour, and all others
      // background_.
      dc.fillRect(rect, fixed ? colors::face : edited ? colors::window : background_);
      dc.setPen({colors::shadow, 1, PenStyle::Solid});
      dc.line({rect.right - 1, rect.top}, {rect.right - 1, rect.bottom});
      dc.line({rect.left, rect.bottom - 1}, {rect.right, rect.bottom - 1});
      // Clipping to the cell keeps long text out of its neighbours; the old clip is restored
      // afterwards.
      const Rect old = dc.intersectClip(rect);
      dc.setTextColor(colors::text);
      const Rect textRect{rect.left + kPadding, rect.top, rect.right - kPadding, rect.bottom};
      const std::wstring& shown = edited ? editText_ : rows_[r][c].text;
      dc.drawText(textRect, shown, DT_SINGLELINE | DT_VCENTER | (fixed ? DT_CENTER : DT_LEFT));
      if (edited) {  // the caret after the text
        const int x = textRect.left + dc.textExtent(shown).cx;
        dc.line({x, rect.top + 2}, {x, rect.bottom - 3});
      }
      dc.setClip(old);
      // The double frame marks the focused cell only when it is not being edited; an edited cell
      // shows the caret instead.
      if (focus_ == GridCell{r, c} && !edited) {
        dc.frameRect(rect, colors::text);
        dc.frameRect(rect.inflate(-1, -1), colors::text);
      }
    }
  }
}

void Grid::onMouseDown(MouseButton button, Point p) {
  // Any click takes keyboard focus, so the keys that follow reach the grid.
  if (!hasFocus()) setFocus();
  const GridCell cell = cellAt(p);
  if (button == MouseButton::Left && ordinary(cell)) setFocusCell(cell);
}

void Grid::onDoubleClick(MouseButton button, Point p) {
  onMouseDown(button, p);
  // onMouseDown has already focused the clicked cell, so the edit starts from that cell's text.
  if (button == MouseButton::Left && ordinary(cellAt(p))) beginEdit(rows_[focus_.row][focus_.column].text);
}

bool Grid::wantsKey(int vk) const {
  switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_F2: case VK_BACK: case VK_DELETE:
      return true;
    case VK_RETURN: case VK_ESCAPE:
      // Return and Escape are claimed only while editing; otherwise the grid leaves them to
      // others.
      return editing_;
    default:
      return false;
  }
}

bool Grid::onKeyDown(int vk) {
  // Keys pressed while no cell has focus first focus the first ordinary cell.
  if (!focus_.valid()) moveFocus(0, 0);
  switch (vk) {
    case VK_LEFT: return moveFocus(0, -1), true;
    case VK_RIGHT: return moveFocus(0, 1), true;
    case VK_UP: return moveFocus(-1, 0), true;
    case VK_DOWN: return moveFocus(1, 0), true;
    // F2 during an edit keeps that edit. Either way the key counts as handled.
    case VK_F2: return editing_ || (beginEdit(cellText(focus_.row, focus_.column)), true);
    case VK_RETURN: return endEdit(true), true;
    case VK_ESCAPE: return endEdit(false), true;
    case VK_DELETE:
      // Outside an edit, Delete clears the cell through the same commit as typing. A numeric cell
      // therefore keeps its number, since empty text is not one.
      if (!editing_) beginEdit(L""), endEdit(true);
      return true;
    case VK_BACK:
      // Backspace outside an edit first starts one from the cell's text, then drops its last
      // character.
      if (!editing_) beginEdit(cellText(focus_.row, focus_.column));
      if (!editText_.empty()) editText_.pop_back();
      return true;
    default: return false;
  }
}

void Grid::onChar(wchar_t c) {
  // A line break is dropped here; Return reaches onKeyDown as a key instead.
  if (c < L' ' || !ordinary(focus_)) return;  // control characters, line breaks among them
  // Numeric cells ignore other characters, so typing "a1b2.5" edits in "12.5".
  if (cellKind(focus_.row, focus_.column) == GridCellKind::Numeric && !numericCharacter(c)) return;
  // The first printable character starts an empty edit, so typing replaces the cell's text.
  if (!editing_) beginEdit(L"");
  editText_ += c;
}

// Losing keyboard focus, for example to a dialog button, keeps the edit.
void Grid::onKillFocus() { endEdit(true); }

}  // namespace plat
