// The grid control of the dialog kit: a table of cells in rows and columns. Fixed rows at the top
// and fixed columns at the left show headings and stay in view while the rest scrolls to keep the
// focused cell shown. The arrow keys and clicks move the focused cell; typing starts an edit of
// it in place (F2, Backspace or a double click edit its text as it stands), Enter or a move ends
// the edit and keeps it, Escape drops it. A numeric cell takes only a number. Cell texts are
// single lines: an edit cannot enter a line break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/window.h"

namespace plat {

struct GridCell {
  int row = -1, column = -1;
  bool valid() const { return row >= 0 && column >= 0; }
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

enum class GridCellKind { Text, Numeric };

// Notifications the grid sends its parent (WM_NOTIFY): an edit ended and changed a cell, with the
// cell in `item` (row) and `subItem` (column).
constexpr int GVN_ENDLABELEDIT = -1001;

class Grid : public Window {
 public:
  Grid();

  void setRowCount(int rows);
  void setColumnCount(int columns);
  int rowCount() const { return int(rows_.size()); }
  int columnCount() const { return int(columnWidths_.size()); }
  void setFixedRowCount(int rows) { fixedRows_ = rows; }
  void setFixedColumnCount(int columns) { fixedColumns_ = columns; }
  int fixedRowCount() const { return fixedRows_; }
  int fixedColumnCount() const { return fixedColumns_; }
  void setColumnWidth(int column, int pixels);
  int columnWidth(int column) const;
  void setRowHeight(int pixels) { rowHeight_ = pixels; }
  int rowHeight() const;

  void setCellText(int row, int column, std::wstring_view text);
  std::wstring cellText(int row, int column) const;  // empty outside the grid
  void setCellKind(int row, int column, GridCellKind kind);
  GridCellKind cellKind(int row, int column) const;
  // The colour of the ordinary (not fixed) cells.
  void setBackground(Color color) { background_ = color; }
  Color background() const { return background_; }

  // The focused cell, always an ordinary one; the grid scrolls to show it.
  void setFocusCell(GridCell cell);
  GridCell focusCell() const { return focus_; }
  bool editing() const { return editing_; }
  // Ends an edit in progress, keeping its text (a numeric cell keeps only a number) or not.
  void endEdit(bool keep = true);

  // Where a cell is shown, in client coordinates; empty when scrolled out of view.
  Rect cellRect(GridCell cell) const;
  // The cell shown at a point of the client area; invalid when none.
  GridCell cellAt(Point p) const;

  void onPaint(DC& dc) override;
  void onMouseDown(MouseButton button, Point p) override;
  void onDoubleClick(MouseButton button, Point p) override;
  bool onKeyDown(int virtualKey) override;
  void onChar(wchar_t c) override;
  void onKillFocus() override;
  bool wantsKey(int virtualKey) const override;

 private:
  struct Cell {
    std::wstring text;
    GridCellKind kind = GridCellKind::Text;
  };
  bool inside(int row, int column) const;
  bool ordinary(GridCell cell) const;
  void beginEdit(std::wstring text);
  void moveFocus(int dRow, int dColumn);
  void scrollToFocus();
  // The left edge of a column and the top of a row in client coordinates, scrolling applied.
  int columnLeft(int column) const;
  int rowTop(int row) const;

  std::vector<std::vector<Cell>> rows_;
  std::vector<int> columnWidths_;
  int fixedRows_ = 0, fixedColumns_ = 0;
  int rowHeight_ = 0;  // 0: from the font
  Color background_ = colors::window;
  GridCell focus_;
  int firstRow_ = 0, firstColumn_ = 0;  // the first ordinary row and column shown
  bool editing_ = false;
  std::wstring editText_;
};

}  // namespace plat
