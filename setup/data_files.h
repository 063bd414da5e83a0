// The data files an installation carries (setup/data: the regulations library, the phrase
// library, help files and the like), laid out as under the installation root. They are kept in
// the repository as UTF-8 and written in the machine's ANSI code page (Big5) with CR LF line
// ends, as the suite's users have them; binary files (the bitmap font, slides) are copied as they are.
#pragma once

#include <filesystem>
#include <string>

namespace setup {

// Writes every file below `from` into the installation root `root` (ending with a separator).
// Files the users edit (the phrase library in GUsr) are written only where missing; the others
// are replaced. Throws std::runtime_error when a file cannot be read or written, or holds a
// character the ANSI code page lacks (a fault of the data, never installed as "?"). A missing
// `from` installs nothing.
void installDataFiles(const std::filesystem::path& from, const std::wstring& root);

}  // namespace setup
