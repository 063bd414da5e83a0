// The LISP engine's tests as tables: expressions against what prin1 prints of their values, or
// "error: " and the AutoLISP message.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "lisp/interpreter.h"

namespace lisp::test {

struct Case {
  const wchar_t* source;
  const wchar_t* printed;
};

class LispTable : public ::testing::Test {
 protected:
  // The prin1 text of the last value, or "error: message".
  std::wstring run(std::wstring_view source) {
    try {
      return prin1String(in.evalString(source));
    } catch (const Error& e) {
      return L"error: " + e.message();
    }
  }
  void expectAll(std::span<const Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(run(c.source), c.printed) << c.source;
  }

  Namespace ns;
  Interpreter in{ns};
};

}  // namespace lisp::test
