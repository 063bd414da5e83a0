// kcCore's editor reactor: keeps five drafting settings of the user (OSMODE, APERTURE, PICKBOX,
// HIGHLIGHT, DYNPROMPT) from being left changed by a LISP evaluation. It saves them when the
// evaluation starts and writes back, once, those that were a positive short integer.
#pragma once

#include <array>

#include "host/ads.h"
#include "host/editor_reactors.h"

namespace core {

class KCADEditorReact : public AcEditorReactor {
 public:
  static constexpr const ACHAR* kVariables[5] = {L"OSMODE", L"APERTURE", L"PICKBOX", L"HIGHLIGHT", L"DYNPROMPT"};

  void lispWillStart(const ACHAR* firstLine) override;
  void lispEnded() override { restore(); }
  void lispCancelled() override { restore(); }

  // Adds itself to, or removes itself from, the editor service found as "AcEditor".
  bool attach();
  void detach();

 private:
  void restore();
  std::array<resbuf, 5> saved_{};  // type and short value; -1 once restored
};

}  // namespace core
