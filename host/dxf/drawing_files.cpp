// Saving and opening drawing files, and keeping the document's name and its DWGNAME, DWGPREFIX
// and DWGTITLED in step with the file.
#include "drawing_files.h"

#include <fstream>
#include <sstream>

#include "dxf_groups.h"
#include "host/session.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace host {
namespace {

// DWGPREFIX is the path minus the length of name and extension: if splitPath gives a and .dwg for
// C:\work\a.dwg, the prefix is C:\work\. These are read-only variables, hence setReadOnly.
void nameDocument(Document& doc, const std::wstring& path) {
  doc.rename(path);
  plat::PathParts parts = plat::splitPath(path);
  SysVars& vars = doc.database().vars();
  vars.setReadOnly(L"DWGNAME", parts.name + parts.extension);
  vars.setReadOnly(L"DWGPREFIX", path.substr(0, path.size() - (parts.name + parts.extension).size()));
  vars.setReadOnly(L"DWGTITLED", short(1));
}

}  // namespace

std::wstring drawingPath(const std::wstring& typed) {
  std::wstring path = plat::fullPath(typed);
  // Only a name with no extension gets one: plan becomes plan.dwg, while plan.dxf is kept as
  // typed.
  if (plat::splitPath(path).extension.empty()) path += L".dwg";
  return path;
}

// The release, the document name and the three variables are changed only after a successful
// write, so a failed save leaves the document as it was; any release other than 2000 writes R2018.
bool saveDrawing(Document& doc, const std::wstring& path, int release, std::wstring& error) {
  auto file = plat::resolveForCreate(path);
  if (!file) {
    error = L"無法儲存 " + path + L"：沒有此資料夾";
    return false;
  }
  const Database& db = doc.database();
  std::string bytes = dxf::write(db, release == 2000 ? dxf::Version::R2000 : dxf::Version::R2018,
                                 dxf::preview(db, 160, 120));
  if (!plat::writeFileAtomically(*file, bytes)) {
    error = L"無法儲存 " + path;
    return false;
  }
  doc.saveRelease = release == 2000 ? 2000 : 2018;
  nameDocument(doc, path);
  return true;
}

// A missing path or one that is not a regular file gives the no-file error; a read error from dxf
// reports its line, and skipped items are printed once the document exists.
Document* openDrawing(const std::wstring& path, std::wstring& error) {
  auto file = plat::resolve(path);
  std::string bytes;
  if (file) {
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
  }
  if (!file || !std::filesystem::is_regular_file(*file)) {
    error = L"無法開啟 " + path + L"：沒有此檔案";
    return nullptr;
  }
  Session* session = Session::active();
  try {
    dxf::ReadReport report;
    Document& doc = session->newDocument([&](Document& d) {
      report = dxf::read(bytes, d.database());
      d.saveRelease = report.version == dxf::Version::R2000 ? 2000 : 2018;
      nameDocument(d, plat::fullPath(path));
    });
    for (const std::wstring& skipped : report.skipped) session->print(L"\n未開啟：" + skipped);
    return &doc;
  } catch (const ::dxf::Error& e) {
    error = L"無法開啟 " + path + L"，第 " + std::to_wstring(e.line()) + L" 行：" + plat::fromUtf8(e.what());
    return nullptr;
  }
}

}  // namespace host
