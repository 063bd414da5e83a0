// The LISP function sh_txt: text drawn with the bitmap font into the image tile the program opened.
#pragma once

#include "host/ads.h"

namespace core::fn {

int sh_txt(resbuf* args);

}  // namespace core::fn
