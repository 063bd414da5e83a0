// The dialogs' shared controls and the hand-over through the exchange file.
#include "law_dialog.h"

#include "platform/codepage.h"

namespace statute {

namespace {
constexpr int IDI_LAW = 4002;
}

LawDialog::LawDialog(int templateId, const LawLibrary& library, plat::Window* parent)
    : Dialog(templateId, parent), library_(library), codePage_(plat::ansiCodePage()) {}

bool LawDialog::onInitDialog() {
  setIcon(plat::loadIcon(IDI_LAW));
  // Saved before any later change of title, so the message boxes carry the title the dialog opened
  // with.
  firstTitle_ = text();
  auto* box = item<plat::ComboBox>(IDC_CATEGORY);
  for (const wchar_t* name : kCategories) box->addString(name);
  box->setCurSel(0);
  return true;
}

std::wstring LawDialog::category() const {
  auto* box = item<plat::ComboBox>(IDC_CATEGORY);
  int index = box->curSel();
  // With nothing selected curSel is negative and the first category is used.
  return index < 0 ? std::wstring(kCategories[0]) : box->itemText(index);
}

void LawDialog::showLines(const std::vector<std::wstring>& lines) {
  auto* list = item<plat::ListBox>(IDC_LINES);
  // The list is cleared first, so the lines replace what was shown.
  list->resetContent();
  for (const std::wstring& line : lines) list->addString(line);
}

std::vector<std::wstring> LawDialog::shownLines() const {
  auto* list = item<plat::ListBox>(IDC_LINES);
  std::vector<std::wstring> lines;
  lines.reserve(list->count());
  // Read back from the list itself, so attach hands over exactly what the user sees.
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->itemText(i));
  return lines;
}

void LawDialog::enableButtons(bool up, bool attach) {
  item<plat::Window>(IDC_UP)->enable(up);
  item<plat::Window>(IDC_ATTACH)->enable(attach);
}

void LawDialog::attach() {
  if (!library_.writeExchange(shownLines())) return reportUnwritableExchange();
  endDialog(plat::IDOK);
}

void LawDialog::reportUnwritableExchange() {
  // The caption is the first title, not the current one.
  plat::messageBox(this, L"無法寫入交換檔 " + library_.exchangePath() + L"，請確認該資料夾可以寫入。",
                   firstTitle_, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

}  // namespace statute
