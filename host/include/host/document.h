// A document: one drawing with its own database, LISP namespace and system variables.
#pragma once

#include <string>

#include "db/database.h"
#include "host/docman.h"
#include "lisp/interpreter.h"

namespace host {

class Document : public AcApDocument {
 public:
  explicit Document(std::wstring fileName);
  const ACHAR* fileName() const override { return fileName_.c_str(); }
  const ACHAR* docTitle() const override { return title_.c_str(); }
  AcDbDatabase* database() const override { return const_cast<Database&>(database_).api(); }
  // Saving under another name, or opening a file, gives the document that name.
  void rename(std::wstring fileName);

  // The release its drawing is saved in by QSAVE: the one it was opened or last saved in.
  int saveRelease = 2018;

  lisp::Namespace& lispNamespace() { return namespace_; }
  Database& database() { return database_; }

 private:
  std::wstring fileName_;
  std::wstring title_;
  lisp::Namespace namespace_;
  Database database_;
};

}  // namespace host
