// Building a result-buffer chain from (type, value) arguments, for acutBuildList and
// acedCommandS. Callers close the arguments with 0 or with RTNONE, as the real host takes both.
#pragma once

#include <cstdarg>

#include "host/ads.h"

namespace host {

// A chain under construction: nodes are appended at its tail.
struct ChainBuilder {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;

  resbuf* append(resbuf* rb) {
    if (tail)
      tail->rbnext = rb;
    else
      head = rb;
    tail = rb;
    return rb;
  }
  resbuf* add(int type) { return append(acutNewRb(type)); }
};

// Reads (type, value) pairs from `args`, starting with the type `restype`, until a type of 0
// or RTNONE; the values take the forms acutBuildList documents.
resbuf* buildChain(int restype, va_list args);

}  // namespace host
