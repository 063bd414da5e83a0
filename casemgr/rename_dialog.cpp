// The rename dialog.
#include "rename_dialog.h"

#include "platform/controls.h"

namespace casemgr {

constexpr int IDD_RENAME = 3018, IDC_CLIENT = 2022, IDC_NAME = 2100, IDI_MODULE = 104;

// The given client and name are the starting values of the two fields, bound through
// doDataExchange to controls 2022 and 2100; callers read the public members afterwards.
dmProjRename::dmProjRename(std::wstring c, std::wstring n, plat::Window* owner)
    : Dialog(IDD_RENAME, owner), client(std::move(c)), name(std::move(n)) {}

bool dmProjRename::onInitDialog() {
  setIcon(plat::loadIcon(IDI_MODULE));
  return true;
}

void dmProjRename::doDataExchange(plat::DataExchange& dx) {
  plat::ddxText(dx, IDC_CLIENT, client);
  plat::ddxText(dx, IDC_NAME, name);
}

}  // namespace casemgr
