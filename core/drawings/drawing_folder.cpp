// Drawing files in a folder, through the platform's enumeration.
#include "drawings/drawing_folder.h"

#include <cstdio>
#include <string_view>

#include "platform/files.h"

namespace core {

namespace {

// A tag whose number is at or below this value counts as a drawing without a preview.
constexpr int kLastReleaseWithoutPreview = 1011;

bool dwgReleaseHasPreview(std::string_view head) {
  // Fewer than six bytes, or a non-digit in bytes 2–5, gives false: "AC10" and "ACxxxx" fail.
  // "AC1012" reads as 1012 > 1011, which is true; "AC1009" is false.
  if (head.size() < 6) return false;
  int release = 0;
  for (int i = 2; i < 6; ++i) {
    if (head[i] < '0' || head[i] > '9') return false;
    release = release * 10 + (head[i] - '0');
  }
  return release > kLastReleaseWithoutPreview;
}

// A DXF file's first line is a group code, perhaps after a UTF-8 byte-order mark and blanks.
bool startsWithGroupCode(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  // Only spaces and tabs are skipped, so a head that is all blanks, or one that starts with a
  // newline, gives false.
  std::size_t first = head.find_first_not_of(" \t");
  return first != std::string_view::npos && head[first] >= '0' && head[first] <= '9';
}

}  // namespace

std::wstring normalisedFolder(std::wstring_view folder) {
  // For example, "d:/work/case1" becomes "d:\work\case1\", and an empty folder becomes "\".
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
  char head[16] = {};
  // Only the bytes actually read are viewed below, so a short file gives a short view rather than
  // the zero padding.
  std::size_t read = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  std::string_view start(head, read);
  // A head starting "AC" is judged only by its version tag and never falls through to the DXF
  // check.
  if (start.substr(0, 2) == "AC") return dwgReleaseHasPreview(start);
  return startsWithGroupCode(start);
}

}  // namespace core
