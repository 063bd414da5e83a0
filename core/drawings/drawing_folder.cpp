// Drawing files in a folder, through the platform's enumeration.
#include "drawings/drawing_folder.h"

#include <cstdio>

#include "platform/files.h"

namespace core {

namespace {

constexpr int kLastReleaseWithoutPreview = 1011;

}  // namespace

std::wstring normalisedFolder(std::wstring_view folder) {
  std::wstring out(folder);
  for (wchar_t& c : out)
    if (c == L'/') c = L'\\';
  if (out.empty() || out.back() != L'\\') out += L'\\';
  return out;
}

std::vector<std::wstring> drawingNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const plat::FindData& found : plat::findFiles(folder + L"*.dwg"))
    if (!(found.attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.name);
  return names;
}

bool isPreviewable(std::wstring_view path) {
  std::FILE* file = plat::openFile(path, L"rb");
  if (!file) return false;
  char tag[6] = {};
  std::size_t read = std::fread(tag, 1, sizeof tag, file);
  std::fclose(file);
  if (read < sizeof tag) return false;
  int release = 0;
  for (int i = 2; i < 6; ++i) {
    if (tag[i] < '0' || tag[i] > '9') return false;
    release = release * 10 + (tag[i] - '0');
  }
  return release > kLastReleaseWithoutPreview;
}

}  // namespace core
