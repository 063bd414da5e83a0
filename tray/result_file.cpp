// The result file's line format.
#include "result_file.h"

#include <cstdio>
#include <fstream>

#include "platform/codepage.h"
#include "platform/files.h"

namespace tray {

namespace {

// A text as a quoted field: nothing inside may end the field or the line.
std::wstring quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    if (c == L'"')
      out += L'\u201D';
    else if (c == L'\r' || c == L'\n')
      out += L' ';
    else
      out += c;
  }
  return out + L"\"";
}

std::wstring fieldText(const Field& field) {
  if (auto* n = std::get_if<long long>(&field)) return std::to_wstring(*n);
  if (auto* r = std::get_if<double>(&field)) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.15g", *r);
    return buffer;
  }
  if (auto* t = std::get_if<std::wstring>(&field)) return quoted(*t);
  return L"\"\"";
}

}  // namespace

std::string resultFileText(const std::vector<Row>& rows) {
  std::wstring text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += std::to_wstring(i + 1);
    for (const Field& f : rows[i]) text += L" " + fieldText(f);
    text += L"\r\n";
  }
  return plat::fromWide(plat::ansiCodePage(), text);
}

bool writeResultFile(const std::filesystem::path& file, const std::vector<Row>& rows) {
  // Written beside and renamed over: a reader sees the old file or the new one. It is an
  // exchange file read at once, so it is not flushed to disk first (that costs more than the
  // query).
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!(out << resultFileText(rows)) || !out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

}  // namespace tray
