/*
 * Reads the result file's lines, each at most 255 bytes in the ANSI code page, as wide text.
 */
#include "result_file.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "text_files.h"

namespace areatab {

std::vector<std::wstring> readResultLines(const std::wstring& path) {
  std::vector<std::wstring> lines;
  auto bytes = plat::readFileBytes(path);
  // An unreadable file gives an empty list.
  if (!bytes) return lines;
  const unsigned codePage = plat::ansiCodePage();
  LineReader reader(*bytes, 255);
  while (auto line = reader.next()) lines.push_back(plat::toWide(codePage, *line));
  return lines;
}

}  // namespace areatab
