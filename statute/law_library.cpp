// The library's folders, its file titles and the exchange file.
#include "law_library.h"

#include <cstdio>
#include <memory>

#include "platform/codepage.h"
#include "platform/files.h"
#include "regulation_text.h"

namespace statute {

namespace {

constexpr std::size_t kExtensionLength = 4;  // ".txt"

std::wstring withoutTrailingSeparator(std::wstring path) {
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

}  // namespace

std::optional<std::string> readTextFile(const std::wstring& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(plat::openFile(path, L"rb"), std::fclose);
  if (!file) return std::nullopt;
  std::string raw;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    const long size = std::ftell(file.get());
    if (size > 0) raw.resize(static_cast<std::size_t>(size));
    std::rewind(file.get());
  }
  raw.resize(std::fread(raw.data(), 1, raw.size(), file.get()));
  char buffer[1 << 16];  // whatever the file gained since its size was taken
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) raw.append(buffer, n);
  return textMode(std::move(raw));
}

LawLibrary::LawLibrary(std::wstring lawFolder, std::wstring defaultsFolder)
    : law_(std::move(lawFolder)), defaults_(std::move(defaultsFolder)) {}

// The folder is created one level deep, as _mkdir does: a regulations folder whose parent is
// missing stays missing.
void LawLibrary::createFolders() const {
  std::wstring folder = withoutTrailingSeparator(law_);
  if (plat::getAttributes(folder) == plat::INVALID_FILE_ATTRIBUTES) plat::createDirectory(folder);
  for (const wchar_t* category : kCategories) plat::createDirectory(categoryFolder(category));
}

std::wstring LawLibrary::categoryFolder(const std::wstring& category) const {
  return law_ + L"\\" + category;
}

std::vector<std::wstring> LawLibrary::titles(const std::wstring& category) const {
  std::vector<std::wstring> titles;
  for (const plat::FindData& entry : plat::findFiles(categoryFolder(category) + L"\\*.txt")) {
    if (entry.attributes & plat::FILE_ATTRIBUTE_DIRECTORY) continue;
    if (entry.name.size() < kExtensionLength) continue;
    titles.push_back(entry.name.substr(0, entry.name.size() - kExtensionLength));
  }
  return titles;
}

std::wstring LawLibrary::filePath(const std::wstring& category, const std::wstring& title) const {
  return categoryFolder(category) + L"\\" + title + L".txt";
}

bool LawLibrary::writeExchange(const std::vector<std::wstring>& items) const {
  std::wstring text;
  for (const std::wstring& item : items) text += item;
  std::string bytes;
  for (char c : plat::fromWide(plat::ansiCodePage(), text)) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  const std::wstring path = exchangePath();
  const std::uint32_t attributes = plat::getAttributes(path);
  if (attributes != plat::INVALID_FILE_ATTRIBUTES &&
      (attributes & (plat::FILE_ATTRIBUTE_READONLY | plat::FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  auto file = plat::resolveForCreate(path);
  return file && plat::writeFileAtomically(*file, bytes);
}

// Read as whole lines: a result pair's heading line is longer than a regulation piece by its
// indent, and must come back as the one line it was.
std::optional<std::vector<std::wstring>> LawLibrary::readExchange() const {
  auto text = readTextFile(defaults_ + L"\\KCAD.Out");
  if (!text) return std::nullopt;
  const unsigned codePage = plat::ansiCodePage();
  std::vector<std::wstring> lines;
  std::string_view rest = *text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    end = end == std::string_view::npos ? rest.size() : end + 1;
    lines.push_back(plat::toWide(codePage, rest.substr(0, end)));
    rest.remove_prefix(end);
  }
  return lines;
}

}  // namespace statute
