// The rows are rewritten from the sort entries; the orders, checks and duplicates are the model's.
#include "renumber_dialog.h"

#include <numeric>

#include "platform/controls.h"
#include "platform/msgbox.h"
#include "type_icons.h"

namespace doorwin {

namespace {

// Builds a sort table from the records and shows its entries as list rows. showRows rebuilds those
// rows in whatever order the table reports for a clicked column. Editing a row's label sets a new
// number, which is checked against the chosen format before it reaches both the row and the table
// entry. The format combo updates format_, which the caller reads afterwards. On OK the new
// numbers are checked for duplicates, and the dialog stores (existing, new) pairs in the rows'
// displayed order.
constexpr int IDD_RENUMBER = 3009, IDC_LIST = 2030, IDC_FORMAT = 1002;
// Column indexes of the list; Icon is a zero-width column holding the row's icon index as text.
enum Column { NewNumber, ExistingNumber, Width, Height, Sill, Material, Icon };

}  // namespace

RenumberDialog::RenumberDialog(const std::vector<Record>& records, NumberFormat format, WildcardMatch match,
                               plat::Window* parent)
    : Dialog(IDD_RENUMBER, parent), format_(format), match_(std::move(match)) {
  std::vector<SortEntry> entries;
  for (const Record& r : records) entries.push_back(sortEntryOf(r));
  table_.emplace(std::move(entries));
}

bool RenumberDialog::onInitDialog() {
  auto* list = item<plat::ListView>(IDC_LIST);
  list->setImageList(typeIcons());
  const int scale = columnScale(*list);
  const wchar_t* titles[] = {L"新編號", L"原有編號", L"寬 度", L"高 度", L"台 度", L"材 料", L""};
  for (int c = NewNumber; c <= Icon; ++c)
    list->insertColumn(c, {titles[c], c == Icon ? 0 : (c == Material ? 120 : 80) * scale});
  std::vector<int> entryOrder(table_->entries().size());
  // The first display uses entry order 0, 1, 2, and so on.
  std::iota(entryOrder.begin(), entryOrder.end(), 0);
  showRows(entryOrder);

  auto* formats = item<plat::ComboBox>(IDC_FORMAT);
  for (const wchar_t* label : kFormatLabels) formats->addString(label);
  // The combo's item index is the NumberFormat value, so kFormatLabels lists the formats in that
  // order.
  formats->setCurSel(int(format_));
  onCommand(plat::CBN_SELCHANGE, IDC_FORMAT, [this, formats] { format_ = NumberFormat(formats->curSel()); });

  onNotification(plat::NM_CLICK, IDC_LIST, [list](plat::Notification& n) {
    // A click on a row starts editing its label, which is the NewNumber column.
    if (n.item >= 0) list->editLabel(n.item);
  });
  onNotification(plat::LVN_ENDLABELEDIT, IDC_LIST, [this](plat::Notification& n) { endEdit(n); });
  onNotification(plat::LVN_COLUMNCLICK, IDC_LIST, [this](plat::Notification& n) {
    // Columns ExistingNumber to Material map to sort keys 0 to 4, e.g. clicking Height (3) sorts
    // by SortKey(2); clicks on NewNumber or Icon are ignored.
    if (n.subItem >= ExistingNumber && n.subItem <= Material) showRows(table_->order(SortKey(n.subItem - 1)));
  });
  return true;
}

void RenumberDialog::showRows(const std::vector<int>& order) {
  auto* list = item<plat::ListView>(IDC_LIST);
  list->deleteAllItems();
  for (int index : order) {
    const SortEntry& e = table_->entries()[index];
    const int row = list->insertItem(list->itemCount(), e.newNumber, e.icon);
    list->setItemText(row, ExistingNumber, e.existingNumber);
    list->setItemText(row, Width, e.width);
    list->setItemText(row, Height, e.height);
    list->setItemText(row, Sill, e.sill);
    list->setItemText(row, Material, e.material);
    list->setItemText(row, Icon, std::to_wstring(e.icon));
  }
}

// A refused number leaves the row as it was; an accepted one (upper-cased in the letters-then-digit
// format) goes into the row and its entry.
void RenumberDialog::endEdit(plat::Notification& n) {
  if (n.cancelled || n.item < 0) return;
  NumberCheck check = checkNewNumber(n.text, format_, match_);
  if (!check.accepted()) {
    // Setting result to false rejects the edit, so the row keeps its previous number.
    n.result = false;
    plat::messageBox(this, check.refusal, kMessageCaption, plat::MB_OK | plat::MB_ICONHAND);
    return;
  }
  n.text = check.number;
  // The entry is found by the row's existing number, because once the rows are sorted the row
  // index need not match the entry index.
  table_->setNewNumber(item<plat::ListView>(IDC_LIST)->itemText(n.item, ExistingNumber), check.number);
}

void RenumberDialog::onOK() {
  std::vector<std::wstring> newNumbers;
  for (const SortEntry& e : table_->entries()) newNumbers.push_back(e.newNumber);
  // Duplicates are checked over the table's entries, and any duplicate keeps the dialog open.
  const std::wstring duplicates = duplicatesMessage(newNumbers);
  if (!duplicates.empty()) {
    plat::messageBox(this, duplicates, kDuplicatesCaption, plat::MB_OK);
    return;
  }
  auto* list = item<plat::ListView>(IDC_LIST);
  result_.clear();
  for (int row = 0; row < list->itemCount(); ++row)
    result_.emplace_back(list->itemText(row, ExistingNumber), list->itemText(row, NewNumber));
  endDialog(plat::IDOK);
}

}  // namespace doorwin
