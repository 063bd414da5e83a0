// dmIndex (dialog 3015, "案件管理"): the registered cases, sorted by a chosen column, with the
// context menu (menu 152) that adds, removes and renames cases and, in pick mode, returns one to
// the caller (ending with OK). A click on a case opens its contents.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "case_register.h"
#include "platform/dialog.h"

namespace casemgr {

class dmIndex : public plat::Dialog {
 public:
  dmIndex(const CaseRegister& reg, bool pickMode, plat::Window* owner);
  // The case returned by "輸出索引".
  const std::optional<Case>& picked() const { return picked_; }

 protected:
  bool onInitDialog() override;
  void onMouseDown(plat::MouseButton button, plat::Point p) override;

 private:
  void fill();
  int selectedCase() const;  // the first selected item, -1 for none
  void showMenu(plat::Point screen);
  void addCase();
  void removeCase(int item);
  void renameCase(int item);
  void openCase(int item);

  const CaseRegister& register_;
  bool pickMode_;
  CaseSort sort_ = CaseSort::Dir;
  std::vector<Case> cases_;
  std::optional<Case> picked_;
};

}  // namespace casemgr
