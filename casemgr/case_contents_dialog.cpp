// The case contents dialog.
#include "case_contents_dialog.h"

#include <cstdio>
#include <cwchar>

#include "platform/controls.h"
#include "platform/files.h"

namespace casemgr {

namespace {

// Lists a case's drawings in a dialog. Register records come first, followed by drawings found in
// the folder without a record; the folder is scanned only once per dialog. Clicking a column
// header re-reads the records sorted by that column. The tidy button deletes each record whose
// .dwg file cannot be opened and refills the list.
constexpr int IDD_CONTENTS = 3019, IDC_LIST = 2055, IDC_TIDY = 106, IDI_MODULE = 104;

const plat::ListColumn kColumns[] = {{L"檔 名", 120}, {L"圖 名", 250}, {L"圖 號", 80},
                                     {L"比 例", 80},  {L"日 期", 80},  {L"繪圖者", 100}};

// Gives an empty string for a column the row lacks, so short rows leave blank cells instead of
// reading past the end.
const std::wstring& cell(const Row& row, std::size_t i) {
  static const std::wstring none;
  return i < row.size() ? row[i] : none;
}

}  // namespace

dmProj::dmProj(const CaseRegister& reg, std::wstring folder, std::wstring title, plat::Window* owner)
    : Dialog(IDD_CONTENTS, owner), register_(reg), folder_(std::move(folder)), title_(std::move(title)) {}

bool dmProj::onInitDialog() {
  setIcon(plat::loadIcon(IDI_MODULE));
  setText(title_);
  auto* list = item<plat::ListView>(IDC_LIST);
  list->setExtendedStyle(plat::LVS_EX_FULLROWSELECT);
  for (int i = 0; i < 6; ++i) list->insertColumn(i, kColumns[i]);
  onNotification(plat::LVN_COLUMNCLICK, IDC_LIST, [this](plat::Notification& n) {
    sortColumn_ = n.subItem;
    fill();
  });
  onClicked(IDC_TIDY, [this] { tidy(); });
  fill();
  return true;
}

void dmProj::fill() {
  records_ = register_.drawings(sortColumn_);
  // Only the first fill scans the folder; refills after a sort or tidy reuse that list of
  // unrecorded names.
  if (!scanned_) {
    withoutRecord_ = drawingsWithoutRecord(folder_, records_);
    scanned_ = true;
  }
  auto* list = item<plat::ListView>(IDC_LIST);
  list->deleteAllItems();
  for (const Row& r : records_) {
    int i = list->insertItem(list->itemCount(), cell(r, 0));
    list->setItemText(i, 1, cell(r, 1));
    list->setItemText(i, 2, cell(r, 2));
    // Shows the scale as "1/" plus the leading integer of the field, e.g. "50" gives "1/50", while
    // an empty or non-numeric field gives "1/0".
    list->setItemText(i, 3, L"1/" + std::to_wstring(std::wcstol(cell(r, 3).c_str(), nullptr, 10)));
    list->setItemText(i, 4, cell(r, 4));
    list->setItemText(i, 5, cell(r, 5));
  }
  // Each name goes right after the records, before the ones placed before it: the descending
  // names show in ascending order.
  int after = int(records_.size());
  for (const std::wstring& name : withoutRecord_) {
    int i = list->insertItem(after, name);
    list->setItemText(i, 1, L"<沒有資料>");
  }
}

void dmProj::tidy() {
  auto* list = item<plat::ListView>(IDC_LIST);
  bool deleted = false;
  for (int i = 0; i < list->itemCount(); ++i) {
    if (list->itemText(i, 3).empty()) continue;  // a drawing without a record
    std::wstring file = list->itemText(i, 0);
    std::FILE* drawing = plat::openFile(folder_ + file + L".dwg", L"rb");
    if (drawing) {
      std::fclose(drawing);
      continue;
    }
    // Records are deleted while walking the list, but the list is refilled only after the loop, so
    // row indexes stay valid throughout.
    register_.deleteDrawing(folder_, file);
    deleted = true;
  }
  if (deleted) fill();
}

}  // namespace casemgr
