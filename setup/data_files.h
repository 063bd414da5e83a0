// The data files an installation carries (setup/data: the phrase library, the help files), kept
// in the repository as UTF-8 and written in the machine's ANSI code page (Big5) when installed.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace setup {

struct EmbeddedFile {
  const wchar_t* path;  // below the installation root, e.g. L"Help\\4spc.hlp"
  std::string_view utf8;
};

// The files of setup/data, compiled into the installer.
std::span<const EmbeddedFile> embeddedDataFiles();

// Writes the data files below `root` (ending with a separator). The help files are replaced; the
// phrase library in GUsr, which users edit, is only written where a file is missing. Throws when a
// file cannot be written or its text does not fit the ANSI code page.
void installDataFiles(const std::wstring& root);

}  // namespace setup
