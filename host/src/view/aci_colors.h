// The 256 colour indexes of drawings (group 62), as shown on a dark drawing background.
#pragma once

#include "platform/graphics.h"

namespace host {

// The colour of an index 1..255; 7 (white, or black on paper) shows white here. Anything else
// shows as 7.
plat::Color aciColor(int index);

}  // namespace host
