// The result file "KCAD.OUT": the rows of a query as the suite's readers take them, one line per
// row in the system's ANSI code page. A line is a first token (the row's number), then each field
// after one blank: texts in double quotes, numbers bare. The readers cannot take a double quote
// or a line break inside a text, so a double quote is written as ” and a line break as a blank;
// a null field is an empty text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "register_store.h"

namespace tray {

std::string resultFileText(const std::vector<Row>& rows);

// Writes the file whole under its name: a reader never sees half of it. False when it cannot be
// written.
bool writeResultFile(const std::filesystem::path& file, const std::vector<Row>& rows);

}  // namespace tray
