// The renumbering dialog (dialog 3009, "門窗編號排序"): the openings with their new and existing
// numbers, reordered by a click on a column header, renumbered by editing the new number in place,
// in one of the two numbering formats.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "renumbering.h"

namespace doorwin {

class RenumberDialog : public plat::Dialog {
 public:
  RenumberDialog(const std::vector<Record>& records, NumberFormat format, WildcardMatch match,
                 plat::Window* parent);

  NumberFormat format() const { return format_; }
  // (existing number, new number) of every row in row order, once the dialog ended with OK.
  const std::vector<std::pair<std::wstring, std::wstring>>& renumbering() const { return result_; }

 protected:
  bool onInitDialog() override;
  void onOK() override;

 private:
  void showRows(const std::vector<int>& order);
  void endEdit(plat::Notification& n);

  std::optional<SortTable> table_;
  NumberFormat format_;
  WildcardMatch match_;
  std::vector<std::pair<std::wstring, std::wstring>> result_;
};

}  // namespace doorwin
