// kcCore's registry functions: string values and the names of subkeys and values under the
// local-machine and current-user hives. Every failure is silent: a write that cannot be made
// leaves no trace, a read or listing that cannot be made gives nil.
#pragma once

#include "host/ads.h"

namespace core::fn {

int rglset(resbuf* args);
int rgcset(resbuf* args);
int rglval(resbuf* args);
int rgcval(resbuf* args);
int rglkls(resbuf* args);
int rgckls(resbuf* args);
int rglvls(resbuf* args);
int rgcvls(resbuf* args);

}  // namespace core::fn
