// The LISP functions of the drawing list and the folder picker: k_dwglist, k_dwgview, k_seldir
// and k_docname.
#pragma once

#include "host/ads.h"

namespace core::fn {

// (k_dwglist folder): the chosen drawing's full path, or nil.
int k_dwglist(resbuf* args);
// (k_dwgview path): shows the drawing's preview; nil.
int k_dwgview(resbuf* args);
// (k_seldir title [initial-folder]): the chosen folder's path, or nil.
int k_seldir(resbuf* args);
// (k_docname): nil, and nothing else.
int k_docname(resbuf* args);

}  // namespace core::fn
