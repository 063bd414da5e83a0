// The LISP functions of the pickers: kce, k_phrase, chhlp and k_listsel.
#pragma once

#include "host/ads.h"

namespace core::fn {

// (kce), (kce text [title] [T]), (kce (text . title) [T]), (kce nil [T]): the text input; the
// edited text or nil. T as the last argument enables the phrase button; nil makes OK "下一行".
int kce(resbuf* args);
// (k_phrase): the phrase library; a phrase, the list of collected phrases, or nil.
int k_phrase(resbuf* args);
// (chhlp topic): shows the topic's help section; nil.
int chhlp(resbuf* args);
// (k_listsel title file-or-list [prompt]): the chosen entry or nil.
int k_listsel(resbuf* args);

}  // namespace core::fn
