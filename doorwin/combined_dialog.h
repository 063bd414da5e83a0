// The combined door and window block picker (dialog 107, "插入組合門窗"): one row per "$PCB" block
// of the drawing with the wall thickness and width its name carries.
#pragma once

#include <string>
#include <vector>

#include "host/acui.h"
#include "lisp_records.h"

namespace doorwin {

class CombinedDialog : public CAcUiDialog {
 public:
  CombinedDialog(std::vector<CombinedBlock> blocks, int insunits, plat::Window* parent);
  // The chosen block's name once the dialog ended with OK.
  const std::wstring& blockName() const { return name_; }

 protected:
  bool onInitDialog() override;

 private:
  std::vector<CombinedBlock> blocks_;
  int insunits_;
  std::wstring name_;
};

}  // namespace doorwin
