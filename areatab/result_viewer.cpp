// The result viewer SpcTbView (3023, "面積表計算結果"): lists the result file the LISP program
// wrote and answers which of its three actions the user chose.
#include "result_file.h"
#include "table_dialogs.h"

namespace areatab {

namespace {

constexpr int IDD_RESULT = 3023, IDC_LINES = 2055, IDC_PLACE = 2029, IDC_SAVE_TEXT = 2034;
constexpr int kPlace = 99, kSaveText = 98;

class SpcTbView : public AreaDialog {
 public:
  SpcTbView(const std::wstring& path, plat::Window* owner) : AreaDialog(IDD_RESULT, L"4spc00631", owner), path_(path) {}
  int resultCode() const { return resultCode_; }

 protected:
  bool onInitDialog() override {
    AreaDialog::onInitDialog();
    auto* list = item<plat::ListBox>(IDC_LINES);
    list->resetContent();
    for (const std::wstring& line : readResultLines(path_)) list->addString(line);
    onClicked(IDC_PLACE, [this] { finish(kPlace); });
    onClicked(IDC_SAVE_TEXT, [this] { finish(kSaveText); });
    return true;
  }
  // Enter is "放到圖形上", the default button; nothing ends the dialog with OK itself.
  void onOK() override {}

 private:
  void finish(int code) {
    resultCode_ = code;
    endDialog(plat::IDOK);
  }

  const std::wstring& path_;
  int resultCode_ = 0;
};

}  // namespace

int runResultViewer(const std::wstring& path, plat::Window* owner) {
  SpcTbView dialog(path, owner);
  dialog.doModal();
  return dialog.resultCode();
}

}  // namespace areatab
