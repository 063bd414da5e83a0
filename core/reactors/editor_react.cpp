/*
 * Saves the short-integer values of kVariables when LISP starts, and restores the positive ones
 * when it ends or is cancelled. Restoring marks every slot -1, so a second end notification writes
 * nothing. attach and detach find the editor service by name.
 */
#include "reactors/editor_react.h"

#include <cstdlib>

namespace core {
namespace {

AcEditor* editorService() { return dynamic_cast<AcEditor*>(acrxSysRegistry()->at(L"AcEditor")); }

}  // namespace

void KCADEditorReact::lispWillStart(const ACHAR*) {
  for (std::size_t i = 0; i < saved_.size(); ++i) {
    resbuf value{};
    if (acedGetVar(kVariables[i], &value) == RTNORM && value.restype == RTSHORT) {
      saved_[i].restype = RTSHORT;
      saved_[i].resval.rint = value.resval.rint;
    } else {
      saved_[i].restype = RTNONE;  // a string would need freeing; no setting of these is one
      if (value.restype == RTSTR) std::free(value.resval.rstring);
    }
  }
}

void KCADEditorReact::restore() {
  for (std::size_t i = 0; i < saved_.size(); ++i) {
    resbuf& value = saved_[i];
    // Zero, negative and already restored slots are skipped: with OSMODE saved as 0, a 7 set by
    // LISP stays.
    if (value.restype == RTSHORT && value.resval.rint > 0) acedSetVar(kVariables[i], &value);
    value.resval.rint = -1;
  }
}

bool KCADEditorReact::attach() {
  AcEditor* editor = editorService();
  if (editor) editor->addReactor(this);
  return editor != nullptr;
}

void KCADEditorReact::detach() {
  if (AcEditor* editor = editorService()) editor->removeReactor(this);
}

}  // namespace core
