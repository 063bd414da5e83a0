// The editor service and its reactors: the host tells them when each LISP evaluation starts and
// how it ends, and when each command starts and ends.
#include "host/editor_reactors.h"

void AcEditor::addReactor(AcEditorReactor* reactor) {
  if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end())
    reactors_.push_back(reactor);
}

void AcEditor::removeReactor(AcEditorReactor* reactor) { std::erase(reactors_, reactor); }

AcEditor* acedEditorPtr() {
  static AcEditor editor;
  static bool registered = [] {
    acrxSysRegistry()->atPut(L"AcEditor", &editor);
    return true;
  }();
  (void)registered;
  return &editor;
}
