// kcCore's curve measurement functions, rows of its function table.
#pragma once

#include "host/ads.h"

namespace core::fn {

int side(resbuf* args);  // (side angle angle)
int cxl(resbuf* args);  // (cxl circle-or-arc line [arc-switch [segment-switch]])
int curv_len(resbuf* args);
int curv_area(resbuf* args);
int curv_cen(resbuf* args);
int clockwise_polygon(resbuf* args);

}  // namespace core::fn
