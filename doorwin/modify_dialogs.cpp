// The edit list keeps the rows' texts; the data dialog edits one row's texts and hands them back.
#include "modify_dialogs.h"

#include <cwchar>

#include "lisp_records.h"
#include "platform/controls.h"
#include "platform/format.h"
#include "type_icons.h"

namespace doorwin {

namespace {

// ModifyDialog turns each record into texts with openingTexts, keeping rows_ index-aligned with
// records_. A click on a row opens a DataDialog on a copy of that row. DataDialog lets the user
// change only height, sill and material, by typing or through askNumber and pickListEntry, and on
// OK copies those three boxes back. ModifyDialog then replaces the row and refreshes its three
// columns, and dw_modify reads the final rows through rows().
constexpr int IDD_MODIFY = 3007, IDD_DATA = 3008, IDC_LIST = 2030;
constexpr int IDC_NUMBER = 2085, IDC_WIDTH = 2115, IDC_HEIGHT = 2047, IDC_HEIGHT_BUTTON = 2048,
              IDC_SILL = 2107, IDC_SILL_BUTTON = 2108, IDC_MATERIAL = 2056, IDC_MATERIAL_BUTTON = 2057;
constexpr int kUnitLabels[] = {2112, 2113, 2114};

// An empty or non-numeric box gives 0 as the value the number pad starts from.
double number(const std::wstring& text) { return std::wcstod(text.c_str(), nullptr); }

}  // namespace

OpeningTexts openingTexts(const Record& r) {
  auto windowSill = sill(r);
  // When sill gives no value for the record, its sill text is empty, which DataDialog treats as a
  // door.
  return {r.number, sizeText(overallWidth(r)), sizeText(height(r)), windowSill ? sizeText(*windowSill) : L"",
          r.material};
}

// ---- the list

ModifyDialog::ModifyDialog(std::vector<Record> records, plat::Window* parent)
    : Dialog(IDD_MODIFY, parent), records_(std::move(records)) {
  for (const Record& r : records_) rows_.push_back(openingTexts(r));
}

bool ModifyDialog::onInitDialog() {
  auto* list = item<plat::ListView>(IDC_LIST);
  list->setImageList(typeIcons());
  const int scale = columnScale(*list);
  const wchar_t* titles[] = {L"編 號", L"寬 度", L"高 度", L"台 度", L"材 料"};
  for (int c = 0; c < 5; ++c) list->insertColumn(c, {titles[c], (c < 4 ? 80 : 120) * scale});
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const OpeningTexts& o = rows_[i];
    // Row i uses records_[i] only for its icon; its texts come from rows_[i].
    const int row = list->insertItem(int(i), o.number, iconIndex(records_[i].type));
    list->setItemText(row, 1, o.width);
    list->setItemText(row, 2, o.height);
    list->setItemText(row, 3, o.sill);
    list->setItemText(row, 4, o.material);
  }
  onNotification(plat::NM_CLICK, IDC_LIST, [this](plat::Notification& n) {
    if (n.item >= 0) edit(n.item);
  });
  return true;
}

void ModifyDialog::edit(int row) {
  // at throws std::out_of_range for a row index outside rows_.
  DataDialog data(rows_.at(row), this);
  if (data.doModal() != plat::IDOK) return;
  rows_[row] = data.opening();
  auto* list = item<plat::ListView>(IDC_LIST);
  // The number and width columns are not rewritten, since DataDialog never changes them.
  list->setItemText(row, 2, rows_[row].height);
  list->setItemText(row, 3, rows_[row].sill);
  list->setItemText(row, 4, rows_[row].material);
}

// ---- one opening

DataDialog::DataDialog(OpeningTexts opening, plat::Window* parent)
    : Dialog(IDD_DATA, parent), opening_(std::move(opening)) {}

bool DataDialog::onInitDialog() {
  // The user folder is read once per dialog and reused for every material pick.
  userFolder_ = userFolder();
  setItemText(IDC_NUMBER, opening_.number);
  setItemText(IDC_WIDTH, opening_.width);
  setItemText(IDC_HEIGHT, opening_.height);
  setItemText(IDC_SILL, opening_.sill);
  setItemText(IDC_MATERIAL, opening_.material);
  for (int id : kUnitLabels) setItemText(id, L"");
  // The sill button is enabled only for windows, that is, openings with a sill text.
  item(IDC_SILL_BUTTON)->enable(!opening_.sill.empty());
  onClicked(IDC_HEIGHT_BUTTON, [this] { askHeight(); });
  onClicked(IDC_SILL_BUTTON, [this] { askSill(); });
  onClicked(IDC_MATERIAL_BUTTON, [this] { pickMaterial(); });
  return true;
}

void DataDialog::askHeight() {
  // Heights are shown with two decimals, e.g. 2.1 becomes "2.10"; a cancelled pad leaves the box
  // as it was.
  if (auto value = askNumber(number(itemText(IDC_HEIGHT)), true)) setItemText(IDC_HEIGHT, plat::format(L"%.2f", *value));
}

void DataDialog::askSill() {
  // Sills use %f's six decimals, e.g. 0.9 becomes "0.900000".
  if (auto value = askNumber(number(itemText(IDC_SILL)), false)) setItemText(IDC_SILL, plat::format(L"%f", *value));
}

void DataDialog::pickMaterial() {
  // The door-or-window choice follows the sill box as it stands now, so clearing that box switches
  // to the door materials.
  const bool window = !itemText(IDC_SILL).empty();
  const std::wstring title = window ? L"選取窗材料" : L"選取門材料";
  // The file name is appended to the folder with no separator added.
  const std::wstring path = userFolder_ + (window ? L"kcad_win.mat" : L"kcad_dor.mat");
  if (auto material = pickListEntry(title, path)) setItemText(IDC_MATERIAL, *material);
}

void DataDialog::onOK() {
  opening_.height = itemText(IDC_HEIGHT);
  opening_.sill = itemText(IDC_SILL);
  opening_.material = itemText(IDC_MATERIAL);
  endDialog(plat::IDOK);
}

}  // namespace doorwin
