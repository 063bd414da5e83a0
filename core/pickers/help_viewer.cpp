// The help viewer fnHelp: one list of the section's lines in a fixed-pitch face, so the column
// rules of the help files line up, and one button that closes it.
#include "pickers/picker_dialogs.h"
#include "platform/dialog.h"

namespace core {

namespace {

constexpr int IDD_HELP = 3013, IDC_HELP_LINES = 2026;

class fnHelp : public plat::Dialog {
 public:
  fnHelp(const std::vector<std::wstring>& lines, plat::Window* owner)
      : Dialog(IDD_HELP, owner), lines_(lines) {}

 protected:
  bool onInitDialog() override {
    auto* list = item<plat::ListBox>(IDC_HELP_LINES);
    list->setFont(plat::Font::fromPoints(L"細明體", 9));
    for (const std::wstring& line : lines_) list->addString(line);
    return true;
  }

 private:
  const std::vector<std::wstring>& lines_;
};

}  // namespace

void showHelp(const std::vector<std::wstring>& lines) {
  fnHelp viewer(lines, plat::foregroundWindow());
  viewer.doModal();
}

}  // namespace core
