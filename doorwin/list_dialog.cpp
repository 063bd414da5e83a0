// Rows, the number box and its check; the check itself is the schedule's.
#include "list_dialog.h"

#include "platform/msgbox.h"
#include "type_icons.h"

namespace doorwin {

namespace {
// Fills a list view with one row per record, selects the row matching the initial number, and
// keeps the number box in step with the user's choice of row. A double-click returns that row's
// number at once. OK instead runs the typed text through checkListNumber, passing the schedule's
// numbers only in new-number mode. A refused number shows the check's message and resets the box
// to the selected row.
constexpr int IDD_LIST = 3006, IDC_LIST = 2030, IDC_NUMBER = 2031;
}

ListDialog::ListDialog(std::vector<Record> records, std::vector<std::wstring> scheduleNumbers, Options options,
                       WildcardMatch match, plat::Window* parent)
    : Dialog(IDD_LIST, parent),
      records_(std::move(records)),
      scheduleNumbers_(std::move(scheduleNumbers)),
      options_(std::move(options)),
      match_(std::move(match)) {}

bool ListDialog::onInitDialog() {
  auto* list = item<plat::ListView>(IDC_LIST);
  fillList();
  setItemText(IDC_NUMBER, options_.initialNumber);
  item(IDC_NUMBER)->enable(options_.newNumber);
  // Only the first row whose text equals the initial number is selected and scrolled into view.
  for (int row = 0; row < list->itemCount(); ++row) {
    if (list->itemText(row) == options_.initialNumber) {
      list->setFocusedItem(row);
      list->setSelected(row, true);
      list->ensureVisible(row);
      break;
    }
  }
  onNotification(plat::LVN_ITEMCHANGED, IDC_LIST, [this, list](plat::Notification& n) {
    // Only a row that is both selected and focused updates the box, so notifications for rows
    // losing their selection leave it alone.
    if (list->selected(n.item) && list->focusedItem() == n.item) setItemText(IDC_NUMBER, list->itemText(n.item));
  });
  onNotification(plat::NM_DBLCLK, IDC_LIST, [this, list](plat::Notification& n) {
    // A double-click outside any row does nothing; on a row, its number is taken without going
    // through checkListNumber.
    if (n.item < 0) return;
    number_ = list->itemText(n.item);
    endDialog(plat::IDOK);
  });
  list->setFocus();
  return false;
}

void ListDialog::fillList() {
  auto* list = item<plat::ListView>(IDC_LIST);
  // Any titles value other than 2 gives the door headings.
  const bool windows = options_.titles == 2;
  list->setImageList(typeIcons());
  list->insertColumn(0, {L"編 號", 70});
  list->insertColumn(1, {windows ? L"窗 寬" : L"門寬1", 100});
  list->insertColumn(2, {windows ? L"窗台高" : L"門寬2/門板數", 100});
  list->insertColumn(3, {windows ? L"窗 高" : L"門 高", 100});
  list->insertColumn(4, {L"材 料", 120});
  for (const Record& r : records_) {
    const int row = list->insertItem(list->itemCount(), r.number, iconIndex(r.type));
    list->setItemText(row, 1, sizeText(r.size1));
    list->setItemText(row, 2, sizeText(r.size2));
    list->setItemText(row, 3, sizeText(r.size3));
    list->setItemText(row, 4, r.material);
  }
}

int ListDialog::selectedRow() const { return item<plat::ListView>(IDC_LIST)->selectionMark(); }

void ListDialog::showSelectedNumber() {
  const int row = selectedRow();
  // With no selection mark, the box is emptied.
  setItemText(IDC_NUMBER, row >= 0 ? item<plat::ListView>(IDC_LIST)->itemText(row) : L"");
}

void ListDialog::onOK() {
  NumberCheck check = checkListNumber(itemText(IDC_NUMBER), match_,
                                      options_.newNumber ? &scheduleNumbers_ : nullptr, selectedRow());
  if (!check.accepted()) {
    plat::messageBox(this, check.refusal, kMessageCaption, plat::MB_OK | plat::MB_ICONHAND);
    showSelectedNumber();
    return;
  }
  number_ = check.number;
  endDialog(plat::IDOK);
}

}  // namespace doorwin
