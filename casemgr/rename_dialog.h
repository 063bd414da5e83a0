// dmProjRename (dialog 3018, "案件更名"): a case's new client and name.
#pragma once

#include <string>

#include "platform/dialog.h"

namespace casemgr {

class dmProjRename : public plat::Dialog {
 public:
  dmProjRename(std::wstring client, std::wstring name, plat::Window* owner);
  std::wstring client, name;

 protected:
  bool onInitDialog() override;
  void doDataExchange(plat::DataExchange& dx) override;
};

}  // namespace casemgr
