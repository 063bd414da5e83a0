// Case data rules.
#include "case_names.h"

#include <algorithm>

#include "platform/codepage.h"

namespace casemgr {

// Each apostrophe is doubled and everything else copied, so "O'Brien" becomes "O''Brien".
std::wstring sqlText(std::wstring_view value) {
  std::wstring out;
  for (wchar_t c : value) {
    out += c;
    if (c == L'\'') out += L'\'';
  }
  return out;
}

std::wstring withBackslashes(std::wstring_view folder) {
  std::wstring out(folder);
  std::replace(out.begin(), out.end(), L'/', L'\\');
  return out;
}

std::wstring withSlashes(std::wstring_view folder) {
  std::wstring out(folder);
  std::replace(out.begin(), out.end(), L'\\', L'/');
  return out;
}

bool straddles(std::wstring_view name, std::size_t b) {
  std::size_t counter = 0;
  while (counter < b) {
    wchar_t c = counter < name.size() ? name[counter] : 0;
    // Example: for "a中b" and b = 2, 'a' takes the count to 1 and 中 to 3 = b + 1, so the boundary
    // straddles.
    counter += c > 160 ? 2 : 1;
  }
  return counter == b + 1;
}

std::vector<std::wstring> splitCaseName(std::wstring_view name) {
  std::vector<std::wstring> pieces;
  std::size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    // The check uses the absolute position start + 20, so one shortened piece moves every later
    // boundary back by one.
    std::size_t length = straddles(name, start + kPieceLength) ? kPieceLength - 1 : kPieceLength;
    // A piece that starts past the name's end is empty, so there are always three pieces.
    pieces.emplace_back(start < name.size() ? name.substr(start, length) : std::wstring_view());
    start += length;
  }
  return pieces;
}

void sortDescending(std::vector<std::wstring>& names) {
  // Plain code-by-code comparison, upper and lower case distinct.
  std::sort(names.begin(), names.end(), std::greater<>());
}

void removeRecorded(std::vector<std::wstring>& names, const std::vector<std::wstring>& recordFiles) {
  for (const std::wstring& file : recordFiles) {
    // Each record's file removes at most one name, the first match, so a name listed twice keeps
    // one copy.
    for (auto it = names.begin(); it != names.end(); ++it) {
      int order = plat::compareNoCase(file, *it);
      if (order == 0) {
        names.erase(it);
        break;
      }
      if (order > 0) break;  // the names go down: none further can match
    }
  }
}

}  // namespace casemgr
