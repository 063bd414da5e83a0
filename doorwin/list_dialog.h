// The pick-or-type list (dialog 3006, "門窗列表"): one row per opening; the user picks a row or,
// in new-number mode, types a number that the schedule does not have yet.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "schedule.h"

namespace doorwin {

class ListDialog : public plat::Dialog {
 public:
  struct Options {
    std::wstring initialNumber;
    int titles = 1;  // 1 door columns, 2 window columns
    bool newNumber = false;  // the number box is enabled and checked against the schedule
  };
  ListDialog(std::vector<Record> records, std::vector<std::wstring> scheduleNumbers, Options options,
             WildcardMatch match, plat::Window* parent);

  // The chosen or typed number once the dialog ended with OK.
  const std::wstring& number() const { return number_; }

 protected:
  bool onInitDialog() override;
  void onOK() override;

 private:
  void fillList();
  int selectedRow() const;
  void showSelectedNumber();

  std::vector<Record> records_;
  std::vector<std::wstring> scheduleNumbers_;
  Options options_;
  WildcardMatch match_;
  std::wstring number_;
};

}  // namespace doorwin
