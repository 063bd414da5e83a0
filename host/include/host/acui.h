// The host's dialog base for modules (CAcUiDialog): a resource dialog that takes the host's
// look. In this host the look is the platform's, so the base adds no behaviour of its own; modules
// derive from it where the real host expects its themed dialogs.
#pragma once

#include "platform/dialog.h"

class CAcUiDialog : public plat::Dialog {
 public:
  using plat::Dialog::Dialog;
};
