// What the browse and search dialogs share: the category box, the list of lines, "上一層" and
// "貼附圖面", and handing the shown lines to the caller through the exchange file.
#pragma once

#include <string>
#include <vector>

#include "law_library.h"
#include "platform/dialog.h"

namespace statute {

class LawDialog : public plat::Dialog {
 public:
  LawDialog(int templateId, const LawLibrary& library, plat::Window* parent);

 protected:
  static constexpr int IDC_LINES = 1001, IDC_UP = 1002, IDC_ATTACH = 1003, IDC_CATEGORY = 1005;

  // Fills the category box and selects the first category; remembers the dialog's first title.
  bool onInitDialog() override;
  // Enter and the keyboard never end the dialog with OK: only "貼附圖面" does.
  void onOK() override {}

  std::wstring category() const;
  const std::wstring& firstTitle() const { return firstTitle_; }
  void showLines(const std::vector<std::wstring>& lines);
  std::vector<std::wstring> shownLines() const;
  void enableButtons(bool up, bool attach);
  // Writes the shown lines to the exchange file and closes with OK; when the file cannot be
  // written, says so and stays open, so the caller never reads a stale or partial passage.
  void attach();
  // Tells the user the exchange file could not be written.
  void reportUnwritableExchange();

  const LawLibrary& library_;
  const unsigned codePage_;

 private:
  std::wstring firstTitle_;
};

}  // namespace statute
