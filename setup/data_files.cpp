// Installing the data files: converted from UTF-8 to the ANSI code page through the platform.
#include "data_files.h"

#include <stdexcept>

#include "platform/codepage.h"
#include "platform/files.h"

namespace setup {

namespace {

// Files the users edit after installation: a reinstallation keeps theirs.
bool isUserData(std::wstring_view path) { return path.starts_with(L"GUsr\\"); }

}  // namespace

void installDataFiles(const std::wstring& root) {
  for (const EmbeddedFile& file : embeddedDataFiles()) {
    std::wstring path = root + file.path;
    if (isUserData(file.path) && plat::getAttributes(path) != plat::INVALID_FILE_ATTRIBUTES) continue;
    bool lossy = false;
    std::string ansi = plat::fromWide(plat::CP_ACP, plat::fromUtf8(file.utf8), &lossy);
    if (lossy) throw std::runtime_error("not in the ANSI code page: " + plat::utf8(file.path));
    auto host = plat::resolveForCreate(path);
    if (!host || !plat::writeFileAtomically(*host, ansi))
      throw std::runtime_error("cannot write " + plat::utf8(path));
  }
}

}  // namespace setup
