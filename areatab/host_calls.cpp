#include "host_calls.h"

#include "host/ads.h"

namespace areatab {

std::optional<std::vector<Piece>> splitWithStrlist(const std::wstring& text, const std::wstring& delimiters) {
  resbuf* call = acutBuildList(RTSTR, L"strlist", RTSTR, text.c_str(), RTSTR, delimiters.c_str(), 0);
  resbuf* result = nullptr;
  const int status = acedInvoke(call, &result);
  acutRelRb(call);
  if (status != RTNORM) {
    acutRelRb(result);
    return std::nullopt;
  }
  // The answer is a list (RTLB ... RTLE), nil, or a single value taken as a list of one.
  std::vector<Piece> pieces;
  const resbuf* rb = result;
  if (rb && (rb->restype == RTLB || rb->restype == RTNIL)) rb = rb->restype == RTLB ? rb->rbnext : nullptr;
  for (; rb && rb->restype != RTLE; rb = rb->rbnext) {
    if (rb->restype == RTLB) {  // a nested list: one element, and not a text
      for (int depth = 1; depth > 0 && rb->rbnext;) {
        rb = rb->rbnext;
        depth += rb->restype == RTLB ? 1 : rb->restype == RTLE ? -1 : 0;
      }
      pieces.emplace_back(std::nullopt);
    } else if (rb->restype == RTSTR && rb->resval.rstring) {
      pieces.emplace_back(rb->resval.rstring);
    } else {
      pieces.emplace_back(std::nullopt);
    }
  }
  acutRelRb(result);
  return pieces;
}

void showHelp(const wchar_t* topic) {
  resbuf* call = acutBuildList(RTSTR, L"chhlp", RTSTR, topic, 0);
  resbuf* result = nullptr;
  acedInvoke(call, &result);
  acutRelRb(result);
  acutRelRb(call);
}

}  // namespace areatab
