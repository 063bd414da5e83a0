// The list files k_listsel shows: ANSI text, one entry a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The lines of at least two bytes (a Big5 character counts as two), in file order; a shorter line
// is no entry. None when the file cannot be opened.
std::vector<std::wstring> listFileEntries(std::wstring_view path);

}  // namespace core
