// The editor service ("AcEditor" in the service registry) and its reactors: told when a LISP
// evaluation starts, ends or is cancelled (each entry the host evaluates is one), and when a
// command starts, ends or is cancelled.
#pragma once

#include <algorithm>
#include <vector>

#include "host/rxapp.h"

class AcEditorReactor : public AcRxObject {
 public:
  virtual void lispWillStart(const ACHAR* firstLine) {}
  virtual void lispEnded() {}
  virtual void lispCancelled() {}
  virtual void commandWillStart(const ACHAR* globalCmdName) {}
  virtual void commandEnded(const ACHAR* globalCmdName) {}
  virtual void commandCancelled(const ACHAR* globalCmdName) {}
};

class AcEditor : public AcRxObject {
 public:
  void addReactor(AcEditorReactor* reactor);
  void removeReactor(AcEditorReactor* reactor);

  // The host's: tells every reactor, on a copy of the list so that one may remove itself.
  template <typename F>
  void notify(F f) {
    auto copy = reactors_;
    for (AcEditorReactor* r : copy)
      if (std::find(reactors_.begin(), reactors_.end(), r) != reactors_.end()) f(r);
  }

 private:
  std::vector<AcEditorReactor*> reactors_;
};

// The editor, also found in acrxSysRegistry() under "AcEditor".
AcEditor* acedEditorPtr();
