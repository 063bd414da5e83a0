// dmProj (dialog 3019): the drawings of a case folder beside its drawing register's records —
// the records first, in the chosen column's order, then the drawing files without a record
// ("<沒有資料>") in ascending order; "資料重整" deletes the records of drawings that are gone.
// Ends with OK for "重選案件" and Cancel for "結 束".
#pragma once

#include <string>
#include <vector>

#include "case_register.h"
#include "platform/dialog.h"

namespace casemgr {

class dmProj : public plat::Dialog {
 public:
  dmProj(const CaseRegister& reg, std::wstring folder, std::wstring title, plat::Window* owner);

 protected:
  bool onInitDialog() override;

 private:
  void fill();
  void tidy();

  const CaseRegister& register_;
  std::wstring folder_, title_;
  int sortColumn_ = 5;
  Rows records_;
  std::vector<std::wstring> withoutRecord_;
  bool scanned_ = false;  // the folder is scanned once per opening
};

}  // namespace casemgr
