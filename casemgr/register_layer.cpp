// The register layer over acedInvoke.
#include "register_layer.h"

#include "host/ads.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/machine_lock.h"

namespace casemgr {

namespace {

// Invokes a LISP function of another module with one text; its result, owned by the caller.
resbuf* invokeWithText(const wchar_t* function, const std::wstring& text) {
  resbuf* args = acutBuildList(RTSTR, function, RTSTR, text.c_str(), 0);
  resbuf* result = nullptr;
  int status = acedInvoke(args, &result);
  acutRelRb(args);
  if (status != RTNORM) {
    acutRelRb(result);
    return nullptr;
  }
  return result;
}

}  // namespace

void RegisterLayer::selectDatabase(const std::wstring& folder) const {
  acutRelRb(invokeWithText(L"open_db", folder));
}

Rows RegisterLayer::runStatement(const std::wstring& statement) const {
  if (statement.size() > kStatementLimit) return {};
  // The statement and the reading of its rows, with no other host's query in between (kcCore's
  // sql takes the same lock inside this one).
  plat::MachineLock exchange("KCAD.OUT", std::chrono::seconds(10));
  resbuf* result = invokeWithText(L"sql", statement);
  bool rows = result && result->restype == RTSHORT && result->resval.rint >= 1;
  acutRelRb(result);
  if (!rows) return {};  // an old result file is never read for a query without rows
  std::FILE* file = plat::openFile(defaults_ + L"KCAD.OUT", L"r");
  if (!file) return {};
  unsigned codePage = plat::ansiCodePage();  // once per file: it is a registry read
  Rows read = readResultRows(file, [codePage](std::string_view piece) { return plat::toWide(codePage, piece); });
  std::fclose(file);
  return read;
}

}  // namespace casemgr
