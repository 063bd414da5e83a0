/*
 * Converts drawing measures to metres and builds label texts by putting the precision into a
 * printf pattern, then formatting the values with it.
 */
#include "label_values.h"

#include <cwchar>
#include <vector>

namespace areawatch {

Measures inMetres(double area, double length, int insunits) {
  switch (insunits) {
    case 4: return {area / 1'000'000, length / 1000};
    case 6: return {area, length};
    default: return {area / 10'000, length / 100};
  }
}

std::wstring formatted(const std::wstring& pattern, int precision, double first, double second) {
  if (precision < 0) precision = 0;
  if (precision > 15) precision = 15;  // beyond a double's digits
  std::wstring format;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // "%%" becomes the single % that printf reads, so "%%.%df" with precision 2 turns into "%.2f".
    if (pattern.compare(i, 2, L"%%") == 0) {
      format += L'%';
      ++i;
    } else if (pattern.compare(i, 2, L"%d") == 0) {
      format += std::to_wstring(precision);
      ++i;
    } else {
      format += pattern[i];
    }
  }
  std::vector<wchar_t> buf(64);
  for (;;) {
    // swprintf returns a negative count when the text does not fit, so the buffer grows fourfold,
    // from 64 to 256 and on, and the call is tried again.
    int n = std::swprintf(buf.data(), buf.size(), format.c_str(), first, second);
    if (n >= 0) return std::wstring(buf.data(), n);
    buf.resize(buf.size() * 4);
  }
}

std::wstring withPrefix(const std::wstring& oldText, const std::wstring& prefix, const std::wstring& number) {
  return oldText.compare(0, prefix.size(), prefix) == 0 ? prefix + number : number;
}

}  // namespace areawatch
