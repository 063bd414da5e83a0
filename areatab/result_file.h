// The result file the LISP area-table program writes and the result viewer lists: text in the
// ANSI code page, each line read as at most 255 bytes.
#pragma once

#include <string>
#include <vector>

namespace areatab {

// The file's lines; none when it cannot be opened.
std::vector<std::wstring> readResultLines(const std::wstring& path);

}  // namespace areatab
