// Drawing previews: the host draws the preview image a drawing file stores (the bitmap, or the
// PNG image of newer releases) into a window as it paints.
#pragma once

#include <cstdint>

#include "host/ads.h"

namespace plat {
class DC;
struct Rect;
}  // namespace plat

// Draws the stored preview of a drawing file into `area` of the window painting through `dc`,
// scaled to fit with its proportions kept and centred; the rest of the area is left as it was, or
// filled first with `background` (0xRRGGBB) when one is given. False, with nothing drawn, when the
// file cannot be read or holds no preview that can be decoded.
bool acdbDisplayPreviewFromDwg(const ACHAR* fileName, plat::DC& dc, const plat::Rect& area,
                               const std::uint32_t* background = nullptr);
