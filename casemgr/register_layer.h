// kcCaseMgr's way to the registers: it never opens a database itself, it asks kcCore (through
// the host's acedInvoke) to select a folder's register ("open_db") and to run one statement
// ("sql"), and reads a query's rows from the result file of the defaults folder.
#pragma once

#include <string>

#include "result_reader.h"

namespace casemgr {

// The statement buffer's 1024 characters: a longer statement is not sent.
constexpr std::size_t kStatementLimit = 1023;

class RegisterLayer {
 public:
  // `defaultsFolder` ends with a path separator; the result file is "KCAD.OUT" in it.
  explicit RegisterLayer(std::wstring defaultsFolder) : defaults_(std::move(defaultsFolder)) {}

  // Makes a folder's register the current one; nothing is reported.
  void selectDatabase(const std::wstring& folder) const;
  // Runs a statement; the rows of a query that produced any, else none. Failures are not told
  // apart from "no rows".
  Rows runStatement(const std::wstring& statement) const;

 private:
  std::wstring defaults_;
};

}  // namespace casemgr
