// The host's 256 colour indexes (group 62 of drawings, image tiles, slides): one table for every
// place the host shows them, so a colour looks the same in a dialog's tile and in the drawing view.
#pragma once

#include "platform/graphics.h"

namespace host {

// The colour of an index 1..255: 1-9 the named colours, 10-249 twenty-four hues 15 degrees apart
// at five brightnesses and two saturations, 250-255 greys. 7 (white, or black on paper) shows
// white; anything outside 1..255 shows as 7.
plat::Color aciColor(int index);

}  // namespace host
