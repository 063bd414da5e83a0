/*
 * Reads a whole file as raw bytes, 4096 at a time, giving nullopt when it cannot be opened or a
 * read fails, never partial bytes.
 */
#include "text_files.h"

#include <cstdio>

#include "platform/files.h"

namespace areatab {

std::optional<std::string> readFileBytes(const std::wstring& path) {
  std::FILE* file = plat::openFile(path, L"rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace areatab
