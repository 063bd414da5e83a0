// Line-by-line ANSI text, read the way the suite has always read it (a 256-byte line buffer) and
// written whole through the platform's atomic replacement.
#include "pickers/ansi_lines.h"

#include <cstdio>

#include "files/file_functions.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace core {

namespace {

// The longest start of a line that fits the line buffer and ends on a whole character.
std::wstring fitLine(std::string_view bytes) {
  std::wstring text = plat::toWide(plat::CP_ACP, bytes);
  if (bytes.size() <= kLineBytes) return text;
  std::wstring kept;
  std::size_t used = 0;
  for (wchar_t c : text) {
    std::size_t size = ansiLength(std::wstring_view(&c, 1));
    if (used + size > kLineBytes) break;
    kept += c;
    used += size;
  }
  return kept;
}

}  // namespace

std::optional<std::vector<std::wstring>> readAnsiLines(std::wstring_view path) {
  std::FILE* file = plat::openFile(path, L"rb");
  if (!file) return std::nullopt;
  std::vector<std::wstring> lines;
  std::string line;
  bool pending = false;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    pending = true;
    if (c != '\n') {
      if (line.size() <= kLineBytes) line += char(c);  // one byte over tells fitLine to cut
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(fitLine(line));
    line.clear();
    pending = false;
  }
  std::fclose(file);
  if (pending) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(fitLine(line));
  }
  return lines;
}

std::size_t ansiLength(std::wstring_view text) { return plat::fromWide(plat::CP_ACP, text).size(); }

bool ansiRepresentable(std::wstring_view text) {
  bool lossy = false;
  plat::fromWide(plat::CP_ACP, text, &lossy);
  return !lossy;
}

bool writeAnsiLines(std::wstring_view path, const std::vector<std::wstring>& lines) {
  std::string bytes;
  for (const std::wstring& line : lines) bytes += plat::fromWide(plat::CP_ACP, line) + "\n";
  return replaceFileWhole(path, bytes);
}

}  // namespace core
