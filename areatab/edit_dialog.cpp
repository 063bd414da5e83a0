// The editing dialog SpcTbEdit (103, "面積表編修"): the layout's widths and cells in a grid, and
// the way to its segment editor. It edits a copy; the caller takes it over after "儲 存".
#include <cwchar>

#include "layout_panel.h"
#include "platform/codepage.h"
#include "platform/grid.h"
#include "table_dialogs.h"

namespace areatab {

namespace {

constexpr int IDD_EDIT = 103, IDC_PANEL = 2110, IDC_SEGMENTS = 2028, IDC_GRID = 999;
constexpr int kGridOffset = 14, kWidthsRow = 1, kFirstCellRow = 2;
constexpr plat::Color kCellBackground = plat::rgb(255, 255, 224);

// A cell's text as the grid shows it: padded with blanks to at least 8 characters ("%-8s").
std::wstring padded(const std::wstring& text) {
  return text.empty() || text.size() >= 8 ? text : text + std::wstring(8 - text.size(), L' ');
}

class SpcTbEdit : public AreaDialog {
 public:
  SpcTbEdit(const SpcTbLayout& layout, plat::Window* owner) : AreaDialog(IDD_EDIT, L"4spc00621", owner), layout_(layout) {}
  const SpcTbLayout& layout() const { return layout_; }

 protected:
  bool onInitDialog() override {
    AreaDialog::onInitDialog();
    const plat::Window* panel = child(IDC_PANEL);
    const plat::Rect client = panel->clientRect();
    const plat::Rect place = panel->clientArea().offset(panel->rect().left, panel->rect().top);
    grid_ = addControl<plat::Grid>(IDC_GRID, L"",
                                   {place.left + kGridOffset, place.top + kGridOffset,
                                    place.left + kGridOffset + client.width(), place.top + kGridOffset + client.height()},
                                   plat::WS_BORDER | plat::WS_TABSTOP);
    fillGrid();
    onClicked(IDC_SEGMENTS, [this] { editSegments(); });
    return true;
  }

  void onOK() override {
    readGrid();
    if (!cellsFit()) return;
    endDialog(plat::IDOK);
  }

 private:
  void fillGrid() {
    plat::Grid& g = *grid_;
    g.setColumnCount(kColumns + 1);
    g.setRowCount(kRows + kFirstCellRow);
    g.setFixedRowCount(1);
    g.setFixedColumnCount(1);
    g.setColumnWidth(0, 60);
    for (int k = 1; k <= kColumns; ++k) g.setColumnWidth(k, 120);
    g.setBackground(kCellBackground);
    g.setCellText(kWidthsRow, 0, L"欄寬");
    for (int k = 1; k <= kColumns; ++k) {
      g.setCellText(0, k, std::to_wstring(k));
      g.setCellText(kWidthsRow, k, std::to_wstring(layout_.widths[k - 1]));
      g.setCellKind(kWidthsRow, k, plat::GridCellKind::Numeric);
    }
    for (int i = 0; i < kRows; ++i) {
      g.setCellText(kFirstCellRow + i, 0, std::wstring(1, wchar_t(L'A' + i)));
      for (int k = 0; k < kColumns; ++k) g.setCellText(kFirstCellRow + i, k + 1, padded(layout_.cell(i, k)));
    }
    g.setFocusCell({kFirstCellRow, 1});
  }

  // Widths from row 1, the fraction dropped; cells exactly as they stand, padding included.
  void readGrid() {
    grid_->endEdit();
    for (int k = 0; k < kColumns; ++k) {
      const double width = std::wcstod(grid_->cellText(kWidthsRow, k + 1).c_str(), nullptr);
      layout_.widths[k] = width >= 2147483647.0 ? 2147483647 : width <= -2147483648.0 ? -2147483647 - 1 : int(width);
    }
    for (int i = 0; i < kRows; ++i)
      for (int k = 0; k < kColumns; ++k) layout_.cell(i, k) = grid_->cellText(kFirstCellRow + i, k + 1);
  }

  // A cell the file could not hold on one line is refused here, with the cell shown, rather than
  // written to shift every later cell on the next load.
  bool cellsFit() {
    const int bad = firstUnfitCell(layout_, plat::ansiCodePage());
    if (bad < 0) return true;
    grid_->setFocusCell({kFirstCellRow + bad / kColumns, 1 + bad % kColumns});
    plat::messageBox(this,
                     L"儲存格 " + cellName(bad) + L" 的文字過長（最多 " + std::to_wstring(kCellBytes) +
                         L" 個位元組），請縮短後再儲存。",
                     text(), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }

  void editSegments() {
    readGrid();
    if (auto segments = runSegmentEditor(layout_.segments, layout_.cells, this)) layout_.segments = *segments;
  }

  SpcTbLayout layout_;
  plat::Grid* grid_ = nullptr;
};

}  // namespace

std::optional<SpcTbLayout> runEditDialog(const SpcTbLayout& layout, plat::Window* owner) {
  SpcTbEdit dialog(layout, owner);
  if (dialog.doModal() != plat::IDOK) return std::nullopt;
  return dialog.layout();
}

}  // namespace areatab
