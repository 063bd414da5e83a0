#include "reactors/doc_react.h"

#include <cwchar>

#include "platform/files.h"

namespace core {
namespace {

// True when the LISP global DWGPREFIX of the current document reads as a non-nil value.
bool redirectionOn() {
  resbuf* value = nullptr;
  bool on = acedGetSym(L"DWGPREFIX", &value) == RTNORM && value && value->restype != RTNIL;
  acutRelRb(value);
  return on;
}

}  // namespace

std::wstring companionFile(const std::wstring& drawing) {
  if (drawing.size() < 4) return {};
  return drawing.substr(0, drawing.size() - 4) + L".tdw";
}

KCADDocReact::KCADDocReact() { registerAgain(); }

KCADDocReact::~KCADDocReact() {
  if (registered_ && acDocManagerPtr()) acDocManagerPtr()->removeReactor(this);
}

void KCADDocReact::registerAgain() {
  if (registered_ || !acDocManagerPtr()) return;
  acDocManagerPtr()->addReactor(this);
  registered_ = true;
}

// The document being destroyed is the one whose companion goes, whichever document is current.
void KCADDocReact::documentToBeDestroyed(AcApDocument* doc) {
  if (!doc || !doc->fileName()) return;
  std::wstring companion = companionFile(doc->fileName());
  if (!companion.empty()) plat::deleteFile(companion);  // none there: nothing to do
}

void KCADDocReact::documentLockModeChanged(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode, AcAp::DocLockMode,
                                           const ACHAR* globalCmdName) {
  if (!globalCmdName || std::wcscmp(globalCmdName, L"QSAVE") != 0 || !redirectionOn()) return;
  veto();
  AcApDocManager* manager = acDocManagerPtr();
  manager->sendStringToExecute(manager->curDocument(), L"saveas ", true, false, false);
}

}  // namespace core
