// List files for k_listsel.
#include "pickers/list_file.h"

#include "pickers/ansi_lines.h"

namespace core {

// An unopenable file gives no lines; "A" (one byte) is dropped, while "門" (two Big5 bytes) stays
// an entry.
std::vector<std::wstring> listFileEntries(std::wstring_view path) {
  std::vector<std::wstring> entries;
  for (std::wstring& line : readAnsiLines(path).value_or(std::vector<std::wstring>()))
    if (ansiLength(line) >= 2) entries.push_back(std::move(line));
  return entries;
}

}  // namespace core
