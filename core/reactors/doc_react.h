// KCADDocReact: kcCore's document reactor. While the current document's LISP global DWGPREFIX is
// set, a quick save becomes a save-as; and when a document is about to close, its drawing's
// companion ".tdw" file is deleted.
#pragma once

#include <string>

#include "host/docman.h"

namespace core {

class KCADDocReact : public AcApDocManagerReactor {
 public:
  KCADDocReact();  // registers with the document manager, if there is one
  ~KCADDocReact() override;  // and leaves it
  void registerAgain();  // when not registered

  void documentToBeDestroyed(AcApDocument* doc) override;
  void documentLockModeChanged(AcApDocument* doc, AcAp::DocLockMode myPreviousMode, AcAp::DocLockMode myCurrentMode,
                               AcAp::DocLockMode currentMode, const ACHAR* globalCmdName) override;

  bool registered() const { return registered_; }

 private:
  bool registered_ = false;
};

// The companion file of a drawing: its full path without the last four characters, and ".tdw".
// Empty for a path too short to have an extension.
std::wstring companionFile(const std::wstring& drawing);

}  // namespace core
