// What the module's dialogs share: the image list of the type icons and the column scale of the
// edit and renumbering lists.
#pragma once

#include <vector>

#include "platform/controls.h"

namespace doorwin {

// The 32 type icons of the module's resources, image 0 the generic icon (the resources must be
// current).
std::vector<plat::Bitmap> typeIcons();

// How many whole times 440 pixels fit into the list's client width: the edit and renumbering lists
// multiply their column widths by it (a narrower list gets zero-width columns).
int columnScale(const plat::ListView& list);

}  // namespace doorwin
