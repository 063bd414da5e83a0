// The list sorts by its first column, the running index, so it keeps the block table's order.
#include "combined_dialog.h"

#include "platform/controls.h"
#include "platform/format.h"
#include "platform/msgbox.h"

namespace doorwin {

namespace {
constexpr int IDD_COMBINED = 107, IDC_LIST = 1003;
}

CombinedDialog::CombinedDialog(std::vector<CombinedBlock> blocks, int insunits, plat::Window* parent)
    : CAcUiDialog(IDD_COMBINED, parent), blocks_(std::move(blocks)), insunits_(insunits) {}

bool CombinedDialog::onInitDialog() {
  // With no blocks the dialog tells the user and ends as cancelled at once, so the caller gets no
  // name. Returning true still lets initialisation finish.
  if (blocks_.empty()) {
    plat::messageBox(this, L"圖面中沒有任何組合門窗。", L"插入組合門窗", plat::MB_OK);
    endDialog(plat::IDCANCEL);
    return true;
  }
  auto* list = item<plat::ListView>(IDC_LIST);
  list->setExtendedStyle(plat::LVS_EX_GRIDLINES | plat::LVS_EX_FULLROWSELECT);
  const std::pair<const wchar_t*, int> columns[] = {
      {L"#", 50}, {L"牆 厚", 120}, {L"寬 度", 120}, {L"名 稱", 240}, {L"描 述", 300}};
  for (int c = 0; c < 5; ++c) list->insertColumn(c, {columns[c].first, columns[c].second});
  // The row's position and its label are both the block's index, padded to three digits (index 7
  // shows "007").
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    // The wall thickness and width come from the block's name, read in the drawing's units.
    const CombinedSizes sizes = decodeCombinedName(blocks_[i].name, insunits_);
    const int row = list->insertItem(int(i), plat::format(L"%03d", int(i)));
    list->setItemText(row, 1, sizeText(sizes.wallThickness));
    list->setItemText(row, 2, sizeText(sizes.width));
    list->setItemText(row, 3, blocks_[i].name);
    list->setItemText(row, 4, blocks_[i].comments);
  }
  // The first block is preset together with the selected first row, so OK without touching the
  // list returns it.
  name_ = blocks_.front().name;
  list->setFocusedItem(0);
  list->setSelected(0, true);
  onNotification(plat::LVN_ITEMCHANGED, IDC_LIST, [this, list](plat::Notification& n) {
    // Only an item that is both selected and focused sets the name. The notification for the row
    // losing its selection then leaves the new choice alone.
    if (list->selected(n.item) && list->focusedItem() == n.item) name_ = list->itemText(n.item, 3);
  });
  onNotification(plat::NM_DBLCLK, IDC_LIST, [this, list](plat::Notification& n) {
    // A double click off the rows reports a negative item and is ignored.
    if (n.item < 0) return;
    name_ = list->itemText(n.item, 3);
    endDialog(plat::IDOK);
  });
  return true;
}

}  // namespace doorwin
