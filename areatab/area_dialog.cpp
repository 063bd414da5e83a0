// What every area-table dialog does on opening: the module's icon, and help through chhlp.
#include "host_calls.h"
#include "table_dialogs.h"

namespace areatab {

namespace {
constexpr int IDC_HELP = 2050, IDI_AREATAB = 4002;
}

bool AreaDialog::onInitDialog() {
  setIcon(plat::loadIcon(IDI_AREATAB));
  onClicked(IDC_HELP, [this] { showHelp(helpTopic_); });
  return true;
}

}  // namespace areatab
