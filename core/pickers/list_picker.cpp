// The list picker fnListSel: a click on an entry is the answer.
#include "pickers/picker_dialogs.h"
#include "platform/dialog.h"

namespace core {

namespace {

constexpr int IDD_LIST_PICKER = 3011, IDC_ENTRIES = 2054, IDC_PROMPT = 221, IDI_CORE = 4002;

// Keeps references to the caller's title, prompt and entries, so it must not outlive the
// pickFromList call that builds it.
class fnListSel : public plat::Dialog {
 public:
  fnListSel(const std::wstring& title, const std::optional<std::wstring>& prompt,
            const std::vector<std::wstring>& entries, plat::Window* owner)
      : Dialog(IDD_LIST_PICKER, owner), title_(title), prompt_(prompt), entries_(entries) {
    // A selection change ends the dialog, so a single click on an entry is the answer.
    onCommand(plat::LBN_SELCHANGE, IDC_ENTRIES, [this] { choose(); });
  }
  const std::wstring& chosen() const { return chosen_; }

 protected:
  bool onInitDialog() override {
    setText(title_);
    setIcon(plat::loadIcon(IDI_CORE));
    auto* list = item<plat::ListBox>(IDC_ENTRIES);
    if (prompt_) {
      setItemText(IDC_PROMPT, *prompt_);
    } else {
      // Without a prompt the label is hidden and the list's top is raised to the label's top, so
      // the list fills its place.
      plat::Window* label = child(IDC_PROMPT);
      label->show(false);
      plat::Rect r = list->rect();
      r.top = label->rect().top;
      list->move(r);
    }
    for (const std::wstring& entry : entries_) list->addString(entry);
    return true;
  }

 private:
  void choose() {
    auto* list = item<plat::ListBox>(IDC_ENTRIES);
    // A change that leaves no selection (curSel below zero) keeps the dialog open.
    if (list->curSel() < 0) return;
    chosen_ = list->itemText(list->curSel());
    endDialog(plat::IDOK);
  }

  const std::wstring& title_;
  const std::optional<std::wstring>& prompt_;
  const std::vector<std::wstring>& entries_;
  std::wstring chosen_;
};

}  // namespace

std::optional<std::wstring> pickFromList(const std::wstring& title,
                                         const std::optional<std::wstring>& prompt,
                                         const std::vector<std::wstring>& entries) {
  fnListSel picker(title, prompt, entries, plat::foregroundWindow());
  // Cancel, or any result but IDOK, gives nothing; choose() sets chosen_ before it ends with IDOK.
  if (picker.doModal() != plat::IDOK) return std::nullopt;
  return picker.chosen();
}

}  // namespace core
