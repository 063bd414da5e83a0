// The text input fnTextIn: one edit, OK, Cancel, and the "詞 庫" button that replaces the edit's
// selection by a phrase from the library.
#include "pickers/picker_dialogs.h"
#include "platform/dialog.h"

namespace core {

namespace {

// Resource IDs of the dialog template, its edit, the phrase button and the icon.
constexpr int IDD_TEXT_INPUT = 3010, IDC_TEXT = 2032, IDC_PHRASES = 2099, IDI_CORE = 4002;

class fnTextIn : public plat::Dialog {
 public:
  // input_ is a reference, so the TextInput must outlive the dialog, as it does in inputText.
  fnTextIn(const TextInput& input, plat::Window* owner) : Dialog(IDD_TEXT_INPUT, owner), input_(input) {
    onClicked(IDC_PHRASES, [this] { takePhrase(); });
  }
  const std::wstring& edited() const { return text_; }

 protected:
  bool onInitDialog() override {
    setText(input_.title);
    setIcon(plat::loadIcon(IDI_CORE));
    setItemText(plat::IDOK, input_.okText);
    setItemText(IDC_TEXT, input_.text);
    child(IDC_PHRASES)->enable(input_.phraseButton);
    child(IDC_TEXT)->setFocus();
    // False keeps the focus given to the edit above instead of the dialog's default.
    return false;
  }
  void onOK() override {
    text_ = itemText(IDC_TEXT);
    endDialog(plat::IDOK);
  }

 private:
  // The selection is saved before the nested library dialog and set again afterwards; with no
  // phrase chosen, the text and its selection stay as they were.
  void takePhrase() {
    auto* edit = item<plat::Edit>(IDC_TEXT);
    auto [start, end] = edit->selection();
    auto choice = pickPhrase(false);
    edit->setSelection(start, end);
    if (choice && choice->phrase) edit->replaceSelection(*choice->phrase);
    edit->setFocus();
  }

  const TextInput& input_;
  std::wstring text_;
};

}  // namespace

std::optional<std::wstring> inputText(const TextInput& input) {
  fnTextIn dialog(input, plat::foregroundWindow());
  // Any result other than OK, cancel included, gives nullopt.
  if (dialog.doModal() != plat::IDOK) return std::nullopt;
  return dialog.edited();
}

}  // namespace core
