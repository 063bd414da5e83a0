// Loading, saving and checking area-table files through the platform's Windows paths.
#include "atb_file.h"

#include <cstdio>

#include "platform/codepage.h"
#include "platform/files.h"
#include "text_files.h"

namespace areatab {

// Plain concatenation, so the folder must end with a separator: "C:\Tables\" and "一樓" give
// "C:\Tables\一樓.atb".
std::wstring atbPath(const std::wstring& folder, const std::wstring& name) { return folder + name + L".atb"; }

AtbRead loadAtb(const std::wstring& path, const WidthSplitter& split, SpcTbLayout& layout) {
  // The layout is reset first, so on NotOpened the caller still holds the defaults.
  layout = SpcTbLayout();
  auto bytes = plat::readFileBytes(path);
  if (!bytes) return AtbRead::NotOpened;
  return parseAtb(*bytes, plat::ansiCodePage(), split, layout);
}

// Checks in order, so that an unfit cell or a read-only file leaves the old file untouched. The
// read-only attribute is checked only when the file exists.
AtbSave saveAtb(const std::wstring& path, const SpcTbLayout& layout, unsigned codePage, int* badCell) {
  const int unfit = firstUnfitCell(layout, codePage);
  if (badCell) *badCell = unfit;
  if (unfit >= 0) return AtbSave::CellDoesNotFit;
  const std::uint32_t attributes = plat::getAttributes(path);
  if (attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_READONLY))
    return AtbSave::CannotWrite;
  auto hostFile = plat::resolveForCreate(path);
  if (!hostFile || !plat::writeFileAtomically(*hostFile, formatAtb(layout, codePage))) return AtbSave::CannotWrite;
  return AtbSave::Saved;
}

bool atbWritable(const std::wstring& path) {
  // Appending opens the file without truncating it, and creates it if it is missing.
  std::FILE* file = plat::openFile(path, L"ab");
  if (!file) return false;
  std::fclose(file);
  return true;
}

}  // namespace areatab
