// The LISP functions of slide output: blk2sld, blkext, sld_sc, sh_sld and sldwin.
#pragma once

#include "host/ads.h"

namespace core::fn {

int blk2sld(resbuf* args);
int blkext(resbuf* args);
int sld_sc(resbuf* args);
int sh_sld(resbuf* args);
int sldwin(resbuf* args);

}  // namespace core::fn
