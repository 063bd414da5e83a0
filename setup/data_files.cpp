// Installing the data files: each converted from UTF-8 to the ANSI code page through the
// platform, and written atomically.
#include "data_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/codepage.h"
#include "platform/files.h"

namespace setup {

namespace {

// Files the users edit after installation (the phrase library in GUsr; the material lists and
// area-table layouts in Usr): a reinstallation keeps theirs.
bool isUserData(std::wstring_view path) { return path.starts_with(L"GUsr\\") || path.starts_with(L"Usr\\"); }

// Binary data (the bitmap font, slides and slide libraries) is installed byte for byte.
bool isBinary(const std::filesystem::path& source) {
  std::wstring ext = plat::upperCase(source.extension().wstring());
  return ext == L".FNT" || ext == L".SLD" || ext == L".SLB";
}

std::string rawBytes(const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + source.string());
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A data text as installed: in the ANSI code page, with CR LF line ends.
std::string installedText(const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + source.string());
  std::string utf8((std::istreambuf_iterator<char>(in)), {});
  bool lossy = false;
  std::string ansi = plat::fromWide(plat::CP_ACP, plat::fromUtf8(utf8), &lossy);
  if (lossy) throw std::runtime_error(source.string() + " holds a character the ANSI code page lacks");
  std::string out;
  out.reserve(ansi.size() + ansi.size() / 32);
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    if (ansi[i] == '\n' && (i == 0 || ansi[i - 1] != '\r')) out += '\r';
    out += ansi[i];
  }
  return out;
}

}  // namespace

void installDataFiles(const std::filesystem::path& from, const std::wstring& root) {
  std::error_code ec;
  if (!std::filesystem::is_directory(from, ec)) return;
  for (auto it = std::filesystem::recursive_directory_iterator(from, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) throw std::runtime_error("cannot read the installation data in " + from.string());
    std::wstring relative = plat::fromUtf8(std::filesystem::relative(it->path(), from).string());
    std::replace(relative.begin(), relative.end(), L'/', L'\\');
    const std::wstring target = root + relative;
    if (it->is_directory()) {
      if (plat::getAttributes(target) == plat::INVALID_FILE_ATTRIBUTES && !plat::createDirectory(target))
        throw std::runtime_error("cannot create folder " + plat::utf8(target));
      continue;
    }
    if (isUserData(relative) && plat::getAttributes(target) != plat::INVALID_FILE_ATTRIBUTES) continue;
    auto host = plat::resolveForCreate(target);
    if (!host || !plat::writeFileAtomically(*host, isBinary(it->path()) ? rawBytes(it->path()) : installedText(it->path())))
      throw std::runtime_error("cannot write " + plat::utf8(target));
  }
}

}  // namespace setup
