// Area-table files on the machine's drives: a file is named by a folder (ending with a separator)
// and a base name, and always carries the extension ".atb". Saving replaces the file atomically
// and says when it could not; the writability check is the one the dialogs offer editing by.
#pragma once

#include <string>

#include "atb_format.h"

namespace areatab {

// "%s%s.atb": the folder, the base name and the lower-case extension.
std::wstring atbPath(const std::wstring& folder, const std::wstring& name);

// Reads the file into `layout` (the defaults where the file gives nothing).
AtbRead loadAtb(const std::wstring& path, const WidthSplitter& split, SpcTbLayout& layout);

enum class AtbSave { Saved, CellDoesNotFit, CannotWrite };
// Writes the layout; a crash mid-write leaves the old file. A cell that does not fit is refused
// (its index in `badCell`) rather than written to shift the lines after it.
AtbSave saveAtb(const std::wstring& path, const SpcTbLayout& layout, unsigned codePage, int* badCell = nullptr);

// True when the file can be opened for appending. Like the LISP side's check, it creates an
// empty file of a name that does not exist yet.
bool atbWritable(const std::wstring& path);

}  // namespace areatab
