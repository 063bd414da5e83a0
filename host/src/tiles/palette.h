// The host's colour indexes as the colours image tiles show them.
#pragma once

#include "platform/graphics.h"

namespace host::tiles {

// 0 black, 1-9 the named colours, 10-249 hues in five shades and two saturations, 250-255 greys;
// the negative dialog colours (-2 drawing background, -15 dialog face, -16 dialog text, -18 lines).
plat::Color colourOfIndex(int index);

}  // namespace host::tiles
