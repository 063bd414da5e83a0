// The schedule browser (dialog 3005, "門窗資料瀏覽"): a tree with one line per opening and, under
// it, how many there are where; or, with the count summary wanted, the first count on the line.
#pragma once

#include <string>
#include <vector>

#include "lisp_records.h"
#include "platform/dialog.h"

namespace doorwin {

class BrowseDialog : public plat::Dialog {
 public:
  BrowseDialog(std::vector<Record> records, std::vector<CountGroup> groups, bool countSummary,
               plat::Window* parent);

  // The line of an opening: panel prefix, number, width, height, material (and the summary count).
  static std::wstring recordLine(const Record& r, const CountGroup* group, bool countSummary);

 protected:
  bool onInitDialog() override;

 private:
  std::vector<Record> records_;
  std::vector<CountGroup> groups_;
  bool countSummary_;
};

}  // namespace doorwin
